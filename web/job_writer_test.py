#!/usr/bin/env python3
"""The browser session's printer keeps a job only once it is safe on the disk: a job whose
file cannot be flushed (fsync) or closed is refused, and nothing of it is offered, rather
than a report being named that a power loss or a failing disk could take back.

The job writer runs as a session's printer does, its job on standard input; a preloaded
library makes fsync() or close() fail on the files of the reports folder.
Usage: job_writer_test.py --job-writer BUILD/web/zenola-web-job --faulty-calls LIBRARY
"""
import argparse, os, subprocess, sys, tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--job-writer", required=True)
    parser.add_argument("--faulty-calls", required=True)
    args = parser.parse_args()
    job = b"SATELLITE LOOK ANGLES\r\n" + bytes(range(256)) * 200
    cases = [
        ("a disk that takes the job", None, True),
        ("a disk that cannot flush it", "fsync", False),
        ("a file that cannot be closed", "close", False),
    ]
    with tempfile.TemporaryDirectory(prefix="zenola-job-writer-") as root:
        for number, (why, failing, kept) in enumerate(cases):
            reports = os.path.join(root, str(number))
            os.mkdir(reports)
            env = dict(os.environ, ZENOLA_WEB_JOBS=reports)
            if failing:
                options = os.environ.get("ASAN_OPTIONS", "")
                env.update(LD_PRELOAD=args.faulty_calls, FAULTY_CALL=failing, FAULTY_PATH=reports + "/",
                           ASAN_OPTIONS=(options + ":" if options else "") + "verify_asan_link_order=0")
            run = subprocess.run([args.job_writer], input=job, env=env, capture_output=True, timeout=30)
            files = sorted(os.listdir(reports))
            if kept:
                check(run.returncode == 0 and len(files) == 1 and files[0].startswith("job-") and files[0].endswith(".prn"),
                      why + ": the job is one report file", "status %d, files %r, %s" % (run.returncode, files, run.stderr))
                if files:
                    with open(os.path.join(reports, files[0]), "rb") as f:
                        check(f.read() == job, why + ": the report holds the job exactly")
            else:
                check(run.returncode == 1, why + ": the job writer fails", "status %d" % run.returncode)
                check(run.stderr == b"zenola-web-job: the job could not be written\n", why + ": and says why", run.stderr)
                check(files == [], why + ": nothing of the job is left to be offered", files)
    return checks.outcome("ok: a job is offered only once it is safe on the disk")


if __name__ == "__main__":
    sys.exit(main())
