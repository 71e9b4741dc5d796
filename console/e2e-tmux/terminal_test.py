#!/usr/bin/env python3
"""The terminal backend in a real terminal: tmux runs the machine's test programs in an
80 x 25 pane, keys are typed with send-keys or pasted, the screen is read with capture-pane.

- keys: the double-line corner shows as its glyph; arrows, function and editing keys, Esc,
  UTF-8 and control keys give their PC codes; escape sequences in a paste are dropped.
- restore: after a normal end, Ctrl+C, SIGTERM, SIGHUP, SIGINT from outside and a crash,
  the terminal settings are those found, the main screen is back with the cursor shown;
  a fatal error report is repeated there, since the session's screen goes away.
- resize: a window shrunk below 80 x 24 in the middle of a typed line shows the request
  to enlarge it; grown again, the whole screen is back and typing goes on at the cursor.
- locales: in the C locale only 7-bit bytes are sent and the corner is drawn with the
  terminal's line drawing; in an ISO-8859-1 locale keys typed in it give the PC codes they
  give in UTF-8 and no C1 byte is sent.
- refused terminals: TERM unset, empty, dumb, unknown to terminfo or one whose terminfo entry
  does not take the ECMA-48 sequences the suite sends (vt52): one line on standard error,
  exit status 1 and not a byte to the terminal; a scripted run needs no TERM.
- no alternate screen: the shell goes on at column 1 of a fresh line below the program's
  screen, in its own colours.
- paste: 300 characters with control bytes and escape sequences pasted into a line
  question: the screen shows the first 255 as glyphs, nothing else, and the line holds 255.
- break: Ctrl+C in a line question ends the program.
- child: a parent hands the terminal to a child through the command interpreter and gets
  it back; the child prints at the inherited cursor and reads the key typed ahead; Ctrl+C
  while the child runs ends the child alone; after a child from outside the suite, which
  writes on the terminal itself, the parent's screen is drawn whole again.

Exit status 77 (skipped) when tmux is missing.
Usage: terminal_test.py --programs BUILD/programs
"""
import argparse, os, re, shutil, signal, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402
import tmux_pane  # noqa: E402


class Pane(tmux_pane.Pane):
    """The shared test terminal, starting the built programs from its shell."""

    def __init__(self, folder, programs):
        super().__init__(folder)
        self.programs = programs

    def start(self, name, program, environment=""):
        """Runs a program from the shell: its pid, the terminal settings before and after it
        and its exit status are noted in files named after `name`. The steps run as a script,
        since an interactive shell drops the rest of a command line when its program dies of
        SIGINT."""
        self.name = name
        script = os.path.join(self.folder, name + ".sh")
        with open(script, "w") as f:
            f.write("stty -g > %s.before\n%s sh -c 'echo $$ > %s.pid; exec %s/%s'\necho exit=$?\nstty -g > %s.after\n"
                    % (name, environment, name, self.programs, program, name))
        self.enter("clear; echo mark-%s; sh %s" % (name, script))
        pid_file = os.path.join(self.folder, name + ".pid")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not (os.path.exists(pid_file) and open(pid_file).read().strip()):
            time.sleep(0.02)
        return int(open(pid_file).read())


def terminal_restored(pane, what):
    """The program ended: the shell's screen back, cursor shown, the settings it found."""
    after = os.path.join(pane.folder, pane.name + ".after")
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and not os.path.exists(after):
        time.sleep(0.05)
    time.sleep(0.1)
    before = open(os.path.join(pane.folder, pane.name + ".before")).read()
    check(os.path.exists(after) and open(after).read() == before, what + ": the terminal settings are those found")
    check(pane.flag("alternate_on") == "0", what + ": the main screen is back")
    check(pane.flag("cursor_flag") == "1", what + ": the cursor is shown")
    check(any("mark-" + pane.name in row for row in pane.rows()), what + ": the shell's lines are there again")
    leftovers = [d for d, _, _ in os.walk(pane.runtime) if d != pane.runtime]
    check(leftovers == [], what + ": the session's machine file is removed")


def exit_status(pane):
    for row in pane.rows():
        if row.startswith("exit="):
            return int(row[5:])
    return None


