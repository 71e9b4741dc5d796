#!/usr/bin/env python3
"""The suite in a real terminal: tmux runs it in an 80 x 25 pane, keys are typed with
send-keys and the screen is read with capture-pane.

- ./zenola (with a prepared build folder) shows the title, a key brings the main menu, 7
  ends the suite, and the terminal is as it was: main screen back, cursor shown, the same
  terminal settings, the session's machine file removed.
- A child killed while the launcher waits brings the menu back, in the terminal too, with
  the cursor hidden again when the child was killed in the middle of a question.
- SIGTERM and SIGHUP to the launcher while a child runs end it, and the terminal is restored.
- Keys typed ahead while the logo is drawn wait in the keyboard queue: one for the title,
  a wrong key, a missing program's item and the satellite tool's item are each read by the
  next key wait in turn.
- Ctrl+C (the Ctrl+Break of the terminal) while the logo is drawn ends the title at its next
  block, with no key at its prompt, and the launcher goes on with its menu.
- A program that is not part of the suite (SEVRINA.EXE at the start, ZAQ.EXE from the menu's
  item 2) is named on a line of its own, as not part of this suite, for two seconds; then the
  title or the menu comes back. A key typed while such a line stands (BRISKO.EXE, item 4)
  ends it at once and stays typed ahead for the menu.
- A fatal error report (error 6 in the satellite tool), and "Program not found" for the
  suite's own tool, stay on the screen until a key; then the menu comes back, and after the
  suite ended the report is on the terminal again.
- In the C locale the title's frame and logo are drawn with the terminal's line drawing
  and only 7-bit bytes are sent.
- No program outlives the session: 2 s after the launcher is killed outright (SIGKILL) while
  the satellite tool runs, neither the command interpreter nor the tool runs, and the
  terminal and the session folder are put back by the last of them; killing the command
  interpreter ends the tool it runs and the launcher goes on.
- The launcher killed outright at its menu, with no program below it: its guardian puts the
  terminal back and removes the session folder; a folder left behind when the guardian was
  killed too is removed by the next start.

Exit status 77 (skipped) when tmux is missing.
Usage: tmux_test.py --root SOURCE_TREE --build BUILD_FOLDER
"""
import argparse, os, shutil, signal, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402
from tmux_pane import Pane  # noqa: E402

PROMPT = "ENTER  YOUR  SELECTION"
TITLE_PROMPT = "Press any key to start the program"
MENU = {  # row: text, as the launcher draws its main menu
    2: " " * 21 + "* * * * * * * * * * * * * * * * * *",
    3: " " * 21 + "*" + " " * 33 + "*",
    4: " " * 21 + "*" + " " * 13 + "ZENOLA" + " " * 14 + "*",
    5: " " * 21 + "*" + " " * 33 + "*",
    6: " " * 21 + "* * * * * * * * * * * * * * * * * *",
    8: " " * 27 + "1  =  TV CHANNEL INFO",
    10: " " * 27 + "2  =  TV STATION INFO",
    12: " " * 27 + "3  =  SATELLITE  INFO",
    14: " " * 27 + "4  =  SYSTEM DESIGN",
    16: " " * 27 + "5  =  WORLD MAP",
    18: " " * 27 + "6  =  LATITUDE & LONGITUDE",
    20: " " * 27 + "7  =  EXIT TO DOS",
    22: " " * 27 + PROMPT,
}


def eventually(condition, seconds=10):
    """Whether condition() comes true within the time: screens are drawn while we look."""
    deadline = time.monotonic() + seconds
    while True:
        if condition():
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)


def machine_files(runtime):
    return [d for d, _, _ in os.walk(runtime) if d != runtime]


def shows_menu(rows):
    return all(rows[r - 1].rstrip() == text for r, text in MENU.items())


def terminal_restored(pane, what, settings_file):
    """After the suite ended: the shell's screen back, cursor shown, terminal settings equal."""
    before = os.path.join(pane.folder, settings_file + ".before")
    after = os.path.join(pane.folder, settings_file + ".after")
    eventually(lambda: os.path.exists(after) and os.path.getsize(after) > 0)
    check(pane.flag("alternate_on") == "0", "%s: the terminal is back on its main screen" % what)
    check(pane.flag("cursor_flag") == "1", "%s: the cursor is shown again" % what)
    same = os.path.exists(after) and open(before).read() == open(after).read()
    check(same, "%s: the terminal settings are those found at start" % what)
    check(any(("mark-" + settings_file) in row for row in pane.rows()),
          "%s: the shell's own lines are on the screen again" % what)
    check(machine_files(pane.runtime) == [], "%s: the session's machine file is removed" % what)


