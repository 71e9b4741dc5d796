"""Each program's own peak memory in a run of several processes.

The kernel's figure for a finished process (getrusage, wait4, /usr/bin/time's %M) also
covers every child it waited for, and starts from the size of the process it was forked
from. Here the run is followed with ptrace instead: every process it forks is followed
too, and as each one ends its own high-water mark of resident memory (VmHWM of
/proc/PID/status, which covers only the program it became at its last exec) is read."""
import ctypes, os, signal

PTRACE_TRACEME, PTRACE_CONT, PTRACE_SETOPTIONS, PTRACE_GETEVENTMSG = 0, 7, 0x4200, 0x4201
PTRACE_O_TRACEFORK, PTRACE_O_TRACEVFORK, PTRACE_O_TRACEEXEC, PTRACE_O_TRACEEXIT = 0x02, 0x04, 0x10, 0x40
PTRACE_O_EXITKILL = 0x100000
PTRACE_EVENT_FORK, PTRACE_EVENT_VFORK, PTRACE_EVENT_EXIT = 1, 2, 6
WAIT_ALL = 0x40000000  # __WALL
CANNOT_TRACE = 126     # the exit status of a child that could not be traced

_libc = ctypes.CDLL(None, use_errno=True)
_libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p]
_libc.ptrace.restype = ctypes.c_long


class CannotMeasure(Exception):
    """The machine does not let this process follow its children with ptrace."""


def _ptrace(request, pid, data=0):
    return _libc.ptrace(request, pid, None, ctypes.c_void_p(data))


def _new_child(pid):
    message = ctypes.c_ulong()
    _libc.ptrace(PTRACE_GETEVENTMSG, pid, None, ctypes.byref(message))
    return message.value


def _own_peak_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def _program_name(pid):
    try:
        return os.path.basename(os.readlink("/proc/%d/exe" % pid))
    except OSError:
        return "?"


def run(argv, env, cwd):
    """Runs argv (stdin, stdout and stderr on /dev/null) and every process it starts to
    their end: (exit status, {program file name: its largest own peak in KiB})."""
    child = os.fork()
    if child == 0:
        try:
            null = os.open(os.devnull, os.O_RDWR)
            for fd in (0, 1, 2):
                os.dup2(null, fd)
            os.chdir(cwd)
            if _ptrace(PTRACE_TRACEME, 0) != 0:
                os._exit(CANNOT_TRACE)
            os.execve(argv[0], argv, env)
        finally:
            os._exit(127)
    peaks, followed, status = {}, {child}, None
    first_stop_due = set()  # followed from a fork, its first stop (a SIGSTOP) not yet seen
    options = (PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK | PTRACE_O_TRACEEXEC | PTRACE_O_TRACEEXIT |
               PTRACE_O_EXITKILL)
    started = False
    while followed:
        pid, how = os.waitpid(-1, WAIT_ALL)
        if os.WIFEXITED(how) or os.WIFSIGNALED(how):
            followed.discard(pid)
            if pid == child:
                status = os.waitstatus_to_exitcode(how)
                if not started and status == CANNOT_TRACE:
                    raise CannotMeasure("ptrace is not permitted here")
            continue
        if not os.WIFSTOPPED(how):
            continue
        stop, event = os.WSTOPSIG(how), how >> 16
        deliver = 0
        if pid == child and not started:
            started = True  # stopped at its exec: follow what it starts from now on
            _ptrace(PTRACE_SETOPTIONS, pid, options)
        elif event == PTRACE_EVENT_EXIT:
            peak = _own_peak_kib(pid)
            name = _program_name(pid)
            if peak is not None:
                peaks[name] = max(peaks.get(name, 0), peak)
        elif event in (PTRACE_EVENT_FORK, PTRACE_EVENT_VFORK):
            new = _new_child(pid)
            if new not in followed:
                followed.add(new)
                first_stop_due.add(new)
        elif event != 0:
            pass  # an exec: nothing to do but let it go on
        elif stop == signal.SIGSTOP and (pid in first_stop_due or pid not in followed):
            first_stop_due.discard(pid)  # a new child's first stop, maybe before its parent's fork event
        elif stop != signal.SIGTRAP:
            deliver = stop  # a signal for the program: it gets it as it would untraced
        followed.add(pid)
        _ptrace(PTRACE_CONT, pid, deliver)
    return status, peaks