def visible_lines(lines):
    """Rows 1 to 24 after printing `lines` one per row from row 1: the cursor stands on the
    row after the last, and rows scroll up once that would pass row 24."""
    rows = (lines + [""])[-24:]
    return rows + [""] * (24 - len(rows))


def started(pane, name, environment="", first_row="╔ KEYS"):
    pid = pane.start(name, "TESTKEYS.EXE", environment)
    if not check(pane.wait_for(lambda rows: rows[:2] == [first_row, "?"]), name + ": the test program asks its line",
                 "\n".join(pane.rows())):
        return None
    return pid


def answered(pane, name):
    pane.keys("Enter")
    return check(pane.wait_for(lambda rows: rows[2] == "KEPT 0"), name + ": an empty line is answered")


def keys_case(pane):
    if started(pane, "keys") is None or not answered(pane, "keys"):
        return
    rows = pane.rows()
    check(rows[0] == "╔ KEYS", "code 201 shows as the double-line corner", rows[0])
    check(pane.flag("alternate_on") == "1", "the program runs on the alternate screen")
    check(pane.flag("cursor_flag") == "0", "the cursor is hidden while the program polls for keys")
    pane.keys("Up", "Down", "Left", "Right", "Home", "End", "PPage", "NPage", "IC", "DC", "F1", "F5", "F10")
    pane.keys("Escape")
    time.sleep(0.15)  # Esc alone is told from a sequence by the pause after it
    pane.type("aé╔€")  # the euro sign has no PC glyph: dropped
    pane.keys("C-a", "BSpace", "Tab", "Enter", "C-Left")
    pane.paste(b"x\x1b[31m\x1b[2J\x1b[?1049ly")  # sequences in a paste are dropped whole
    keys = ["KEY 0  %d" % scan for scan in (72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 59, 63, 68)]
    keys += ["KEY 27", "KEY 97", "KEY 130", "KEY 201", "KEY 1", "KEY 8", "KEY 9", "KEY 13", "KEY 0  115",
             "KEY 120", "KEY 121"]
    expected = visible_lines(["╔ KEYS", "?", "KEPT 0"] + keys)
    pane.wait_for(lambda rows: rows[:24] == expected, 5)
    rows = pane.rows()
    check(rows[:24] == expected, "each key gives its character code, or 0 and its scan code; nothing else shows",
          "\n".join("%-12s %s" % pair for pair in zip(expected, rows)))
    pane.type("Q")
    check(pane.wait_for_text("exit=0"), "Q ends it with status 0")
    terminal_restored(pane, "after a normal end")


def output_bytes(pane, name):
    with open(os.path.join(pane.folder, name + ".bytes"), "rb") as f:
        return f.read()


def c_locale_case(pane):
    pane.record(os.path.join(pane.folder, "c.bytes"))
    if started(pane, "c", "LC_ALL=C", first_row="l KEYS") is None or not answered(pane, "c"):
        return
    check(pane.drawn_rows()[0] == "┌ KEYS", "C locale: the double-line corner is the terminal's line-drawing corner",
          pane.drawn_rows()[0])
    pane.keys("Up", "F1")
    pane.type("aé")  # UTF-8 bytes, which the C locale has no characters for: dropped
    pane.keys("Enter")
    expected = ["l KEYS", "?", "KEPT 0", "KEY 0  72", "KEY 0  59", "KEY 97", "KEY 13"]
    check(pane.wait_for(lambda rows: rows[:7] == expected, 5), "C locale: keys give their PC codes",
          "\n".join(pane.rows()))
    pane.type("Q")
    check(pane.wait_for_text("exit=0"), "C locale: Q ends it")
    terminal_restored(pane, "after the C locale")
    high = sorted(set(b for b in output_bytes(pane, "c") if b >= 0x80))
    check(high == [], "C locale: only 7-bit bytes reach the terminal", high)


def latin1_locale(folder):
    """A folder with an ISO-8859-1 locale (for LOCPATH), or None where none can be made."""
    if shutil.which("localedef") is None:
        return None
    path = os.path.join(folder, "locales")
    os.mkdir(path)
    subprocess.run(["localedef", "-i", "en_US", "-f", "ISO-8859-1", os.path.join(path, "en_US.ISO-8859-1")],
                   capture_output=True)
    return path if os.path.exists(os.path.join(path, "en_US.ISO-8859-1", "LC_CTYPE")) else None


