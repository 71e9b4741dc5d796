#!/usr/bin/env python3
"""The speaker in a terminal run, driven through tmux: what reaches ALSA (a `file` PCM
configured in a private HOME) holds the tones at the frequency and length they should have,
back to back; with no sound device the tones are silent but still take their real time (a
run of tones after a silence too), and nothing is written on the terminal or standard
error. Skipped when tmux is missing."""
import argparse, os, shutil, struct, subprocess, sys, tempfile, time

PIT = 1193182


def fine_tick_frame(k):
    return (k * 48000 * 2048 + PIT // 2) // PIT


def run(programs, work, home, key, name):
    """Runs TESTSOUND.EXE in a fresh tmux window, presses `key`, waits for the end."""
    session = "zenola-sound-%d-%s" % (os.getpid(), name)
    log = os.path.join(work, name + ".sound")
    err = os.path.join(work, name + ".err")
    command = "env HOME=%s ZENOLA_SOUND=%s %s 2>%s; tmux wait-for -S %s" % (
        home, log, os.path.join(programs, "TESTSOUND.EXE"), err, session)
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_") and k != "TMUX"}
    # A tmux server of the test's own: another test's server (or the user's) coming and going
    # cannot take this one's window with it. The pane's own `tmux wait-for` finds it through
    # the TMUX entry tmux sets there.
    tmux = ["tmux", "-S", os.path.join(work, "tmux.socket"), "-f", "/dev/null"]
    # The server outlives the window: a program quicker than this test's own `wait-for` must
    # not take the server, and the signal it left there, away before the test waits.
    subprocess.run(tmux + ["start-server", ";", "set-option", "-g", "exit-empty", "off", ";",
                           "new-session", "-d", "-s", session, "-x", "80", "-y", "25", command], env=env, check=True)
    try:
        deadline = time.time() + 10
        while "CASE?" not in subprocess.run(tmux + ["capture-pane", "-p", "-t", session], capture_output=True,
                                              text=True).stdout:
            if time.time() > deadline:
                raise SystemExit("FAIL: TESTSOUND.EXE did not come up in tmux")
            time.sleep(0.05)
        started = time.monotonic()
        subprocess.run(tmux + ["send-keys", "-t", session, key], check=True)
        subprocess.run(["timeout", "20"] + tmux + ["wait-for", session], check=True)
        elapsed = time.monotonic() - started
    finally:
        subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)
    with open(log) as f:
        lines = f.read().splitlines()
    with open(err) as f:
        errors = f.read()
    return lines, errors, elapsed


def check(condition, message, failures):
    if not condition:
        failures.append(message)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    args = parser.parse_args()
    if shutil.which("tmux") is None:
        print("skipped: tmux is not installed")
        return 77
    failures = []
    work = tempfile.mkdtemp(prefix="zenola-terminal-sound-")
    try:
        # 1. Through ALSA into a file: 0.2, 0.01 and 1 clock tick at 570 Hz.
        home = os.path.join(work, "home")
        os.mkdir(home)
        raw = os.path.join(work, "card.raw")
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write('pcm.!default {\n type file\n slave.pcm "null"\n file "%s"\n format "raw"\n}\n' % raw)
        lines, errors, _ = run(args.programs, work, home, "L", "card")
        check(errors == "", "ALSA run wrote on standard error: %r" % errors, failures)
        fields = [line.split() for line in lines]
        check([f[1:] for f in fields] == [["2093", "6"], ["2093", "1"], ["2093", "32"]],
              "tone log of the ALSA run: %r" % lines, failures)
        if len(fields) == 3:
            starts = [int(f[0]) for f in fields]
            check(starts[1] == starts[0] + 6 and starts[2] == starts[0] + 7, "tones not back to back: %r" % lines,
                  failures)
        with open(raw, "rb") as f:
            data = f.read()
        samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
        sounding = [i for i, s in enumerate(samples) if s != 0]
        check(bool(sounding), "nothing reached the sound card", failures)
        if sounding:
            first, last = sounding[0], sounding[-1]
            want = fine_tick_frame(40) - fine_tick_frame(1)  # 39 fine ticks from the first tick on
            check(first == fine_tick_frame(1), "first sound at sample %d, not at fine tick 1" % first, failures)
            check(abs((last + 1 - first) - want) <= 1, "39 fine ticks lasted %d samples, not %d" %
                  (last + 1 - first, want), failures)
            longest_gap, run_length = 0, 0
            for s in samples[first:last + 1]:
                run_length = run_length + 1 if s == 0 else 0
                longest_gap = max(longest_gap, run_length)
            check(longest_gap < 3, "a gap of %d silent samples between tones" % longest_gap, failures)
            # Frequency over the 1-tick tone, from its falling zero crossings.
            tone = samples[first + fine_tick_frame(7) + 60: last - 60]
            crossings = [i + tone[i] / (tone[i] - tone[i + 1]) for i in range(len(tone) - 1)
                         if tone[i] > 0 >= tone[i + 1]]
            if len(crossings) > 2:
                hertz = 48000 * (len(crossings) - 1) / (crossings[-1] - crossings[0])
                check(abs(hertz - PIT / 2093) < 1, "the tone sounds at %.2f Hz, not %.2f" % (hertz, PIT / 2093),
                      failures)
            else:
                failures.append("no wave found in the 1-tick tone")

        # 2. No sound device: silence, no message, and the warble still takes its time.
        quiet_home = os.path.join(work, "quiet")
        os.mkdir(quiet_home)
        with open(os.path.join(quiet_home, ".asoundrc"), "w") as f:
            f.write('pcm.!default { type hw card 99 }\n')
        lines, errors, elapsed = run(args.programs, work, quiet_home, "Q", "none")
        check(errors == "", "no-device run wrote on standard error: %r" % errors, failures)
        check(len(lines) == 42, "no-device run logged %d tones, not 42" % len(lines), failures)
        seconds = 42 * 6 * 2048 / PIT
        check(elapsed >= seconds, "42 tones of 6 fine ticks ended after %.3f s, before their %.3f s" %
              (elapsed, seconds), failures)
        print("42 tones (%.3f s of sound) took %.3f s with no device" % (seconds, elapsed))

        # 3. No sound device, tones again after a silence: the second run keeps real time too.
        lines, errors, elapsed = run(args.programs, work, quiet_home, "R", "again")
        check(len(lines) == 43, "the run after a silence logged %d tones, not 43" % len(lines), failures)
        silence = 9 * 65536 / PIT  # ten waits for the clock: at least nine of its ticks
        check(elapsed >= silence + seconds, "a tone, a silence of %.3f s and 42 tones ended after %.3f s, before %.3f s"
              % (silence, elapsed, silence + seconds), failures)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    print("ok" if not failures else "FAIL")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