def run_zenola(root, build, folder):
    pane = Pane(folder)
    try:
        # A scripted run first, so that whatever ./zenola still has to build is built and its
        # progress does not push the shell's own lines off the screen.
        pane.enter("ZENOLA_KEYS=/dev/null ZENOLA_BUILD=%s %s/zenola; clear; echo mark-zenola; stty -g > zenola.before; "
                   "ZENOLA_BUILD=%s %s/zenola; echo exit=$?; stty -g > zenola.after" % (build, root, build, root))
        if not check(pane.wait_for_text(TITLE_PROMPT, 120), "./zenola shows the title in the terminal"):
            print("\n".join(pane.rows()))
            return
        rows = pane.rows()
        check(pane.flag("alternate_on") == "1", "the suite runs on the terminal's alternate screen")
        check(rows[23].rstrip() == " " * 24 + TITLE_PROMPT, "the title's prompt stands on row 24 from column 25")
        check(rows[0][1] == "╔" and rows[0][78] == "╗" and rows[21][1] == "╚" and rows[21][78] == "╝",
              "the title's frame has its corners at rows 1 and 22, columns 2 and 79")
        check("█" in rows[2][27:36] and "█" in rows[12][12:19], "the logo's blocks stand in its letter boxes")
        pane.type("x")
        if not check(pane.wait_for_text(PROMPT, 10), "a key at the title brings the main menu"):
            print("\n".join(pane.rows()))
            return
        if not check(eventually(lambda: shows_menu(pane.rows())), "the main menu reads as drawn, every row at its place"):
            print("\n".join(pane.rows()))
        check(eventually(lambda: pane.flag("cursor_flag") == "0"), "the cursor is hidden at the menu")
        pane.type("7")
        check(pane.wait_for_text("exit=0", 10), "7 ends the suite with exit status 0")
        terminal_restored(pane, "after 7", "zenola")
    finally:
        pane.close()


def private_programs(build, folder):
    programs = os.path.join(folder, "programs")
    shutil.copytree(os.path.join(build, "programs"), programs)
    mark = os.path.join(folder, "child.pid")
    drop = lambda name, body: (open(os.path.join(programs, name), "w").write("#!/bin/sh\n" + body),
                               os.chmod(os.path.join(programs, name), 0o755))
    # Item 2: a program whose command interpreter is killed under it.
    drop("ZAQ.EXE", 'echo $$ > %s.killed\nkill -KILL $PPID\n' % mark)
    # Item 5: a program that runs until it is ended from outside.
    drop("PELMA.EXE", 'echo $$ > %s.tmp && mv %s.tmp %s\nexec sleep 60\n' % (mark, mark, mark))
    return programs, mark


def launch(pane, programs, name, settings=""):
    """Starts the launcher of `programs` in the pane from a cleared screen, the terminal's
    settings kept in NAME.before and NAME.after around it and its exit status shown."""
    pane.enter("clear; echo mark-%s; stty -g > %s.before; %sCOMSPEC=%s/COMMAND.EXE %s/ZENOLA.EXE;"
               " echo exit=$?; stty -g > %s.after" % (name, name, settings, programs, programs, name))


def start_launcher(pane, programs, name, type_ahead=False, after=""):
    """Starts the launcher of `programs` in the pane and answers the title: at its prompt, or
    (type_ahead) as soon as the first block of the logo shows, which the title must keep
    until its prompt is drawn. `after` runs in the shell once the launcher has ended."""
    pid_file = os.path.join(pane.folder, name + ".launcher")
    pane.enter("clear; echo mark-%s; stty -g > %s.before; COMSPEC=%s/COMMAND.EXE sh -c 'echo $$ > %s; exec %s/ZENOLA.EXE';"
               " s=$?; echo exit=$s; echo $s > %s.status; %s stty -g > %s.after"
               % (name, name, programs, pid_file, programs, name, after, name))
    if not pane.wait_for_text("█" if type_ahead else TITLE_PROMPT, 20):
        return None
    pane.type("x")
    if type_ahead:
        check(not any(TITLE_PROMPT in row for row in pane.rows()), "a key is typed while the logo is drawn")
        check(pane.wait_for_text(TITLE_PROMPT, 10) or pane.wait_for_text(PROMPT, 1), "the title is drawn to its end")
    if not pane.wait_for_text(PROMPT, 10):
        return None
    return int(open(pid_file).read())


