#!/usr/bin/env python3
"""Nothing printed is lost, and the user hears of every report not printed, when the
printing program is killed, the spooler misbehaves or the disk is full or read-only.

Each case runs the machine's test programs scripted, with a spooler script of its own and,
for the disk cases, a small tmpfs mounted in a private mount namespace (as root, or as any
user through a user namespace; where neither can be had the test fails and says why):

- killed while it prints: TESTPRINT.EXE, run by TESTPARENT.EXE, is killed outright
  (SIGKILL) while a slow spooler reads its long report; what it printed is kept in the
  unprinted folder and the session names the file when it ends;
- a spooler that exits 0 having read only part of a short report (all of it fitted in the
  pipe): the job is not printed, it is kept whole and the line says so;
- a read-only data folder: the report goes to the session folder's parent instead, named;
- a full disk where the session's folder is made: one line, status 1, nothing left behind;
- a disk that fills up while the report is printed (the spooler fills it): the line that
  names the kept report still reaches standard error;
- a file destination on a disk that fills up: the report is kept whole, what the file took
  read back from it;
- the unprinted folder's disk full: the kept file moves on to the session folder's parent,
  whole, and is named there;
- no place with room for the report: it is lost, said so with the size of what is kept (a
  prefix of whole pieces), and the program ends with status 1;
- a file destination whose close() fails, and a kept job whose disk cannot flush it
  (fsync), through a preloaded library that makes those calls fail: the report is read back
  from the file, and moved on to a place that can flush it.
Usage: printing_faults_test.py --programs BUILD/programs --faulty-calls LIBRARY --golden R-REPORT
"""
import argparse, os, re, shutil, signal, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402

NAMESPACE_MARK = "ZENOLA_TEST_IN_MOUNT_NAMESPACE"


def in_private_mount_namespace():
    """Runs this script again in a mount namespace of its own, where it may mount tmpfs
    (a user namespace maps this user to root there when it is not root); returns the
    status of that run, or None when this run is the one inside."""
    if os.environ.get(NAMESPACE_MARK):
        return None
    unshare = shutil.which("unshare")
    if unshare is None:
        print("FAIL: unshare (util-linux) is missing, so no tmpfs can be mounted for the disk cases")
        return 1
    command = [unshare, "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        command += ["--user", "--map-root-user"]
    probe = subprocess.run(command + ["true"], capture_output=True, text=True)
    if probe.returncode != 0:
        print("FAIL: no private mount namespace can be made here (%s), so no tmpfs can be mounted for the disk"
              " cases; run as root or where user namespaces are allowed" % probe.stderr.strip())
        return 1
    env = dict(os.environ, **{NAMESPACE_MARK: "1"})
    return subprocess.run(command + [sys.executable] + sys.argv, env=env).returncode


def small_disk(folder, size, read_only=False, full=False):
    """A tmpfs of `size` mounted on `folder` (made); filled to the last block when `full`."""
    os.makedirs(folder, exist_ok=True)
    options = "size=%s,mode=0700%s" % (size, ",ro" if read_only else "")
    subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder], check=True)
    if full:
        fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o600)
        try:
            while os.write(fd, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass
        os.close(fd)
    return folder


def script(path, text):
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + text)
    os.chmod(path, 0o755)
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Case:
    """A folder of its own for one run: key script, data folder, TMPDIR."""

    def __init__(self, root, name, programs):
        self.name = name
        self.folder = os.path.join(root, name)
        self.programs = programs
        os.makedirs(self.folder)
        self.data = os.path.join(self.folder, "data")
        self.tmp = os.path.join(self.folder, "tmp")
        os.makedirs(self.tmp)

    def unprinted(self):
        folder = os.path.join(self.data, "zenola", "unprinted")
        return sorted(os.path.join(folder, n) for n in os.listdir(folder)) if os.path.isdir(folder) else []

    def environment(self, keys, **settings):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("ZENOLA_") and k not in ("COMSPEC", "XDG_RUNTIME_DIR", NAMESPACE_MARK)}
        with open(os.path.join(self.folder, "keys"), "w") as f:
            f.write(keys)
        env.update(ZENOLA_KEYS=os.path.join(self.folder, "keys"), ZENOLA_SCREEN=os.path.join(self.folder, "screen"),
                   ZENOLA_CLOCK="1989-03-07 14:15:00", COMSPEC=os.path.join(self.programs, "COMMAND.EXE"),
                   XDG_DATA_HOME=self.data, TMPDIR=self.tmp, LANG="C.UTF-8")
        env.update(settings)
        return env

    def run(self, program, keys, **settings):
        return subprocess.run([os.path.join(self.programs, program)], env=self.environment(keys, **settings),
                              cwd=self.folder, stdin=subprocess.DEVNULL, capture_output=True, timeout=90)


