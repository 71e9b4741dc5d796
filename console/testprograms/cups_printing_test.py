#!/usr/bin/env python3
"""Printing through the system's print spooler: with no ZENOLA_PRINTER, a report goes to the
default CUPS queue through `lp`. A private cupsd (its own folders and socket, never the
machine's) gets a raw queue whose backend appends each job to a file; the job must hold the
report's bytes unchanged. Skipped when CUPS is not installed or a private scheduler cannot run."""
import argparse, os, shutil, signal, subprocess, sys, tempfile, time

BACKEND = """#!/bin/sh
# Lists itself when called without arguments; otherwise appends the job to the URI's file.
if [ $# -eq 0 ]; then echo 'direct capture "Unknown" "Capture to a file"'; exit 0; fi
out=${DEVICE_URI#capture:}
if [ -n "$6" ]; then cat "$6" >> "$out"; else cat >> "$out"; fi
"""


def skip(why):
    print("SKIP:", why)
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    parser.add_argument("--golden", required=True, help="the printer bytes the R case must give")
    args = parser.parse_args()
    programs = os.path.abspath(args.programs)
    cupsd = shutil.which("cupsd") or ("/usr/sbin/cupsd" if os.path.exists("/usr/sbin/cupsd") else None)
    lpadmin = shutil.which("lpadmin") or ("/usr/sbin/lpadmin" if os.path.exists("/usr/sbin/lpadmin") else None)
    if not cupsd or not lpadmin or not shutil.which("lp") or not os.path.isdir("/usr/lib/cups/filter"):
        return skip("CUPS (cupsd, lpadmin, lp) is not installed")
    root = tempfile.mkdtemp(prefix="zenola-cups-")
    scheduler = None
    try:
        for d in ("conf", "spool", "cache", "state", "log", "tmp", "out", "bin/backend"):
            os.makedirs(os.path.join(root, d))
        os.chmod(os.path.join(root, "out"), 0o1777)
        for d in ("daemon", "filter", "cgi-bin", "monitor", "notifier", "driver"):
            os.symlink("/usr/lib/cups/" + d, os.path.join(root, "bin", d))
        backend = os.path.join(root, "bin/backend/capture")
        with open(backend, "w") as f:
            f.write(BACKEND)
        os.chmod(backend, 0o700)
        socket = os.path.join(root, "cups.sock")
        with open(os.path.join(root, "conf/cupsd.conf"), "w") as f:
            f.write("Listen %s\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" % socket)
        with open(os.path.join(root, "conf/cups-files.conf"), "w") as f:
            f.write("FileDevice Yes\nSandboxing Relaxed\n")
            for key, folder in (("ServerRoot", "conf"), ("RequestRoot", "spool"), ("CacheDir", "cache"),
                                ("StateDir", "state"), ("TempDir", "tmp"), ("ServerBin", "bin")):
                f.write("%s %s\n" % (key, os.path.join(root, folder)))
            for key, name in (("AccessLog", "access_log"), ("ErrorLog", "error_log"), ("PageLog", "page_log")):
                f.write("%s %s\n" % (key, os.path.join(root, "log", name)))
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_") and k != "PRINTER"}
        env["CUPS_SERVER"] = socket
        scheduler = subprocess.Popen([cupsd, "-f", "-c", os.path.join(root, "conf/cupsd.conf"),
                                      "-s", os.path.join(root, "conf/cups-files.conf")],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while not os.path.exists(socket):
            if scheduler.poll() is not None or time.time() > deadline:
                return skip("a private cupsd could not be started")
            time.sleep(0.05)
        printed = os.path.join(root, "out/printed.prn")
        queue = subprocess.run([lpadmin, "-p", "zenola", "-E", "-v", "capture:" + printed], env=env,
                               capture_output=True, text=True)
        default = subprocess.run([lpadmin, "-d", "zenola"], env=env, capture_output=True, text=True)
        if queue.returncode != 0 or default.returncode != 0:
            return skip("no print queue could be made: " + (queue.stderr + default.stderr).strip())

        work = os.path.join(root, "work")
        os.mkdir(work)
        keys = os.path.join(work, "keys")
        with open(keys, "w") as f:
            f.write("R")
        run_env = dict(env, ZENOLA_KEYS=keys, ZENOLA_CLOCK="1989-03-07 14:15:00")
        run = subprocess.run([os.path.join(programs, "TESTPRINT.EXE")], env=run_env, cwd=work,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        with open(args.golden, "rb") as f:
            want = f.read()
        deadline = time.time() + 20
        got = b""
        while time.time() < deadline:
            if os.path.exists(printed):
                with open(printed, "rb") as f:
                    got = f.read()
                if len(got) >= len(want):
                    break
            time.sleep(0.1)
        failures = []
        if run.returncode != 0:
            failures.append("TESTPRINT.EXE ended with status %d" % run.returncode)
        if run.stdout or run.stderr:
            failures.append("the spooler's messages reached the terminal: %r" % (run.stdout + run.stderr))
        if os.path.exists(os.path.join(work, "LPT1.PRN")):
            failures.append("the report went to LPT1.PRN although lp was there")
        if got != want:
            failures.append("the printed job differs: %d bytes, %d expected" % (len(got), len(want)))
        for failure in failures:
            print("FAIL:", failure)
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