def latin1_case(pane):
    locales = latin1_locale(pane.folder)
    if not check(locales is not None, "an ISO-8859-1 locale can be made (localedef, the locales package)"):
        return
    pane.record(os.path.join(pane.folder, "latin1.bytes"))
    environment = "LOCPATH=%s LC_ALL=en_US.ISO-8859-1" % locales
    if started(pane, "latin1", environment, first_row="l KEYS") is None or not answered(pane, "latin1"):
        return
    pane.paste(b"\xe9\xb0\x85")  # é and the degree sign as ISO-8859-1 has them; a C1 byte
    expected = ["l KEYS", "?", "KEPT 0", "KEY 130", "KEY 248"]
    check(pane.wait_for(lambda rows: rows[:6] == expected + [""], 5),
          "ISO-8859-1: keys give the codes they give in UTF-8; a C1 byte is no key", "\n".join(pane.rows()))
    pane.type("Q")
    check(pane.wait_for_text("exit=0"), "ISO-8859-1: Q ends it")
    c1 = sorted(set(b for b in output_bytes(pane, "latin1") if 0x80 <= b < 0xA0))
    check(c1 == [], "ISO-8859-1: no byte from 0x80 to 0x9F reaches the terminal", c1)


def refused_terminal_case(pane):
    """Each setting of TERM the screens cannot be shown with, and a scripted run without one."""
    # (the setting, what the line names, what it suggests: other terminals, or for a name the
    # terminfo database lacks, its larger collection of descriptions and a name it has)
    other_terminals = "xterm, tmux or the Linux console"
    fixes = "(sudo apt install ncurses-term), or set TERM=xterm-256color"
    settings = [("env -u TERM", "TERM is not set", other_terminals), ("env TERM=", "TERM is not set", other_terminals),
                ("env TERM=dumb", 'TERM="dumb"', other_terminals),
                ("env TERM=no-such-terminal", 'TERM="no-such-terminal"', fixes),
                ("env TERM=vt52", 'TERM="vt52"', other_terminals)]
    script = os.path.join(pane.folder, "refused.sh")
    with open(script, "w") as f:
        for n, (environment, _, _) in enumerate(settings):
            f.write("printf 'begin-%d|'; %s %s/TESTKEYS.EXE 2> refused-%d.err; echo \"|exit=$?\"\n"
                    % (n, environment, pane.programs, n))
        f.write("printf 'begin-scripted|'; : > no.keys; env -u TERM ZENOLA_KEYS=no.keys %s/TESTKEYS.EXE;"
                " echo \"|exit=$?\"\n" % pane.programs)
        f.write("echo refused-done\n")
    pane.record(os.path.join(pane.folder, "refused.bytes"))
    pane.enter("clear; sh %s" % script)
    if not check(pane.wait_for_text("refused-done", 10), "the refused terminals: every run ends", "\n".join(pane.rows())):
        return
    sent = output_bytes(pane, "refused")
    for n, (environment, named, suggested) in enumerate(settings):
        between = re.search(rb"begin-%d\|(.*?)\|exit=(\d+)" % n, sent, re.S)
        with open(os.path.join(pane.folder, "refused-%d.err" % n)) as f:
            message = f.read()
        check(between is not None and between.group(1) == b"" and between.group(2) == b"1",
              "%s: exit status 1 and nothing sent to the terminal" % environment, between and between.groups())
        check(message.count("\n") == 1 and named in message and suggested in message,
              "%s: one line on standard error naming TERM and what to do" % environment, message)
    scripted = re.search(rb"begin-scripted\|(.*?)\|exit=(\d+)", sent, re.S)
    check(scripted is not None and scripted.groups() == (b"", b"3"),
          "a scripted run needs no TERM: it runs until its keys are used up (status 3)", scripted and scripted.groups())


