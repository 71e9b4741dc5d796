#!/usr/bin/env python3
"""Printing with no ZENOLA_PRINTER goes to the default print queue through CUPS's library,
and a report that cannot be printed is kept whole and named to the user.

A private cupsd (its own folders and socket, never the machine's) gets a raw default queue
whose backend appends each job to a file, and a second queue that rejects jobs. The test
report of TESTPRINT.EXE (case R) must reach the default queue unchanged in English, German
and Spanish; in every failing case (a rejecting queue, an unknown queue, no scheduler, a
server that accepts and never answers, a spooler program that fails before or after
reading, one that never reads) the report must be kept in the unprinted folder, byte for
byte, and the line on standard error must name the file, in the locale's character set
(the server's German reason under de_DE.ISO-8859-1). With a file named in
ZENOLA_PRINTER the print server is never asked. A program ended by SIGTERM or
SIGKILL while it prints takes its spooler along. Skipped when CUPS is not installed
or a private scheduler cannot run."""
import argparse, grp, os, shutil, signal, socket, subprocess, sys, tempfile, threading, time

BACKEND = """#!/bin/sh
# Lists itself when called without arguments; otherwise appends the job to the URI's file.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture to a file"'; exit 0; fi
out=${DEVICE_URI#capture:}
if [ -n "$6" ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
"""

# Each request to the print server is bounded to 5 seconds; a spooler is waited for 30.
SERVER_LIMIT = 5
SPOOLER_LIMIT = 30

failures = []


def check(ok, what, detail=""):
    print(("ok   " if ok else "FAIL ") + what + ("" if ok or not detail else "\n" + detail))
    if not ok:
        failures.append(what)
    return ok


def skip(why):
    """Ends a run that cannot print here: one line of why, and the status ctest counts as a skip."""
    print("skipped:", why)
    return 77


def program(name):
    return shutil.which(name) or ("/usr/sbin/" + name if os.path.exists("/usr/sbin/" + name) else None)


def locale_environment(root, name):
    """LANG set to `name`, made in a private folder (LOCPATH) where the system lacks it."""
    have = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if name.replace("UTF-8", "utf8") in have or name in have:
        return {"LANG": name}
    folder = os.path.join(root, "locales")
    os.makedirs(folder, exist_ok=True)
    language, charset = name.split(".")
    made = subprocess.run(["localedef", "-i", language, "-f", charset, os.path.join(folder, name)],
                          capture_output=True, text=True)
    if made.returncode > 1:  # 1 is a warning only
        return None
    return {"LANG": name, "LOCPATH": folder}


class SilentServer:
    """A print server that accepts every connection and never answers."""

    def __init__(self, path):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(16)
        self.held = []
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                self.held.append(self.listener.accept()[0])
            except OSError:
                return


def processes_with_arguments(arguments):
    """Processes whose command line is exactly `arguments`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if f.read().split(b"\0")[:-1] == [a.encode() for a in arguments]:
                    found.append(int(pid))
        except OSError:
            pass
    return found


def run_report(programs, env, work, name):
    """TESTPRINT.EXE's case R, scripted; the kept files and what the run said."""
    case = os.path.join(work, name)
    os.mkdir(case)
    keys = os.path.join(case, "keys")
    with open(keys, "w") as f:
        f.write("R")
    data = os.path.join(case, "data")
    run_env = dict(env, ZENOLA_KEYS=keys, ZENOLA_SCREEN=os.path.join(case, "screen"),
                   ZENOLA_CLOCK="1989-03-07 14:15:00", XDG_DATA_HOME=data)
    started = time.monotonic()
    run = subprocess.run([os.path.join(programs, "TESTPRINT.EXE")], env=run_env, cwd=case,
                         stdin=subprocess.DEVNULL, capture_output=True, timeout=SPOOLER_LIMIT + 60)
    elapsed = time.monotonic() - started
    unprinted = os.path.join(data, "zenola", "unprinted")
    kept = sorted(os.path.join(unprinted, n) for n in os.listdir(unprinted)) if os.path.isdir(unprinted) else []
    with open(os.path.join(case, "screen"), errors="replace") as f:
        screen = f.read()
    return run, kept, elapsed, screen, case


