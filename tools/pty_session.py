"""What the terminal benchmarks share: the suite started in an 80 x 25 pseudo-terminal, a
screen model that applies what it sends, and the CPU time of a process's threads."""
import fcntl, os, pty, select, shutil, signal, struct, tempfile, termios, time

TITLE_PROMPT = "Press any key to start the program"
MAIN_PROMPT = "ENTER  YOUR  SELECTION"
TOOL_PROMPT = "PLEASE ENTER YOUR SELECTION"
PROGRAMS = ("ZENOLA.EXE", "COMMAND.EXE", "ORBENTA.EXE", "OPALE.EXE")


def programs_folder(build):
    """The built programs of BUILD, or the reason the benchmark cannot run."""
    programs = os.path.abspath(os.path.join(build, "programs"))
    for name in PROGRAMS:
        if not os.access(os.path.join(programs, name), os.X_OK):
            raise SystemExit("%s is not built in %s (run ./zenola or ./run-tests first)" % (name, programs))
    return programs


class Screen:
    """Enough of a terminal for what the terminal backend sends: cursor moves (CUP, CUF,
    CHA, CR, LF, BS), erases (ED, EL), colours and modes ignored, UTF-8 text at the cursor."""

    def __init__(self):
        self.cells = [[" "] * 80 for _ in range(25)]
        self.row, self.column = 0, 0
        self.cursor_shown = True
        self.pending = b""

    def put(self, glyph):
        if self.column >= 80:
            self.column = 0
            self.row = min(self.row + 1, 24)
        self.cells[self.row][self.column] = glyph
        self.column += 1

    def erase(self, row, column, last_row):
        for r in range(row, last_row + 1):
            for c in range(column if r == row else 0, 80):
                self.cells[r][c] = " "

    def feed(self, data):
        data = self.pending + data
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1B:
                if i + 1 >= len(data):
                    break
                if data[i + 1] != ord("["):
                    i += 2
                    continue
                j = i + 2
                while j < len(data) and not (0x40 <= data[j] <= 0x7E):
                    j += 1
                if j >= len(data):
                    break
                self.control(data[i + 2:j].decode("latin-1"), chr(data[j]))
                i = j + 1
            elif b in (8, 10, 13):
                if b == 13:
                    self.column = 0
                elif b == 10:
                    self.row = min(self.row + 1, 24)
                else:
                    self.column = max(self.column - 1, 0)
                i += 1
            elif b < 32:
                i += 1
            else:
                length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                if i + length > len(data):
                    break
                self.put(data[i:i + length].decode("utf-8", errors="replace"))
                i += length
        self.pending = data[i:]

    def control(self, parameters, final):
        if parameters.startswith("?"):
            if parameters == "?25" and final in "hl":
                self.cursor_shown = final == "h"
            return
        numbers = [int(p) if p.isdigit() else 0 for p in parameters.split(";")]
        first = numbers[0] or 1
        if final == "H":
            self.row = first - 1
            self.column = (numbers[1] if len(numbers) > 1 and numbers[1] else 1) - 1
        elif final == "C":
            self.column = min(self.column + first, 79)
        elif final == "G":
            self.column = first - 1
        elif final == "J":
            if numbers[0] == 2:
                self.erase(0, 0, 24)
            else:
                self.erase(self.row, min(self.column, 79), 24)
        elif final == "K":
            self.erase(self.row, min(self.column, 79), self.row)

    def rows(self):
        return ["".join(row).rstrip() for row in self.cells]

    def shows(self, text):
        return any(text in "".join(row) for row in self.cells)