def faulty(library, call, path):
    """The settings that make `call` fail on the files under `path` (see faulty_calls.cpp)."""
    # A sanitizer's runtime wants to be the first library; here the preloaded one is.
    options = os.environ.get("ASAN_OPTIONS", "")
    return dict(LD_PRELOAD=library, FAULTY_CALL=call, FAULTY_PATH=path,
                ASAN_OPTIONS=(options + ":" if options else "") + "verify_asan_link_order=0")


def told(run):
    return run.stderr.decode(errors="replace")


def kept_report(case, run, want, place, why):
    """The report is kept whole in one new file of `place`, and the one line names it."""
    stderr = told(run)
    files = os.listdir(place) if os.path.isdir(place) else []
    kept = sorted(os.path.join(place, n) for n in files if n.endswith(".prn"))
    if not check(len(kept) == 1, "%s: the report is kept in one file of %s" % (case.name, place),
                 "files: %r\nstderr: %s" % (files, stderr)):
        return
    check(read(kept[0]) == want, case.name + ": the kept file holds the report exactly",
          "%d bytes, %d expected" % (len(read(kept[0])), len(want)))
    check(os.stat(kept[0]).st_mode & 0o777 == 0o600, case.name + ": the kept file is the user's alone")
    check(stderr.count("\n") == 1 and "report not printed (" in stderr and "kept in " + kept[0] in stderr
          and why in stderr, case.name + ": one line names the kept file and says why (%s)" % why, stderr)
    check(run.returncode == 0, case.name + ": the program ends with status 0", "status %d" % run.returncode)