def no_alternate_screen_case(pane):
    pane.tmux("set-window-option", "-g", "alternate-screen", "off")
    if started(pane, "noalt") is None or not answered(pane, "noalt"):
        return
    pane.type("Q")
    check(pane.wait_for_text("exit=0"), "no alternate screen: Q ends it")
    rows = pane.rows()
    at = [i for i, row in enumerate(rows) if "exit=0" in row]
    screen = visible_lines(["╔ KEYS", "?", "KEPT 0"]) + [""]
    check(at != [] and rows[at[0]].startswith("exit=0") and rows[:at[0]] == screen[25 - at[0]:],
          "no alternate screen: the shell goes on at column 1 of the line below the program's last row",
          "\n".join(rows))
    line = pane.tmux("capture-pane", "-p", "-e", "-S", str(at[0]), "-E", str(at[0])) if at else ""
    coloured = re.sub(r"\x1b\[(0|39|49)m", "", line)  # back to the terminal's own colours
    check("\x1b[" not in coloured, "no alternate screen: the shell writes in its own colours", repr(line))


def signal_case(pane, how):
    pid = started(pane, "sig" + how)
    if pid is None or not answered(pane, how):
        return
    expected_status = {"ctrl-c": 0, "SIGTERM": 128 + signal.SIGTERM, "SIGHUP": 128 + signal.SIGHUP,
                       "SIGINT": 128 + signal.SIGINT, "SIGSEGV": 128 + signal.SIGSEGV}[how]
    if how == "ctrl-c":
        # Ctrl+Break sets the break flag; a program polling for keys acts on it at the next
        # key, which it never gets.
        pane.keys("C-c")
        time.sleep(0.3)
        check(pane.flag("alternate_on") == "1", "ctrl-c: the polling program runs on until a key comes")
        pane.type("x")
    else:
        os.kill(pid, getattr(signal, how))
    check(pane.wait_for_text("exit=%d" % expected_status), "%s ends the program (status %d)" % (how, expected_status),
          "\n".join(pane.rows()))
    terminal_restored(pane, "after " + how)


def resize_case(pane):
    if started(pane, "resize") is None:
        return
    pane.type("ABC")
    pane.wait_for(lambda rows: rows[1] == "? ABC")
    before = pane.rows()
    pane.tmux("resize-window", "-x", "60", "-y", "20")
    request = "Please enlarge this window to at least 80 x 24."
    check(pane.wait_for(lambda rows: rows[0] == request and all(r == "" for r in rows[1:20]), 5),
          "shrunk to 60 x 20 in the middle of a line: the request to enlarge the window, alone",
          "\n".join(pane.rows()))
    check(pane.flag("cursor_flag") == "0", "shrunk: no cursor shown")
    pane.tmux("resize-window", "-x", "40", "-y", "30")
    check(pane.wait_for(lambda rows: rows[0] == request[:40], 5), "40 columns: the request cut to fit",
          "\n".join(pane.rows()))
    pane.tmux("resize-window", "-x", "80", "-y", "25")
    check(pane.wait_for(lambda rows: rows == before, 5), "grown to 80 x 25: the whole screen is back",
          "\n".join(pane.rows()))
    check(pane.flag("cursor_flag") == "1" and pane.flag("cursor_x") == "5" and pane.flag("cursor_y") == "1",
          "the cursor is back at the typing position",
          "%s %s,%s" % (pane.flag("cursor_flag"), pane.flag("cursor_x"), pane.flag("cursor_y")))
    pane.tmux("resize-window", "-x", "80", "-y", "24")
    time.sleep(0.3)
    check(pane.rows()[:24] == before[:24], "80 x 24 is enough: the screen stays", "\n".join(pane.rows()))
    pane.tmux("resize-window", "-x", "80", "-y", "25")
    pane.type("D")
    pane.keys("Enter")
    check(pane.wait_for(lambda rows: rows[1] == "? ABCD" and rows[2] == "KEPT 4"),
          "typing goes on at the cursor: the line holds ABCD", "\n".join(pane.rows()))
    pane.type("Q")
    check(pane.wait_for_text("exit=0"), "resize: Q ends it")
    terminal_restored(pane, "after the resizes")


def glyph(code):
    return " " if code in (0, 255) else bytes([code]).decode("cp437") if code >= 128 else \
        "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"[code - 1] if 1 <= code <= 31 else \
        "⌂" if code == 127 else chr(code)