class Session:
    """A program in an 80 x 25 pseudo-terminal, with a screen model of what it shows.
    Without `argv`, the suite's launcher with its command interpreter from `programs`;
    `wrapper` is a command line it runs under (a tracer)."""

    def __init__(self, programs=None, wrapper=(), argv=None):
        self.folder = tempfile.mkdtemp(prefix="zenola-pty-")
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_")}
        env.update(TERM="xterm-256color", XDG_RUNTIME_DIR=self.folder, LANG="C.UTF-8")
        env.pop("LC_ALL", None)
        if argv is None:
            env.update(COMSPEC=os.path.join(programs, "COMMAND.EXE"))
            argv = [os.path.join(programs, "ZENOLA.EXE")]
        argv = [*wrapper, *argv]
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))  # before the program looks
            os.chdir(self.folder)
            os.execvpe(argv[0], argv, env)
        self.screen = Screen()
        self.received = b""  # everything the program sent, for checks of the bytes themselves
        self.ended = False

    def press(self, key):
        os.write(self.fd, key)

    def read_once(self, seconds):
        """Reads what the program sent, waiting at most `seconds` for it."""
        ready, _, _ = select.select([self.fd], [], [], max(seconds, 0))
        if not ready:
            return
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.ended = True
            return
        self.received += data
        self.screen.feed(data)

    def pump(self, seconds):
        """Reads what the program sends for `seconds`, so the pseudo-terminal never fills."""
        deadline = time.monotonic() + seconds
        while not self.ended and time.monotonic() < deadline:
            self.read_once(deadline - time.monotonic())

    def wait_for(self, text, seconds=30, gone=False):
        """Reads until the screen shows `text` (or no longer shows it); the moment it did."""
        deadline = time.monotonic() + seconds
        while self.screen.shows(text) == gone:
            if self.ended:
                raise SystemExit("the program ended before the screen %s %r" % ("lost" if gone else "showed", text))
            if time.monotonic() > deadline:
                raise SystemExit("the screen never %s %r" % ("lost" if gone else "showed", text))
            self.read_once(deadline - time.monotonic())
        return time.monotonic()

    def settle(self, quiet=0.3, seconds=10):
        """Reads until nothing has come for `quiet` seconds."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and not self.ended:
            before = len(self.received)
            self.read_once(quiet)
            if len(self.received) == before:
                return

    def finish(self, seconds=10):
        """Waits for the session to end by itself; its exit status."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.pump(0.05)
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.pid = 0
                return os.waitstatus_to_exitcode(status)
        raise SystemExit("the session did not end")

    def close(self):
        if self.pid:
            try:
                # The whole pseudo-terminal session: a tracer waits for its program to end.
                os.killpg(self.pid, signal.SIGTERM)
                os.waitpid(self.pid, 0)
            except (OSError, ChildProcessError):
                pass
        try:
            os.close(self.fd)
        except OSError:
            pass
        shutil.rmtree(self.folder, ignore_errors=True)


def children_of(pid):
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        found.append(int(entry))
            except OSError:
                pass
    return found


def process_tree(root):
    """`root` and every process under it, parents before children."""
    pids, todo = [], [root]
    while todo:
        pid = todo.pop(0)
        pids.append(pid)
        todo.extend(sorted(children_of(pid)))
    return pids


# Kernels built without scheduler statistics keep no per-thread CPU time in nanoseconds.
SCHEDSTAT = os.path.exists("/proc/self/task/%d/schedstat" % os.getpid())


def threads(pid):
    """{thread id: (name, nanoseconds on a CPU, times it was put on a CPU)} for every
    thread of `pid` now, from /proc/PID/task/TID/schedstat (needs SCHEDSTAT)."""
    found = {}
    try:
        tids = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return found
    for tid in tids:
        base = "/proc/%d/task/%s/" % (pid, tid)
        try:
            with open(base + "comm") as f:
                name = f.read().strip()
            with open(base + "schedstat") as f:
                ran_ns, _, runs = (int(x) for x in f.read().split()[:3])
        except OSError:
            continue  # the thread ended meanwhile
        found[int(tid)] = (name, ran_ns, runs)
    return found


def process_cpu_seconds(pid):
    """utime + stime of the whole process (every thread, ended ones too), in seconds."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


# What a program sends the terminal, write by write: strace follows the session (every
# process and thread) and logs each write() on standard output, with the time it began.
def traced(log_path):
    """The command line that runs a program under the write tracer, logging to log_path."""
    return ["strace", "-f", "-qq", "-ttt", "-s", "0", "-e", "trace=write", "-e", "signal=none", "-o", log_path]


def terminal_writes(log_path):
    """[(time, pid, bytes)] of every write() to standard output that sent something."""
    writes, unfinished = [], {}
    with open(log_path) as f:
        for line in f:
            fields = line.split(None, 2)
            if len(fields) < 3:
                continue
            pid, when, call = int(fields[0]), float(fields[1]), fields[2]
            if call.startswith("write("):
                if "<unfinished ...>" in call:
                    unfinished[pid] = (when, call)
                    continue
            elif call.startswith("<... write resumed>") and pid in unfinished:
                when, start = unfinished.pop(pid)
                call = start.split("<unfinished")[0] + call.split("resumed>", 1)[1]
            else:
                continue
            fd = call[len("write("):].split(",", 1)[0]
            result = call.rsplit("=", 1)[1].split()[0]
            if fd == "1" and result.isdigit() and int(result) > 0:
                writes.append((when, pid, int(result)))
    return writes


def between(writes, start, end):
    """(write calls, bytes) of the writes that began at or after `start` and before `end`."""
    chosen = [w for w in writes if start <= w[0] < end]
    return len(chosen), sum(w[2] for w in chosen)