def killed_while_printing(root, programs, want_long):
    """SIGKILL of the printing program while a slow spooler reads: what it printed is kept."""
    case = Case(root, "killed-while-printing", programs)
    read_so_far = os.path.join(case.folder, "spooler-read")
    spooler_pid = os.path.join(case.folder, "spooler-pid")
    spooler = script(os.path.join(case.folder, "slow-spooler"),
                     "dd bs=1000 count=12 iflag=fullblock status=none > %s\necho $$ > %s\nexec sleep 600\n"
                     % (read_so_far, spooler_pid))
    env = case.environment("L", ZENOLA_PRINTER="|" + spooler, TESTPARENT_CHILD="TESTPRINT.EXE")
    parent = subprocess.Popen([os.path.join(programs, "TESTPARENT.EXE")], env=env, cwd=case.folder,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    printing = None
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and printing is None:
        try:
            pid = int(read(spooler_pid))
            ppid = int(read("/proc/%d/stat" % pid).rsplit(b")", 1)[1].split()[1])
            if read("/proc/%d/comm" % ppid).strip() == b"TESTPRINT.EXE":
                printing = ppid
        except (OSError, ValueError):
            pass
        time.sleep(0.05)
    if not check(printing is not None, case.name + ": the spooler has read 12000 bytes and waits"):
        parent.kill()
        parent.communicate()
        return
    time.sleep(0.3)  # the program is blocked on the full pipe
    os.kill(printing, signal.SIGKILL)
    stderr = parent.communicate(timeout=30)[1].decode(errors="replace")
    kept = case.unprinted()
    if check(len(kept) == 1, case.name + ": the report is kept in the unprinted folder", "kept: %r\n%s" % (kept, stderr)):
        job = read(kept[0])
        check(len(job) > 12000 and want_long.startswith(job),
              case.name + ": the kept file holds what was printed before the kill, exactly", "%d bytes" % len(job))
        check("TESTPRINT.EXE: report not printed (" in stderr and "kept in " + kept[0] in stderr,
              case.name + ": the session names the kept file when it ends", stderr)
    check(parent.returncode == 3, case.name + ": the parent goes on to the end of its key script (status 3)",
          "status %s" % parent.returncode)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    parser.add_argument("--faulty-calls", required=True, help="the library that makes close() or fsync() fail")
    parser.add_argument("--golden", required=True, help="the printer bytes of TESTPRINT.EXE's case R")
    args = parser.parse_args()
    status = in_private_mount_namespace()
    if status is not None:
        return status
    programs = os.path.abspath(args.programs)
    want = read(args.golden)
    root = tempfile.mkdtemp(prefix="zenola-printing-faults-")
    try:
        # The long report as a spooler that takes everything gets it.
        whole = Case(root, "whole", programs)
        capture = os.path.join(whole.folder, "printed")
        whole.run("TESTPRINT.EXE", "L", ZENOLA_PRINTER=capture)
        want_long = read(capture)

        killed_while_printing(root, programs, want_long)

        # Spooler and disk faults after which the short report must be kept whole, named.
        case = Case(root, "spooler-reads-part", programs)
        part = script(os.path.join(case.folder, "part"), "dd bs=1 count=100 status=none > /dev/null\nexit 0\n")
        kept_report(case, case.run("TESTPRINT.EXE", "R", ZENOLA_PRINTER="|" + part), want,
                    os.path.join(case.data, "zenola", "unprinted"), "unread")

        case = Case(root, "read-only-data-folder", programs)
        small_disk(case.data, "64k", read_only=True)
        runtime = os.path.join(case.folder, "runtime")
        os.mkdir(runtime, 0o700)
        failing = script(os.path.join(case.folder, "fails"), "cat > /dev/null\necho 'out of toner' >&2\nexit 2\n")
        kept_report(case, case.run("TESTPRINT.EXE", "R", ZENOLA_PRINTER="|" + failing, XDG_RUNTIME_DIR=runtime),
                    want, runtime, "out of toner")

        case = Case(root, "disk-fills-while-printing", programs)
        small_disk(case.folder + "/small", "256k")
        case.data = case.tmp = case.folder + "/small"
        filler = script(os.path.join(case.folder, "fills"),
                        "cat > /dev/null\nhead -c 1000000 /dev/zero > %s/filler 2>/dev/null\nexit 1\n" % case.tmp)
        kept_report(case, case.run("TESTPRINT.EXE", "R", ZENOLA_PRINTER="|" + filler), want,
                    os.path.join(case.data, "zenola", "unprinted"), "ended with status 1")

        # A file on a disk that fills up: error 27, and the job kept whole, what the file
        # took read back from it.
        case = Case(root, "file-on-a-disk-that-fills", programs)
        printer = os.path.join(small_disk(case.folder + "/small", "16k"), "printer")
        run = case.run("TESTPRINT.EXE", "L", ZENOLA_PRINTER=printer)
        stderr, kept = told(run), case.unprinted()
        took = read(printer) if os.path.exists(printer) else b""
        check(len(took) == 16384 and want_long.startswith(took), case.name + ": the file holds what fitted",
              "%d bytes" % len(took))
        if check(len(kept) == 1, case.name + ": the report is kept", "kept: %r\n%s" % (kept, stderr)):
            job = read(kept[0])
            check(len(job) > len(took) and want_long.startswith(job),
                  case.name + ": the kept file holds the whole report as far as it was printed", "%d bytes" % len(job))
            check("No space left on device); kept in " + kept[0] in stderr, case.name + ": the line names it", stderr)

        # The unprinted folder's disk is full: the job, created there, moves on whole.
        case = Case(root, "unprinted-folder-full", programs)
        small_disk(case.data, "64k", full=True)
        failing = script(os.path.join(case.folder, "fails"), "cat > /dev/null\nexit 1\n")
        kept_report(case, case.run("TESTPRINT.EXE", "L", ZENOLA_PRINTER="|" + failing), want_long, case.tmp,
                    "ended with status 1")
        check(os.listdir(os.path.join(case.data, "zenola", "unprinted")) == [],
              case.name + ": nothing is left in the full folder", os.listdir(os.path.join(case.data, "zenola", "unprinted")))

        # No place has room for the long report (the session's own folder, beside it, has
        # room for the machine alone): lost, and said so.
        case = Case(root, "no-place-has-room", programs)
        small_disk(case.data, "64k", full=True)
        small_disk(case.tmp, "128k")
        run = case.run("TESTPRINT.EXE", "L", ZENOLA_PRINTER="|" + failing)
        stderr = told(run)
        kept = [os.path.join(case.tmp, n) for n in os.listdir(case.tmp) if n.endswith(".prn")]
        check(run.returncode == 1, case.name + ": the program ends with status 1", "status %d\n%s" % (run.returncode, stderr))
        said = re.search(r"^TESTPRINT\.EXE: report not printed \(\S+ ended with status 1\) and lost: only its first (\d+) "
                         r"bytes are kept in (\S+) \(cannot write \S+: No space left on device\)$", stderr, re.M)
        if check(said is not None and stderr.count("\n") == 1, case.name + ": one line says it is lost, and how much is kept",
                 stderr) and check(kept == [said.group(2)], case.name + ": the kept part is where the line says", kept):
            job = read(kept[0])
            check(len(job) == int(said.group(1)) and 0 < len(job) < len(want_long) and want_long.startswith(job),
                  case.name + ": the file holds the first bytes of the report, as many as the line says",
                  "%d bytes, the line says %s" % (len(job), said.group(1)))
        check(os.listdir(os.path.join(case.data, "zenola", "unprinted")) == [],
              case.name + ": nothing is left in the full folder", os.listdir(os.path.join(case.data, "zenola", "unprinted")))

        # A regular file whose close() fails has not printed the job: what it took is read back.
        case = Case(root, "file-close-fails", programs)
        printer = os.path.join(case.folder, "printer")
        open(printer, "wb").close()
        kept_report(case, case.run("TESTPRINT.EXE", "R", ZENOLA_PRINTER=printer, **faulty(args.faulty_calls, "close", printer)),
                    want, os.path.join(case.data, "zenola", "unprinted"), "Input/output error")

        # A kept job the unprinted folder's disk cannot flush is flushed elsewhere.
        case = Case(root, "kept-job-cannot-be-flushed", programs)
        failing = script(os.path.join(case.folder, "fails"), "cat > /dev/null\nexit 1\n")
        kept_report(case, case.run("TESTPRINT.EXE", "R", ZENOLA_PRINTER="|" + failing,
                                   **faulty(args.faulty_calls, "fsync", case.data + "/")),
                    want, case.tmp, "ended with status 1")

        case = Case(root, "full-disk-at-start", programs)
        small_disk(case.tmp, "64k", full=True)
        run = case.run("ZENOLA.EXE", "7")
        stderr = told(run)
        check(run.returncode == 1, case.name + ": the launcher ends with status 1", "status %d" % run.returncode)
        check(stderr.count("\n") == 1 and stderr.startswith("ZENOLA.EXE: ") and "No space left on device" in stderr,
              case.name + ": one line says the disk is full", stderr)
        check(os.listdir(case.tmp) == ["filler"], case.name + ": nothing of the session is left behind",
              os.listdir(case.tmp))
    finally:
        for mounted in reversed([line.split()[1] for line in open("/proc/self/mounts") if root in line.split()[1]]):
            subprocess.run(["umount", mounted])
        shutil.rmtree(root, ignore_errors=True)
    return checks.outcome("ok: nothing printed is lost, and every report not printed is named")


if __name__ == "__main__":
    sys.exit(main())