def wait_for_file(path, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(path):
            return True
        time.sleep(0.05)
    return False


def killed_child(build, folder):
    programs, mark = private_programs(build, folder)
    pane = Pane(folder)
    try:
        if not check(start_launcher(pane, programs, "killed", type_ahead=True) is not None,
                     "the key typed ahead at the title brings the main menu"):
            return
        pane.type("2")
        check(wait_for_file(mark + ".killed"), "item 2 runs the program dropped in as ZAQ.EXE")
        check(eventually(lambda: shows_menu(pane.rows())), "the menu comes back after the child was killed")
        pane.type("7")
        check(pane.wait_for_text("exit=0", 10), "the launcher still reads its keys: 7 ends it with status 0")
        terminal_restored(pane, "after a killed child", "killed")
    finally:
        pane.close()


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def first_focal_question(pane):
    """From the main menu to the focal-length calculator's first question, printer off."""
    pane.type("3")
    pane.wait_for_text("SATELLITE INFORMATION", 10)
    pane.type("1")
    pane.wait_for_text("DO YOU WANT THE PRINTER", 10)
    pane.type("2")
    pane.wait_for_text("ENTER THE SIZE", 10)


def killed_in_line_input(build, folder):
    """The satellite tool killed while it shows the typing cursor of a question: the menu
    comes back, with the cursor hidden again."""
    programs = os.path.join(build, "programs")
    if not check(os.access(os.path.join(programs, "ORBENTA.EXE"), os.X_OK), "the satellite tool is built"):
        return
    pane = Pane(folder)
    try:
        launcher = start_launcher(pane, programs, "question")
        if not check(launcher is not None, "the launcher starts in the terminal"):
            return
        first_focal_question(pane)
        check(eventually(lambda: pane.flag("cursor_flag") == "1"), "the tool's question shows the typing cursor")
        tool = [grandchild for child in children(launcher) for grandchild in children(child)]
        if not check(len(tool) == 1, "the tool runs under the command interpreter under the launcher"):
            return
        os.kill(tool[0], signal.SIGKILL)
        check(eventually(lambda: shows_menu(pane.rows())), "the menu comes back after the tool was killed in a question")
        check(eventually(lambda: pane.flag("cursor_flag") == "0"), "the menu hides the cursor again")
        pane.type("7")
        check(pane.wait_for_text("exit=0", 10), "7 ends the launcher with status 0")
        terminal_restored(pane, "after the tool was killed", "question")
    finally:
        pane.close()


def signal_during_child(build, folder, signal_number):
    name = signal.Signals(signal_number).name
    programs, mark = private_programs(build, folder)
    pane = Pane(folder)
    try:
        launcher = start_launcher(pane, programs, name)
        if not check(launcher is not None, "%s: the launcher starts in the terminal" % name):
            return
        pane.type("5")
        if not check(wait_for_file(mark), "%s: item 5 runs the program dropped in as PELMA.EXE" % name):
            return
        child = int(open(mark).read())
        os.kill(launcher, signal_number)
        check(pane.wait_for_text("exit=%d" % (128 + signal_number), 10),
              "%s ends the launcher while its child runs" % name)
        gone = False
        for _ in range(100):
            try:
                os.kill(child, 0)
            except ProcessLookupError:
                gone = True
                break
            time.sleep(0.05)
        check(gone, "%s: the child ends with the launcher" % name)
        terminal_restored(pane, "after %s" % name, name)
    finally:
        pane.close()


def keys_typed_ahead(build, folder):
    programs = os.path.join(build, "programs")
    if not check(os.access(os.path.join(programs, "ORBENTA.EXE"), os.X_OK), "the satellite tool is built"):
        return
    pane = Pane(folder)
    try:
        launch(pane, programs, "ahead")
        if not check(pane.wait_for_text("█", 20), "the title starts to draw its logo"):
            return
        # x ends the title, 9 gets the warble, 1 runs the missing LUMBRA.EXE, 3 the tool.
        pane.type("x913")
        check(not any(TITLE_PROMPT in row for row in pane.rows()), "four keys are typed while the logo is drawn")
        if not check(pane.wait_for_text("SATELLITE INFORMATION", 20),
                     "the keys typed ahead are read in turn: the title, the warble, item 1, item 3"):
            print("\n".join(pane.rows()))
            return
        pane.type("57")
        check(pane.wait_for_text("exit=0", 10), "5 leaves the tool and 7 the launcher, with status 0")
        terminal_restored(pane, "after keys typed ahead", "ahead")
    finally:
        pane.close()


def break_while_logo_drawn(build, folder):
    programs = os.path.join(build, "programs")
    pane = Pane(folder)
    try:
        launch(pane, programs, "break")
        if not check(pane.wait_for_text("█", 20), "the title starts to draw its logo"):
            return
        pane.tmux("send-keys", "C-c")
        check(not any(TITLE_PROMPT in row for row in pane.rows()), "Ctrl+C is typed while the logo is drawn")
        # Only a break ends the title without a key at its prompt.
        if not check(eventually(lambda: shows_menu(pane.rows())), "Ctrl+C in the logo brings the launcher's menu"):
            print("\n".join(pane.rows()))
            return
        check(eventually(lambda: pane.flag("cursor_flag") == "0"), "the cursor is hidden at the menu")
        pane.type("7")
        check(pane.wait_for_text("exit=0", 10), "the break was the title's alone: 7 ends the launcher with status 0")
        terminal_restored(pane, "after a break in the logo", "break")
    finally:
        pane.close()


def held_until_key(pane, report, what):
    """The screen showing `report` stays as it is until a key; the key brings the menu, 7
    ends the suite, and the report is on the terminal once the suite has ended."""
    if not check(pane.wait_for_text(report, 20), "%s: the report is shown" % what):
        print("\n".join(pane.rows()))
        return
    held = pane.rows()
    time.sleep(3)
    check(pane.rows() == held, "%s: the report still stands, unchanged, three seconds later" % what)
    pane.type("x")
    if not check(eventually(lambda: shows_menu(pane.rows())), "%s: a key brings the main menu" % what):
        print("\n".join(pane.rows()))
        return
    pane.type("7")
    check(pane.wait_for_text("exit=0", 10), "%s: 7 ends the suite" % what)
    rows = pane.rows()
    at = [i for i, row in enumerate(rows) if row.startswith(report)]
    check(at != [] and rows[at[-1] + 1] == "exit=0", "%s: the report is on the terminal after the suite ended" % what)


def error_report_held(build, folder):
    """Error 6 in the satellite tool: a diameter beyond a single."""
    programs = os.path.join(build, "programs")
    pane = Pane(folder)
    try:
        if not check(start_launcher(pane, programs, "error6") is not None, "error 6: the launcher starts"):
            return
        first_focal_question(pane)
        for answer in ("HUGE", "1E20", "1"):  # a diameter beyond a single
            pane.type(answer)
            pane.keys("Enter")
            time.sleep(0.3)
        held_until_key(pane, "Error 6  at pgm-ctr: ", "error 6 in the tool")
        terminal_restored(pane, "after error 6", "error6")
    finally:
        pane.close()


def seven_bit_locale(build, folder):
    programs = os.path.join(build, "programs")
    pane = Pane(folder)
    try:
        sent = os.path.join(folder, "sent.bytes")
        pane.record(sent)
        launch(pane, programs, "c", "LC_ALL=C ")
        if not check(pane.wait_for_text(TITLE_PROMPT, 20), "C locale: the title is drawn"):
            print("\n".join(pane.rows()))
            return
        rows = pane.drawn_rows()
        if not check(rows[0][1] == "┌" and rows[0][2:78] == "─" * 76 and rows[0][78] == "┐" and rows[10][1] == "│" and
                     rows[21][1] == "└" and rows[21][78] == "┘",
                     "C locale: the title's double-line frame is drawn with the terminal's line drawing"):
            print("\n".join(rows))
        check("█" in rows[2][27:36] and "█" in rows[12][12:19], "C locale: the logo's blocks are solid blocks")
        pane.type("x")
        check(pane.wait_for(shows_menu), "C locale: the main menu reads as drawn")
        pane.type("7")
        check(pane.wait_for_text("exit=0", 10), "C locale: 7 ends the suite")
        terminal_restored(pane, "after the C locale", "c")
        with open(sent, "rb") as f:
            high = sorted(set(b for b in f.read() if b >= 0x80))
        check(high == [], "C locale: only 7-bit bytes reach the terminal (found %s)" % high)
    finally:
        pane.close()


def stays_readable(pane, program, what):
    """The line naming `program` as not found shows on a line of its own and still stands
    1.5 s after it was first seen (it may have been drawn a little before)."""
    line = "Program not found: %s (not part of this suite)" % program
    if not check(pane.wait_for(lambda rows: line in rows, 20), "%s: '%s' is shown on a line of its own" % (what, line)):
        print("\n".join(pane.rows()))
        return False
    time.sleep(1.5)
    return check(line in pane.rows(), "%s: the line can still be read 1.5 s after it was first seen" % what)


def other_programs_named(build, folder):
    programs = os.path.join(build, "programs")
    pane = Pane(folder)
    try:
        launch(pane, programs, "other")
        if not stays_readable(pane, "SEVRINA.EXE", "the start"):
            return
        check(pane.wait_for_text(TITLE_PROMPT, 10), "the start: the title follows")
        pane.type("x")
        if not check(pane.wait_for(shows_menu), "the main menu follows the title"):
            return
        pane.type("2")
        if not stays_readable(pane, "ZAQ.EXE", "item 2"):
            return
        check(pane.wait_for(shows_menu, 10), "item 2: the main menu comes back")
        # A key typed while the line stands ends it at once, and is the menu's next key.
        pane.type("4")
        line = "Program not found: BRISKO.EXE (not part of this suite)"
        if not check(pane.wait_for(lambda rows: line in rows, 10), "item 4: '%s' is shown" % line):
            return
        seen = time.monotonic()
        pane.type("7")
        ended = pane.wait_for_text("exit=0", 1.5)
        check(ended, "item 4: a key at the line ends it before its two seconds, and 7 is then read by the "
              "menu, ending the suite (%.2f s after the line was seen)" % (time.monotonic() - seen))
        terminal_restored(pane, "after a program not part of the suite", "other")
    finally:
        pane.close()


def suite_program_missing(build, folder):
    """The satellite tool missing from the programs folder: a broken installation."""
    programs, _ = private_programs(build, folder)
    os.remove(os.path.join(programs, "ORBENTA.EXE"))
    pane = Pane(folder)
    try:
        if not check(start_launcher(pane, programs, "missing") is not None, "missing tool: the launcher starts"):
            return
        pane.type("3")
        held_until_key(pane, "Program not found: ORBENTA.EXE", "the suite's own tool missing")
        terminal_restored(pane, "after the missing tool", "missing")
    finally:
        pane.close()


def exit_status(pane, name):
    """The launcher's exit status as the shell saw it, once it has ended."""
    path = os.path.join(pane.folder, name + ".status")
    eventually(lambda: os.path.exists(path) and os.path.getsize(path) > 0, 5)
    with open(path) as f:
        return f.read().strip()


def running(pid):
    """Whether the process runs (a zombie whose parent is gone runs no more)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def tool_under(pane, launcher):
    """The command interpreter and the satellite tool under the launcher, once the tool shows its menu."""
    pane.type("3")
    if not pane.wait_for_text("SATELLITE INFORMATION", 10):
        return None, None
    interpreter = children(launcher)
    tool = children(interpreter[0]) if len(interpreter) == 1 else []
    return (interpreter[0], tool[0]) if len(tool) == 1 else (None, None)


def launcher_killed(build, folder):
    programs = os.path.join(build, "programs")
    pane = Pane(folder)
    try:
        # The shell goes on the moment the launcher dies; the settings are read once the
        # programs below it have had their second.
        launcher = start_launcher(pane, programs, "sigkill", after="sleep 2;")
        if not check(launcher is not None, "SIGKILL: the launcher starts in the terminal"):
            return
        interpreter, tool = tool_under(pane, launcher)
        if not check(tool is not None, "SIGKILL: the tool runs under the command interpreter under the launcher"):
            return
        os.kill(launcher, signal.SIGKILL)
        time.sleep(2)
        check(not running(interpreter) and not running(tool),
              "2 s after SIGKILL of the launcher neither the command interpreter nor the tool runs")
        check(exit_status(pane, "sigkill") == "137", "SIGKILL: the shell sees the launcher killed")
        terminal_restored(pane, "after SIGKILL of the launcher", "sigkill")
    finally:
        pane.close()


def interpreter_killed(build, folder):
    programs = os.path.join(build, "programs")
    pane = Pane(folder)
    try:
        launcher = start_launcher(pane, programs, "interp")
        if not check(launcher is not None, "killed interpreter: the launcher starts in the terminal"):
            return
        interpreter, tool = tool_under(pane, launcher)
        if not check(tool is not None, "killed interpreter: the tool runs under the command interpreter"):
            return
        os.kill(interpreter, signal.SIGKILL)
        check(eventually(lambda: not running(tool), 2), "2 s after SIGKILL of COMMAND.EXE the tool it ran has ended")
        check(eventually(lambda: shows_menu(pane.rows())), "the launcher's menu comes back")
        pane.type("7")
        check(pane.wait_for_text("exit=0", 10), "the launcher, not the tool, reads the 7: it ends with status 0")
        terminal_restored(pane, "after COMMAND.EXE was killed", "interp")
    finally:
        pane.close()


def guardians(launcher, folder):
    """The launcher's guardian: a process of the launcher's program started in `folder`,
    neither the launcher nor its child, that waits to put the terminal back."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv = f.read().split(b"\0")
            with open("/proc/%s/stat" % pid) as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
            cwd = os.readlink("/proc/%s/cwd" % pid)
        except OSError:
            continue
        if argv[0].endswith(b"/ZENOLA.EXE") and int(pid) != launcher and parent != launcher and cwd == folder:
            found.append(int(pid))
    return found


def launcher_killed_at_menu(build, folder):
    programs = os.path.join(build, "programs")
    pane = Pane(folder)
    try:
        launcher = start_launcher(pane, programs, "alone")
        if not check(launcher is not None, "killed at its menu: the launcher starts in the terminal"):
            return
        os.kill(launcher, signal.SIGKILL)
        check(exit_status(pane, "alone") == "137", "killed at its menu: the shell sees the launcher killed")
        check(eventually(lambda: guardians(launcher, pane.folder) == [], 2), "killed at its menu: nothing of the session runs on")
        terminal_restored(pane, "after SIGKILL of the launcher at its menu", "alone")
    finally:
        pane.close()


def stale_folder_removed(build, folder):
    programs = os.path.join(build, "programs")
    pane = Pane(folder)
    try:
        # With its guardian killed as well nothing is left to restore the terminal: the shell does.
        launcher = start_launcher(pane, programs, "stale", after="stty $(cat stale.before); printf '\\033[?1049l';")
        if not check(launcher is not None, "stale folder: the launcher starts in the terminal"):
            return
        guardian = guardians(launcher, pane.folder)
        if not check(len(guardian) == 1, "stale folder: the launcher has a guardian (%s)" % guardian):
            return
        os.kill(guardian[0], signal.SIGKILL)
        os.kill(launcher, signal.SIGKILL)
        check(exit_status(pane, "stale") == "137", "stale folder: the launcher is killed at its menu")
        stale = machine_files(pane.runtime)
        check(len(stale) == 1, "a launcher killed outright with its guardian leaves its session folder (%s)" % stale)
        second = start_launcher(pane, programs, "next")
        if not check(second is not None, "stale folder: the next start runs"):
            return
        now = machine_files(pane.runtime)
        check(len(now) == 1 and now != stale, "the next start removed the stale folder: only its own is there (%s)" % now)
        pane.type("7")
        check(pane.wait_for_text("exit=0", 10), "stale folder: 7 ends the next start")
        terminal_restored(pane, "after the next start", "next")
    finally:
        pane.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    if shutil.which("tmux") is None:
        print("skipped: tmux is not installed")
        return 77
    root, build = os.path.abspath(args.root), os.path.abspath(args.build)
    for case in (lambda f: run_zenola(root, build, f), lambda f: killed_child(build, f),
                 lambda f: error_report_held(build, f), lambda f: suite_program_missing(build, f),
                 lambda f: other_programs_named(build, f),
                 lambda f: killed_in_line_input(build, f), lambda f: break_while_logo_drawn(build, f),
                 lambda f: keys_typed_ahead(build, f),
                 lambda f: signal_during_child(build, f, signal.SIGTERM),
                 lambda f: seven_bit_locale(build, f), lambda f: launcher_killed(build, f),
                 lambda f: interpreter_killed(build, f), lambda f: launcher_killed_at_menu(build, f),
                 lambda f: stale_folder_removed(build, f),
                 lambda f: signal_during_child(build, f, signal.SIGHUP)):
        folder = tempfile.mkdtemp(prefix="zenola-tmux-")
        try:
            case(folder)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    return checks.outcome("ok: the suite in a real terminal")


if __name__ == "__main__":
    sys.exit(main())
