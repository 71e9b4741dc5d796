#!/usr/bin/env python3
"""The recording a scripted run makes when ZENOLA_SOUND names a .wav file: TESTSOUND.EXE's
tones of 0.2, 0.01 and 1 clock tick at 570 Hz, read back as sox reads the file (format and
sample count) and measured here: each tone starts on its fine tick and
lasts its fine ticks to the sample, the whole plays at 1193182/2093 Hz to within 1 Hz, and the
start-up fine tick before the first tone is silence."""
import argparse, os, shutil, struct, subprocess, sys, tempfile

PIT = 1193182


def fine_tick_frame(k):
    return (k * 48000 * 2048 + PIT // 2) // PIT


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    args = parser.parse_args()
    programs = os.path.abspath(args.programs)
    work = tempfile.mkdtemp(prefix="zenola-wav-")
    failures = []
    try:
        keys = os.path.join(work, "keys")
        with open(keys, "w") as f:
            f.write("L")
        wav = os.path.join(work, "speaker.wav")
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_")}
        env.update(ZENOLA_KEYS=keys, ZENOLA_SOUND=wav, ZENOLA_CLOCK="1989-03-07 14:15:00")
        run = subprocess.run([os.path.join(programs, "TESTSOUND.EXE")], env=env, cwd=work,
                             stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        if run.returncode != 0:
            failures.append("TESTSOUND.EXE ended with status %d: %r" % (run.returncode, run.stderr))
        with open(wav, "rb") as f:
            data = f.read()
        samples = struct.unpack("<%dh" % ((len(data) - 44) // 2), data[44:44 + (len(data) - 44) // 2 * 2])
        # The tones were queued at fine tick 1: they sound from tick 2 for 6, 1 and 32 ticks.
        end = fine_tick_frame(2 + 6 + 1 + 32)
        if len(samples) != end:
            failures.append("%d samples recorded, not %d (the session's start to the last tone's end)" %
                            (len(samples), end))
        if shutil.which("sox"):
            info = {flag: subprocess.run(["sox", "--i", flag, wav], capture_output=True, text=True).stdout.strip()
                    for flag in ("-r", "-c", "-b", "-s", "-e")}
            want = {"-r": "48000", "-c": "1", "-b": "16", "-s": str(end), "-e": "Signed Integer PCM"}
            if info != want:
                failures.append("sox reads the file as %r, not %r" % (info, want))
        else:
            failures.append("sox is not installed (the test group): the file is not read back as other programs read it")
        silent_until = fine_tick_frame(2)
        if any(samples[:silent_until]):
            failures.append("sound before the first tone's fine tick")
        sounding = [i for i, s in enumerate(samples) if s != 0]
        if sounding and (sounding[0] != silent_until or sounding[-1] != end - 1):
            failures.append("sound from sample %d to %d, not %d to %d" % (sounding[0], sounding[-1], silent_until,
                                                                         end - 1))
        crossings = [i + samples[i] / (samples[i] - samples[i + 1]) for i in range(silent_until, end - 1)
                     if samples[i] > 0 >= samples[i + 1]]
        if len(crossings) > 10:
            hertz = 48000 * (len(crossings) - 1) / (crossings[-1] - crossings[0])
            print("recorded tone: %.3f Hz (%.3f Hz wanted), %d samples" % (hertz, PIT / 2093, end - silent_until))
            if abs(hertz - PIT / 2093) >= 1:
                failures.append("the tones sound at %.3f Hz" % hertz)
        else:
            failures.append("no wave in the recording")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    print("ok" if not failures else "FAIL")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