def paste_case(pane):
    if started(pane, "paste") is None:
        return
    # 300 characters: letters and digits, control bytes the line keeps as characters
    # (not Ctrl+C, Backspace, Tab, Esc or the line ends), and PC glyphs typed as UTF-8, with
    # escape sequences between them that must be dropped whole.
    controls = [c for c in range(1, 32) if c not in (3, 8, 9, 10, 13, 27)]
    sequences = [b"\x1b[31m", b"\x1b[2J", b"\x1b[10;20H", b"\x1b[?25h", b"\x1b[6n", b"\x1b[0;0r"]
    data, codes = b"", []
    for i in range(300):
        if i % 7 == 3:
            code = controls[i % len(controls)]
            data += bytes([code])
        elif i % 11 == 5:
            code = 130 + i % 100  # é and on
            data += bytes([code]).decode("cp437").encode("utf-8")
        else:
            code = ord("A") + i % 26 if i % 3 else ord("0") + i % 10
            data += bytes([code])
        codes.append(code)
        if i % 13 == 0:
            data += sequences[i % len(sequences)]
    pane.paste(data)
    pane.keys("Enter")
    if not check(pane.wait_for_text("KEPT", 10), "paste: Enter ends the line", "\n".join(pane.rows())):
        return
    shown = "? " + "".join(glyph(c) for c in codes[:255])
    typed = [shown[i:i + 80].rstrip() for i in range(0, len(shown), 80)]
    expected = visible_lines(["╔ KEYS"] + typed + ["KEPT 255"])
    rows = pane.rows()
    check(rows[:24] == expected, "paste: the first 255 characters show as glyphs; the line holds 255; nothing else",
          "\n".join("%r\n%r" % pair for pair in zip(expected, rows)))
    check(pane.flag("alternate_on") == "1", "paste: still on the alternate screen")
    pane.type("Q")
    check(pane.wait_for_text("exit=0"), "paste: Q ends it")
    terminal_restored(pane, "after the paste")


def editing_case(pane):
    if started(pane, "editing") is None:
        return
    pane.type("999")
    pane.keys("Escape", "5")  # in one write: Esc and then a key that starts no sequence
    pane.keys("BSpace", "7", "Left", "8")
    pane.keys("Enter")
    check(pane.wait_for(lambda rows: rows[1] == "? 8" and rows[2] == "KEPT 1"),
          "Esc clears the typed line, Backspace (DEL) and Left take a character back",
          "\n".join(pane.rows()))
    pane.type("Q")
    check(pane.wait_for_text("exit=0"), "editing: Q ends it")


def break_in_line_case(pane):
    if started(pane, "linebreak") is None:
        return
    check(pane.flag("cursor_flag") == "1", "the cursor is shown while a line is typed")
    pane.type("12")
    pane.wait_for(lambda rows: rows[1] == "? 12")
    pane.keys("C-c")
    check(pane.wait_for_text("exit=0"), "Ctrl+C in a line question ends the program", "\n".join(pane.rows()))
    terminal_restored(pane, "after Ctrl+C in a line")


def child_case(pane):
    pane.start("child", "TESTPARENT.EXE", "COMSPEC=%s/COMMAND.EXE" % pane.programs)
    pane.type("k")  # typed ahead while the parent draws: read by the child
    expected_row5 = "parent cursor -><- PARENT AGAIN the inherited cursor"
    ok = pane.wait_for(lambda rows: rows[4] == expected_row5 and rows[6] == "child read k", 10)
    rows = pane.rows()
    check(ok and rows[2] == "PARENT DRAWS ROW 3",
          "the child prints at the inherited cursor, reads the key typed ahead; the parent prints at its own cursor",
          "\n".join(rows))
    check(pane.flag("cursor_flag") == "0", "the parent hides the cursor again after the child")
    pane.type("x")
    check(pane.wait_for_text("exit=0"), "the parent ends on a key")
    terminal_restored(pane, "after a child")


