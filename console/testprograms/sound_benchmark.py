#!/usr/bin/env python3
"""Figures for the speaker in a terminal run (not a test; run it by hand, with or without a
sound card): how long after `sound` the first tone starts, how long a 42-tone warble of
0.2-tick tones takes against its nominal length, and the processor time the program used.
Usage: sound_benchmark.py --programs build-X/programs [--runs N]"""
import argparse, os, re, shutil, subprocess, sys, tempfile, time

FINE_TICK_MS = 2048 / 1193182 * 1000


def one_run(programs, work, n):
    session = "zenola-sound-bench-%d-%d" % (os.getpid(), n)
    log = os.path.join(work, "log%d" % n)
    command = "env ZENOLA_SOUND=%s %s" % (log, os.path.join(programs, "TESTSOUND.EXE"))
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_") and k != "TMUX"}
    subprocess.run(["tmux", "new-session", "-d", "-s", session, "-x", "80", "-y", "25", command], env=env, check=True)
    try:
        def screen():
            return subprocess.run(["tmux", "capture-pane", "-p", "-t", session], capture_output=True,
                                  text=True).stdout
        deadline = time.time() + 10
        while "CASE?" not in screen() and time.time() < deadline:
            time.sleep(0.02)
        subprocess.run(["tmux", "send-keys", "-t", session, "T"], check=True)
        found = None
        deadline = time.time() + 20
        while found is None and time.time() < deadline:
            found = re.search(r"QUEUED (\d+) IDLE (\d+) CPU_US (\d+)", screen())
            time.sleep(0.02)
        if found is None:
            raise SystemExit("TESTSOUND.EXE gave no figures")
        subprocess.run(["tmux", "send-keys", "-t", session, "x"])
    finally:
        time.sleep(0.2)
        subprocess.run(["tmux", "kill-session", "-t", session], stderr=subprocess.DEVNULL)
    queued, idle, cpu_us = (int(g) for g in found.groups())
    with open(log) as f:
        first = int(f.readline().split()[0])
    return (first - queued) * FINE_TICK_MS, (idle - queued) * FINE_TICK_MS, cpu_us / 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    if shutil.which("tmux") is None:
        print("tmux is needed")
        return 1
    work = tempfile.mkdtemp(prefix="zenola-sound-bench-")
    nominal = 42 * 6 * FINE_TICK_MS
    try:
        print("run  first-tone-ms  warble-ms (nominal %.1f)  cpu-ms" % nominal)
        for n in range(args.runs):
            start, warble, cpu = one_run(os.path.abspath(args.programs), work, n)
            print("%3d  %13.1f  %24.1f  %6.1f" % (n + 1, start, warble, cpu))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