def read(path):
    with open(path, "rb") as f:
        return f.read()


def expect_kept(name, outcome, want, whole=True):
    run, kept, elapsed, screen, case = outcome
    stderr = run.stderr.decode(errors="replace")
    print("     told: " + stderr.strip())
    if not check(len(kept) == 1, name + ": the report is kept in one file", "kept: %r\nstderr: %s" % (kept, stderr)):
        return
    got = read(kept[0])
    if whole:
        check(got == want, name + ": the kept file holds the report's bytes exactly",
              "%d bytes, %d expected" % (len(got), len(want)))
    else:  # the program ended with a printer fault part way: what it printed up to then
        check(len(got) >= 80 and want.startswith(got), name + ": the kept file holds what was printed, exactly",
              "%d bytes" % len(got))
    check(os.stat(kept[0]).st_mode & 0o777 == 0o600, name + ": the kept file is the user's alone")
    check(("kept in " + kept[0]) in stderr and "report not printed (" in stderr,
          name + ": standard error names the kept file and the reason", stderr)
    check(run.returncode == 0, name + ": the program ends with status 0", "status %d" % run.returncode)
    check(not os.path.exists(os.path.join(case, "LPT1.PRN")), name + ": nothing goes to LPT1.PRN")
    return stderr


def spooler_ended_with_session(programs, env, work, number):
    """A program ended by a signal while its spooler runs (one that never reads, so the
    long report waits on the full pipe): the spooler ends with it."""
    name = signal.Signals(number).name
    case = os.path.join(work, "signal-" + name)
    os.mkdir(case)
    with open(os.path.join(case, "keys"), "w") as f:
        f.write("L")
    never = ["sleep", "1018.%d%d" % (os.getpid(), number)]
    run_env = dict(env, ZENOLA_KEYS=os.path.join(case, "keys"), ZENOLA_PRINTER="|" + " ".join(never),
                   XDG_DATA_HOME=os.path.join(case, "data"))
    printing = subprocess.Popen([os.path.join(programs, "TESTPRINT.EXE")], env=run_env, cwd=case,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = time.monotonic() + 10
    while not processes_with_arguments(never) and time.monotonic() < deadline:
        time.sleep(0.05)
    if not check(processes_with_arguments(never) != [], name + ": the spooler runs"):
        printing.kill()
        printing.wait()
        return
    time.sleep(0.5)  # the program waits for the spooler to take more
    printing.send_signal(number)
    stderr = printing.communicate(timeout=10)[1].decode(errors="replace")
    deadline = time.monotonic() + 5
    while processes_with_arguments(never) and time.monotonic() < deadline:
        time.sleep(0.05)
    check(processes_with_arguments(never) == [], name + " to the program while it prints: its spooler ends too")
    if number == signal.SIGKILL:
        return  # nothing of the program runs any more to keep the job
    unprinted = os.path.join(case, "data", "zenola", "unprinted")
    kept = [os.path.join(unprinted, n) for n in os.listdir(unprinted)] if os.path.isdir(unprinted) else []
    if check(len(kept) == 1, name + ": the job the spooler never printed is kept", stderr):
        job = read(kept[0])
        check(job.startswith(b"LINE 1 ") and len(job) > 4096,
              name + ": the kept job holds the report printed so far", "%d bytes" % len(job))
        check("kept in " + kept[0] in stderr, name + ": standard error names the kept file", stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    parser.add_argument("--golden", required=True, help="the printer bytes the R case must give")
    args = parser.parse_args()
    programs = os.path.abspath(args.programs)
    cupsd, lpadmin, cupsreject = program("cupsd"), program("lpadmin"), program("cupsreject")
    if not cupsd or not lpadmin or not cupsreject or not os.path.isdir("/usr/lib/cups/filter"):
        return skip("CUPS (cupsd, lpadmin, cupsreject) is not installed")
    want = read(args.golden)
    root = tempfile.mkdtemp(prefix="zenola-cups-")
    scheduler = None
    try:
        for d in ("conf", "spool", "cache", "state", "log", "tmp", "out", "bin/backend", "work"):
            os.makedirs(os.path.join(root, d))
        os.chmod(os.path.join(root, "out"), 0o1777)
        for d in ("daemon", "filter", "cgi-bin", "monitor", "notifier", "driver"):
            os.symlink("/usr/lib/cups/" + d, os.path.join(root, "bin", d))
        backend = os.path.join(root, "bin/backend/capture")
        with open(backend, "w") as f:
            f.write(BACKEND)
        os.chmod(backend, 0o700)
        sock = os.path.join(root, "cups.sock")
        with open(os.path.join(root, "conf/cupsd.conf"), "w") as f:
            f.write("Listen %s\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" % sock)
        with open(os.path.join(root, "conf/cups-files.conf"), "w") as f:
            f.write("FileDevice Yes\nSandboxing Relaxed\n")
            # The scheduler's administrators are the group of whoever runs it: an ordinary
            # user's own scheduler lets that user make its queues, as root's lets root.
            f.write("SystemGroup %s\n" % grp.getgrgid(os.getegid()).gr_name)
            for key, folder in (("ServerRoot", "conf"), ("RequestRoot", "spool"), ("CacheDir", "cache"),
                                ("StateDir", "state"), ("TempDir", "tmp"), ("ServerBin", "bin")):
                f.write("%s %s\n" % (key, os.path.join(root, folder)))
            for key, name in (("AccessLog", "access_log"), ("ErrorLog", "error_log"), ("PageLog", "page_log")):
                f.write("%s %s\n" % (key, os.path.join(root, "log", name)))
        home = os.path.join(root, "home")  # no lpoptions of the user running the test
        os.mkdir(home)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("ZENOLA_") and k not in ("PRINTER", "LPDEST", "LANG", "LANGUAGE")
               and not k.startswith("LC_")}
        env.update(CUPS_SERVER=sock, HOME=home, LANG="C.UTF-8")
        scheduler = subprocess.Popen([cupsd, "-f", "-c", os.path.join(root, "conf/cupsd.conf"),
                                      "-s", os.path.join(root, "conf/cups-files.conf")],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while not os.path.exists(sock):
            if scheduler.poll() is not None or time.time() > deadline:
                return skip("a private cupsd could not be started")
            time.sleep(0.05)
        printed = os.path.join(root, "out/printed.prn")
        made = [subprocess.run(command, env=env, capture_output=True, text=True) for command in (
            [lpadmin, "-p", "zenola", "-E", "-v", "capture:" + printed],
            [lpadmin, "-d", "zenola"],
            [lpadmin, "-p", "closed", "-E", "-v", "capture:" + os.path.join(root, "out/closed.prn")],
            [cupsreject, "closed"])]
        if any(m.returncode != 0 for m in made):
            return skip("no print queue could be made: " + "".join(m.stderr for m in made).strip())
        work = os.path.join(root, "work")

        # The default queue, whatever the language.
        for language in ("C.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8"):
            settings = locale_environment(root, language)
            if not check(settings is not None, language + ": the locale can be made"):
                continue
            before = read(printed) if os.path.exists(printed) else b""
            run, kept, _, _, _ = run_report(programs, dict(env, **settings), work, "default-" + language)
            deadline = time.time() + 20
            got = b""
            while time.time() < deadline:
                got = (read(printed) if os.path.exists(printed) else b"")[len(before):]
                if len(got) >= len(want):
                    break
                time.sleep(0.1)
            check(got == want, language + ": the default queue prints the report unchanged",
                  "%d bytes, %d expected" % (len(got), len(want)))
            check(kept == [] and not run.stdout and not run.stderr and run.returncode == 0,
                  language + ": nothing kept, nothing said", repr((kept, run.stdout, run.stderr)))

        # Queues that cannot take the report: the program goes on, the report is kept.
        expect_kept("a queue that rejects jobs", run_report(programs, dict(env, LPDEST="closed"), work, "rejects"), want)
        # The print server's reason in the user's language, in the locale's character set:
        # what it has not (the German quotation marks in ISO-8859-1) shows as "?".
        told = {}
        for language in ("de_DE.UTF-8", "de_DE.ISO-8859-1"):
            settings = locale_environment(root, language)
            if check(settings is not None, language + ": the locale can be made"):
                told[language] = run_report(programs, dict(env, LPDEST="closed", **settings), work,
                                            "rejects-" + language)[0].stderr
        if len(told) == 2:
            # The reasons, without the kept files' names (each run keeps its own).
            utf8 = told["de_DE.UTF-8"].decode("utf-8", "replace").split("; kept in ")[0]
            latin1 = told["de_DE.ISO-8859-1"].split(b"; kept in ")[0]
            check(not any(0x80 <= b < 0xA0 for b in latin1),
                  "de_DE.ISO-8859-1: no byte of standard error is a C1 control", repr(latin1))
            shown = "".join(c if ord(c) < 0x100 else "?" for c in utf8)
            check("closed" in utf8 and utf8 != utf8.encode("ascii", "replace").decode() and
                  latin1.decode("latin-1") == shown,
                  "de_DE.ISO-8859-1: the print server's German reason in ISO-8859-1, \"?\" for what it has not",
                  "UTF-8: %r\nISO-8859-1: %r" % (utf8, latin1))
        expect_kept("an unknown queue", run_report(programs, dict(env, LPDEST="nosuchqueue"), work, "unknown"), want)
        stderr = expect_kept("no scheduler", run_report(programs, dict(env, CUPS_SERVER=os.path.join(root, "none.sock")),
                                                        work, "no-scheduler"), want)
        silent = os.path.join(root, "silent.sock")
        server = SilentServer(silent)
        # A destination named in the setting: the print server is asked nothing at all.
        named = os.path.join(root, "named.prn")
        run, kept, elapsed, _, _ = run_report(programs, dict(env, CUPS_SERVER=silent, ZENOLA_PRINTER=named), work,
                                              "file-named")
        check(os.path.exists(named) and read(named) == want and kept == [] and not server.held and elapsed < 3,
              "a file named in ZENOLA_PRINTER: printed there, the print server never asked",
              "%d connections, %.1f s" % (len(server.held), elapsed))
        outcome = run_report(programs, dict(env, CUPS_SERVER=silent), work, "silent")
        expect_kept("a server that never answers", outcome, want)
        check(outcome[2] < 2 * SERVER_LIMIT + 3, "a server that never answers: given up within the bound",
              "%.1f s" % outcome[2])

        # Spooler programs: their exit status counts.
        failing = os.path.join(root, "fails-after-reading")
        with open(failing, "w") as f:
            f.write("#!/bin/sh\ncat >/dev/null\necho 'out of toner' >&2\nexit 2\n")
        os.chmod(failing, 0o755)
        outcome = run_report(programs, dict(env, ZENOLA_PRINTER="|/bin/false"), work, "fails-before-reading")
        expect_kept("a spooler that fails before reading", outcome, want, whole="Error 57" not in outcome[3])
        stderr = expect_kept("a spooler that fails after reading everything",
                             run_report(programs, dict(env, ZENOLA_PRINTER="|" + failing), work, "fails-after"), want)
        check(stderr is not None and "ended with status 2: out of toner" in stderr,
              "a spooler that fails after reading: its status and message are the reason", stderr)
        never = ["sleep", "1017.%d" % os.getpid()]  # a command line no other run has
        outcome = run_report(programs, dict(env, ZENOLA_PRINTER="|" + " ".join(never)), work, "never-reads")
        expect_kept("a spooler that never reads", outcome, want)
        check(outcome[2] < SPOOLER_LIMIT + 10, "a spooler that never reads: the program is back within the limit",
              "%.1f s" % outcome[2])
        left = processes_with_arguments(never)
        check(left == [], "a spooler that never reads is ended with its program",
              "".join(open("/proc/%d/status" % pid).read() for pid in left if os.path.exists("/proc/%d" % pid)))
        for number in (signal.SIGTERM, signal.SIGKILL):
            spooler_ended_with_session(programs, env, work, number)
        print("ok" if not failures else "FAIL")
        return 1 if failures else 0
    finally:
        if scheduler is not None and scheduler.poll() is None:
            scheduler.send_signal(signal.SIGTERM)
            try:
                scheduler.wait(timeout=10)
            except subprocess.TimeoutExpired:
                scheduler.kill()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