def break_in_child_case(pane):
    pane.start("childbreak", "TESTPARENT.EXE", "COMSPEC=%s/COMMAND.EXE" % pane.programs)
    if not check(pane.wait_for_text("child prints at the inherited cursor"), "break: the child runs"):
        return
    time.sleep(0.2)
    pane.keys("C-c")   # the child's alone: it acts on it at its next key, which it never gets
    pane.type("k")
    ok = pane.wait_for(lambda rows: rows[4] == "parent cursor -><- PARENT AGAIN the inherited cursor", 10)
    rows = pane.rows()
    check(ok and rows[6] == "", "Ctrl+C ends the child, not the parent, which goes on at its cursor",
          "\n".join(rows))
    check(pane.flag("alternate_on") == "1", "the parent still runs")
    pane.type("x")
    check(pane.wait_for_text("exit=0"), "the parent ends on a key of its own")
    terminal_restored(pane, "after Ctrl+C in a child")


def error_report_case(pane):
    # No COMSPEC: shell fails with error 5 and the program ends through its error report,
    # which stays on the screen until a key, with nothing added, and is repeated on the
    # user's screen after the session's screen is gone; its exit status is 4.
    pane.start("report", "TESTPARENT.EXE")
    if not check(pane.wait_for_text("Error 5  at pgm-ctr: "), "error report: shown", "\n".join(pane.rows())):
        return
    held = pane.rows()
    time.sleep(2)
    check(pane.rows() == held and pane.flag("alternate_on") == "1",
          "the report stands, unchanged, on the session's screen two seconds later", "\n".join(pane.rows()))
    pane.type("k")
    check(pane.wait_for_text("exit=4"), "error report: the program ends at a key, with status 4",
          "\n".join(pane.rows()))
    rows = pane.rows()
    at = [i for i, row in enumerate(rows) if row.startswith("Error 5  at pgm-ctr: ")]
    check(at != [] and rows[at[0] + 1] == "exit=4",
          "the error report is repeated on the main screen, just before the shell goes on", "\n".join(rows))
    terminal_restored(pane, "after an error report")


def foreign_child_case(pane):
    # A program from outside the suite as the child: it writes on the terminal behind the
    # backend's back, so the parent draws its whole screen again when it comes back.
    programs = os.path.join(pane.folder, "programs")
    shutil.copytree(pane.programs, programs)
    child = os.path.join(programs, "TESTCHILD.EXE")
    os.remove(child)
    with open(child, "w") as f:
        f.write("#!/bin/sh\nprintf '\\033[10;10HFOREIGN OUTPUT\\033[31m\\033[20;1Hmore of it'\n")
    os.chmod(child, 0o755)
    pane.programs = programs
    pane.start("foreign", "TESTPARENT.EXE", "COMSPEC=%s/COMMAND.EXE" % programs)
    expected = [""] * 25
    expected[2] = "PARENT DRAWS ROW 3"
    expected[4] = "parent cursor -><- PARENT AGAIN"
    ok = pane.wait_for(lambda rows: rows == expected, 10)
    check(ok, "after a child from outside the suite the parent's screen is whole again, nothing else on it",
          "\n".join(pane.rows()))
    colours = pane.tmux("capture-pane", "-p", "-e")
    check("31m" not in colours, "the colours the foreign child set are not left on the parent's text")
    pane.type("x")
    check(pane.wait_for_text("exit=0"), "the parent ends on a key")
    terminal_restored(pane, "after a foreign child")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    args = parser.parse_args()
    if shutil.which("tmux") is None:
        print("skipped: tmux is not installed")
        return 77
    programs = os.path.abspath(args.programs)
    cases = [keys_case, c_locale_case, latin1_case, refused_terminal_case, no_alternate_screen_case, resize_case,
             paste_case, editing_case, break_in_line_case, child_case, break_in_child_case,
             foreign_child_case, error_report_case]
    cases += [lambda pane, how=how: signal_case(pane, how) for how in ("ctrl-c", "SIGTERM", "SIGHUP", "SIGINT", "SIGSEGV")]
    for case in cases:
        folder = tempfile.mkdtemp(prefix="zenola-terminal-")
        pane = Pane(folder, programs)
        try:
            case(pane)
        finally:
            pane.close()
            shutil.rmtree(folder, ignore_errors=True)
    return checks.outcome("ok: the terminal backend in a real terminal")


if __name__ == "__main__":
    sys.exit(main())
