#!/usr/bin/env python3
"""Scripted sessions of the launcher that golden cases cannot express, each on a private copy
of the programs folder so that programs can be dropped in without touching the build:

- a program dropped in under a menu item's name is run by that item, on the shared screen;
- the start-up and the six items each run the program of their own name;
- a child killed while the launcher waits (the program itself, or the command interpreter
  the launcher started) brings the launcher's menu back, and the session goes on;
- SIGTERM and SIGHUP to the launcher while a child runs end the launcher and its children,
  and the session's machine file is removed;
- the command interpreter is found only through an entry named exactly COMSPEC: without one
  the launcher ends at its first shell with error 5, and the exit status of a fatal error
  report, 4.

Usage: session_test.py --programs BUILD/programs
"""
import argparse, os, shutil, signal, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402

PROMPT = "ENTER  YOUR  SELECTION"


class Session:
    """A folder with its own copy of the programs, a key script, and a private runtime folder
    where the session's machine file is made."""

    def __init__(self, programs, keys):
        self.folder = tempfile.mkdtemp(prefix="zenola-session-")
        self.programs = os.path.join(self.folder, "programs")
        shutil.copytree(programs, self.programs)
        self.runtime = os.path.join(self.folder, "run")
        os.mkdir(self.runtime, 0o700)
        self.mark = os.path.join(self.folder, "mark")
        with open(os.path.join(self.folder, "keys"), "w") as f:
            f.write(keys)
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_")}
        self.env.update(ZENOLA_KEYS=os.path.join(self.folder, "keys"),
                        ZENOLA_SCREEN=os.path.join(self.folder, "screen"),
                        ZENOLA_SOUND=os.path.join(self.folder, "sound"),
                        ZENOLA_CLOCK="1989-03-07 14:15:00",
                        COMSPEC=os.path.join(self.programs, "COMMAND.EXE"),
                        XDG_RUNTIME_DIR=self.runtime, ZENOLA_TEST_MARK=self.mark)

    def drop(self, name, script):
        path = os.path.join(self.programs, name)
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + script)
        os.chmod(path, 0o755)

    def drop_copy(self, name, program):
        shutil.copy(os.path.join(self.programs, program), os.path.join(self.programs, name))

    def start(self):
        return subprocess.Popen([os.path.join(self.programs, "ZENOLA.EXE")], env=self.env, cwd=self.folder,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def run(self):
        proc = self.start()
        out, err = proc.communicate(timeout=60)
        return proc.returncode, err.decode(errors="replace")

    def snapshots(self):
        """(header, rows) of every snapshot in the transcript."""
        path = os.path.join(self.folder, "screen")
        lines = open(path, encoding="utf-8").read().split("\n") if os.path.exists(path) else []
        shots, i = [], 0
        while i < len(lines):
            if lines[i].startswith("--- "):
                shots.append((lines[i], lines[i + 1:i + 26]))
                i += 26
            else:
                i += 1
        return shots

    def machine_files(self):
        return [os.path.join(d, f) for d, _, files in os.walk(self.runtime) for f in files] + \
               [d for d, _, _ in os.walk(self.runtime) if d != self.runtime]

    def wait_for_mark(self, proc, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and proc.poll() is None:
            if os.path.exists(self.mark) and open(self.mark).read().strip():
                return int(open(self.mark).read().split()[0])
            time.sleep(0.02)
        return None

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def shows_menu(rows):
    return len(rows) == 25 and rows[21].startswith(" " * 27 + PROMPT) and "ZENOLA" in rows[3] \
        and rows[19] == " " * 27 + "7  =  EXIT TO DOS"


def process_gone(pid, seconds=5):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return True
        # A child whose parent died is reaped by init; until then it may linger as a zombie.
        try:
            with open("/proc/%d/stat" % pid) as f:
                if f.read().split(") ")[-1].startswith("Z"):
                    return True
        except OSError:
            return True
        time.sleep(0.02)
    return False


def dropped_program_runs(programs):
    # The machine's test child prints at the cursor it inherits and reads one key.
    s = Session(programs, "x1k7")
    try:
        s.drop_copy("LUMBRA.EXE", "TESTCHILD.EXE")
        status, err = s.run()
        shots = s.snapshots()
        check(status == 0, "a session through a dropped-in program ends with status 0 (got %s) %s" % (status, err))
        child = [rows for head, rows in shots if head.startswith("--- TESTCHILD.EXE")]
        check(len(child) == 1 and child[0][21].startswith(" " * 27 + PROMPT)
              and child[0][22] == "child prints at the inherited cursor",
              "item 1 runs the LUMBRA.EXE dropped into the programs folder, on the menu's screen")
        last_menu = [rows for head, rows in shots if head.startswith('--- ZENOLA.EXE key 4 "7"')]
        check(len(last_menu) == 1 and shows_menu(last_menu[0]) and "child read k" not in "\n".join(last_menu[0]),
              "after the dropped-in program ends the menu is drawn afresh")
    finally:
        s.close()


def every_item_runs_its_program(programs):
    # Each name the launcher runs, dropped in as a program that notes its name: the start-up
    # runs SEVRINA.EXE and then OPALE.EXE, and the keys 1 to 6 each run their own item's.
    names = ["SEVRINA.EXE", "OPALE.EXE", "LUMBRA.EXE", "ZAQ.EXE", "ORBENTA.EXE", "BRISKO.EXE", "PELMA.EXE",
             "KORVATH.EXE"]
    s = Session(programs, "1234567")
    try:
        for name in names:
            s.drop(name, 'echo %s >> "$ZENOLA_TEST_MARK"\n' % name)
        status, err = s.run()
        ran = open(s.mark).read().split() if os.path.exists(s.mark) else []
        check(status == 0 and ran == names,
              "the start-up runs SEVRINA.EXE then OPALE.EXE, and keys 1 to 6 run LUMBRA.EXE, ZAQ.EXE, "
              "ORBENTA.EXE, BRISKO.EXE, PELMA.EXE and KORVATH.EXE (ran %s, status %s) %s" % (ran, status, err))
    finally:
        s.close()


def killed_child_brings_menu_back(programs):
    for who, script in (("the program itself", "kill -KILL $$\n"),
                        ("the command interpreter", "kill -KILL $PPID\nsleep 1\n")):
        s = Session(programs, "x2" + "9" + "7")
        try:
            s.drop("ZAQ.EXE", script)
            status, err = s.run()
            shots = s.snapshots()
            check(status == 0, "a child killed (%s) does not end the session (status %s) %s" % (who, status, err))
            # After the child: the menu, then the wrong key 9 answered there, then 7.
            heads = [head for head, _ in shots]
            menu_again = [rows for head, rows in shots if head.startswith('--- ZENOLA.EXE key 3 "9"')]
            check(len(menu_again) == 1 and shows_menu(menu_again[0]),
                  "a child killed (%s) while the launcher waits brings the menu back (%s)" % (who, heads))
            check(s.machine_files() == [], "the machine file is removed when the session ends")
        finally:
            s.close()


def signal_while_child_runs(programs):
    for signal_number in (signal.SIGTERM, signal.SIGHUP):
        name = signal.Signals(signal_number).name
        s = Session(programs, "x5" + "7")
        try:
            s.drop("PELMA.EXE", 'echo $$ > "$ZENOLA_TEST_MARK.tmp" && mv "$ZENOLA_TEST_MARK.tmp" '
                                '"$ZENOLA_TEST_MARK"\nexec sleep 60\n')
            proc = s.start()
            child = s.wait_for_mark(proc)
            check(child is not None, "%s: the child is running" % name)
            if child is None:
                proc.kill()
                proc.communicate()
                continue
            check(len(s.machine_files()) == 2, "%s: the session's machine file exists while the child runs" % name)
            proc.send_signal(signal_number)
            try:
                proc.communicate(timeout=10)
                ended = True
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.communicate()
                ended = False
            check(ended and proc.returncode == -signal_number,
                  "%s ends the launcher at once, by that signal (status %s)" % (name, proc.returncode))
            check(process_gone(child), "%s: the child ends with the launcher" % name)
            check(s.machine_files() == [], "%s: the machine file and its folder are removed" % name)
        finally:
            s.close()


def command_interpreter_entry(programs):
    interpreter = os.path.join(programs, "COMMAND.EXE")
    cases = (
        ("no COMSPEC entry", {}, "Error 5  at pgm-ctr:"),
        ("only a lower-case comspec entry", {"comspec": interpreter}, "Error 5  at pgm-ctr:"),
        ("COMSPEC with blanks before the path", {"COMSPEC": "  " + interpreter}, None),
    )
    for what, entries, error in cases:
        s = Session(programs, "x7")
        try:
            del s.env["COMSPEC"]
            s.env.update(entries)
            status, err = s.run()
            shots = s.snapshots()
            want = 4 if error else 0
            check(status == want, "%s: the launcher ends with status %d (got %s) %s" % (what, want, status, err))
            if error:
                check(len(shots) == 1 and shots[0][0].startswith("--- ZENOLA.EXE key end")
                      and shots[0][1][1].startswith(error),
                      "%s: the launcher's first shell ends it with the error line on row 2 (%s)"
                      % (what, shots[0] if shots else "no transcript"))
            else:
                heads = [head for head, _ in shots]
                check(len(shots) == 3 and heads[0].startswith("--- OPALE.EXE") and shows_menu(shots[1][1]),
                      "%s: the title and the menu are reached through it (%s)" % (what, heads))
        finally:
            s.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    args = parser.parse_args()
    programs = os.path.abspath(args.programs)
    dropped_program_runs(programs)
    every_item_runs_its_program(programs)
    killed_child_brings_menu_back(programs)
    signal_while_child_runs(programs)
    command_interpreter_entry(programs)
    return checks.outcome("ok: every launcher session case")


if __name__ == "__main__":
    sys.exit(main())
