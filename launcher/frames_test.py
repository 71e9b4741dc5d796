#!/usr/bin/env python3
"""The launcher's session in a real pseudo-terminal, as the terminal sees it, with strace
logging every write() of every program of the session:

- frames: each screen reaches the terminal in one write per frame (a frame is what a
  program shows when it waits, or what a child leaves at its end), typed keys one write
  each; the hand-over from the main menu to the satellite tool sends no cursor shown and
  hidden again; leaving is one write.
- a program from outside the suite run by a menu item finds the launcher's screen drawn
  and the cursor shown before it writes anything, and the cursor is hidden again after it.
- the speaker's thread sleeps while nothing sounds: at the tool's menu, after its start
  tone, it is put on a CPU at most twice in a second (a thread that kept the card fed
  would run hundreds of times).

Exit status 77 (skipped) when strace is missing.
Usage: frames_test.py --programs BUILD/programs
"""
import argparse, os, shutil, sys, tempfile, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402
from pty_session import (MAIN_PROMPT, TITLE_PROMPT, TOOL_PROMPT, Session, between, process_tree,  # noqa: E402
                         terminal_writes, threads, traced)

SHOW_CURSOR, HIDE_CURSOR = b"\x1b[?25h", b"\x1b[?25l"


def step(session, key, done_text):
    """Presses `key`, waits for `done_text` and for the output to settle: (start, end,
    the bytes the terminal got meanwhile)."""
    start, received = time.time(), len(session.received)
    session.press(key)
    if done_text is not None:
        session.wait_for(done_text)
    session.settle()
    return start, time.time(), session.received[received:]


def frames_case(programs, folder):
    log = os.path.join(folder, "session.trace")
    session = Session(programs, wrapper=traced(log))
    try:
        session.wait_for(TITLE_PROMPT)
        session.settle()
        # (key, what shows when the step is done, frames the step shows)
        steps = [
            (b" ", MAIN_PROMPT, 2),    # the title's cleared screen at its end, the menu
            (b"3", TOOL_PROMPT, 1),    # the tool's menu, drawn over the launcher's
            (b"1", "DO YOU WANT THE PRINTER", 1),
            (b"2", "ENTER THE SIZE AND MFG. OF THE DISH", 1),
        ]
        spans = [step(session, key, done) + (frames,) for key, done, frames in steps]
        typed = [step(session, bytes([key]), None) for key in b"36 INCH"]
        session.press(b"\x03")  # Ctrl+Break in the line ends the tool: the main menu again
        session.wait_for(MAIN_PROMPT)
        session.settle()
        spans.append(step(session, b"7", None) + (None,))
        status = session.finish()
    finally:
        session.close()
    check(status == 0, "frames: the session ends at 7 with exit status 0")
    writes = terminal_writes(log)
    for (key, done, _), (start, end, _, frames) in zip(steps, spans):
        calls, _ = between(writes, start, end)
        check(0 < calls <= frames, "frames: key %r brings %r in %d write(s)" % (key, done, frames),
              "%d writes" % calls)
    counts = [between(writes, start, end)[0] for start, end, _ in typed]
    check(counts == [1] * len(typed), "frames: each key typed into a line is one write", counts)
    start, end, _, _ = spans[-1]
    check(between(writes, start, end)[0] == 1, "frames: leaving is one write")
    handed_over = spans[1][2]
    check(SHOW_CURSOR not in handed_over and HIDE_CURSOR not in handed_over,
          "frames: the hand-over from the launcher to the tool shows no cursor", repr(handed_over))
    line_question = spans[3][2]
    check(line_question.endswith(SHOW_CURSOR), "frames: a line question shows the cursor, in the same write",
          repr(line_question[-40:]))


def foreign_program_case(programs, folder):
    own = os.path.join(folder, "programs")
    shutil.copytree(programs, own)
    with open(os.path.join(own, "LUMBRA.EXE"), "w") as f:
        f.write("#!/bin/sh\nprintf 'FOREIGN PROGRAM'\n")
    os.chmod(os.path.join(own, "LUMBRA.EXE"), 0o755)
    session = Session(own)
    try:
        session.wait_for(TITLE_PROMPT)
        session.press(b" ")
        session.wait_for(MAIN_PROMPT)
        session.settle()
        _, _, sent = step(session, b"1", None)  # the menu is drawn whole again at once
        cursor_hidden_after = not session.screen.cursor_shown
    finally:
        session.close()
    shown_at = sent.find(SHOW_CURSOR)
    check(0 <= shown_at < sent.find(b"FOREIGN PROGRAM"),
          "foreign: a program from outside the suite finds the cursor shown before it writes", repr(sent[:200]))
    check(cursor_hidden_after, "foreign: the launcher hides the cursor again after it")


def speaker_asleep_case(programs):
    session = Session(programs)
    try:
        session.wait_for(TITLE_PROMPT)
        session.press(b" ")
        session.wait_for(MAIN_PROMPT)
        session.press(b"3")
        session.wait_for(TOOL_PROMPT)
        session.settle()  # the start tone has sounded
        tool = process_tree(session.pid)[-1]
        before = {tid: t for tid, t in threads(tool).items() if t[0] == "speaker"}
        session.pump(1.0)
        after = {tid: t for tid, t in threads(tool).items() if t[0] == "speaker"}
    finally:
        session.close()
    if not check(len(before) == 1, "speaker: the tool has a speaker thread after its start tone", before):
        return
    (tid, (_, _, runs_before)), = before.items()
    runs = after[tid][2] - runs_before if tid in after else None
    check(runs is not None and runs <= 2, "speaker: silent, its thread sleeps", "put on a CPU %s times in 1 s" % runs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    args = parser.parse_args()
    if shutil.which("strace") is None:
        print("skipped: strace is not installed")
        return 77
    programs = os.path.abspath(args.programs)
    folder = tempfile.mkdtemp(prefix="zenola-frames-")
    try:
        frames_case(programs, folder)
        foreign_program_case(programs, folder)
        speaker_asleep_case(programs)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return checks.outcome("ok")


if __name__ == "__main__":
    sys.exit(main())
