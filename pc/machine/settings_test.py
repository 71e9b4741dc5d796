#!/usr/bin/env python3
"""Every setting of a session with the values a careless or hostile user might give it, run
through the real programs: each ends at once with its one-line message and exit status, or
runs as it should where the value is a fair one (a symbolic link to a good file, /dev/zero
as an output). For every case: the program ends within a second, nothing of the session is
left in its runtime folder, no process of it is left, and no file of another user changes.
Then in a real terminal (tmux): a refusal leaves the terminal untouched, and an output that
fails while the suite runs is told on the user's screen after the suite has left it.

As root, another user's file is root's chown; as an ordinary user, fstat reports it so (the
library --another-owner names, preloaded).

Usage: settings_test.py --programs BUILD/programs --another-owner LIBRARY
"""
import argparse, os, re, shutil, signal, stat, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402
from tmux_pane import Pane  # noqa: E402

NOBODY = 65534
# Only root can give a file to another user. An ordinary user's run has the programs see
# the file as another's instead: the library named by --another-owner, preloaded, makes
# fstat report the file FAKED_ANOTHER_OWNER names as another user's.
AS_ROOT = os.geteuid() == 0
another_owner_library = None


def as_another_owners(path):
    """The settings under which the programs see `path` as another user's file: none as
    root, who gave it away; the preloaded library otherwise."""
    if AS_ROOT:
        return {}
    # A sanitizer build's runtime wants to be loaded first; the library before it is harmless.
    sanitizer = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
    return {"LD_PRELOAD": another_owner_library, "FAKED_ANOTHER_OWNER": path, "ASAN_OPTIONS": sanitizer}


class Work:
    """A folder for one case: a good key script, a private runtime folder, and the files a
    bad value names."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="zenola-settings-")
        self.runtime = self.path("run")
        os.mkdir(self.runtime, 0o700)
        with open(self.path("keys"), "w") as f:
            f.write("x3")  # the title's key, then the tool, which runs out of keys at its menu

    def path(self, name):
        return os.path.join(self.folder, name)

    def value(self, kind, setting):
        """The file or text a bad value of `kind` stands for."""
        if kind == "missing":
            return self.path("no-such-folder/file")
        if kind == "a directory":
            os.mkdir(self.path("folder"))
            return self.path("folder")
        if kind == "a FIFO":
            os.mkfifo(self.path("fifo"))
            return self.path("fifo")
        if kind == "a 10 kB string":
            return "/" + "x" * 10240
        if kind in ("/dev/full", "/dev/zero"):
            return kind
        if kind == "a symlink":
            target = self.path("target")
            if setting == "ZENOLA_KEYS":
                shutil.copy(self.path("keys"), target)
            os.symlink(target, self.path("link"))
            return self.path("link")
        if kind == "another owner's file":
            other = self.path("other")
            with open(other, "w") as f:
                f.write("x3" if setting == "ZENOLA_KEYS" else "another user's words\n")
            if AS_ROOT:
                os.chown(other, NOBODY, NOBODY)
            os.chmod(other, 0o666)
            return other
        if kind == "larger than 1 MiB":
            with open(self.path("big"), "w") as f:
                f.write("9" * (1024 * 1024 + 1))
            return self.path("big")
        return kind  # a text given as it is

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def run(programs, env_changes, program="ZENOLA.EXE", work=None):
    """Runs `program` with a good session's settings changed by `env_changes`; returns
    (status, stderr, seconds, what was left behind)."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_") and k != "COMSPEC"}
    env.update(ZENOLA_KEYS=work.path("keys"), ZENOLA_SCREEN=work.path("screen"), ZENOLA_SOUND=work.path("sound"),
               ZENOLA_PRINTER=work.path("printer"), ZENOLA_CLOCK="1989-03-07 14:15:00",
               COMSPEC=os.path.join(programs, "COMMAND.EXE"), XDG_RUNTIME_DIR=work.runtime)
    env.update(env_changes)
    start = time.monotonic()
    proc = subprocess.Popen([os.path.join(programs, program)], env=env, cwd=work.folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True)
    try:
        _, err = proc.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        _, err = proc.communicate()
    seconds = time.monotonic() - start
    left = os.listdir(work.runtime)
    try:
        os.killpg(proc.pid, 0)
        left.append("a process of the session")
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    return proc.returncode, err.decode(errors="replace"), seconds, left


# setting, bad value, exit status, the one line on standard error ("" for none).
NO_FILE = "No such file or directory"
CASES = [
    ("ZENOLA_KEYS", "missing", 2, "cannot read the key script .*: " + NO_FILE),
    ("ZENOLA_KEYS", "a directory", 2, "cannot read the key script .*: it is not a regular file"),
    ("ZENOLA_KEYS", "/dev/full", 2, "cannot read the key script /dev/full: it is not a regular file"),
    ("ZENOLA_KEYS", "a FIFO", 2, "cannot read the key script .*: it is not a regular file"),
    ("ZENOLA_KEYS", "a 10 kB string", 2, r"cannot read the key script /x+\.\.\. \(10241 bytes\): File name too long"),
    ("ZENOLA_KEYS", "/dev/zero", 2, "cannot read the key script /dev/zero: it is not a regular file"),
    ("ZENOLA_KEYS", "larger than 1 MiB", 2, "cannot read the key script .*: it is larger than 1 MiB"),
    ("ZENOLA_KEYS", "a symlink", 3, ""),
    ("ZENOLA_KEYS", "another owner's file", 3, ""),
    ("ZENOLA_KEYS", "ab{Nope}", None, None),  # replaced below by a file holding it
    # A full disk shows only when written to: the transcript and the tone log are, and
    # nothing is printed in this session (a full printer is the console's error 27 when it is).
    ("ZENOLA_SCREEN", "/dev/full", 1, "ZENOLA_SCREEN: cannot write the transcript /dev/full: No space left on device"),
    ("ZENOLA_SOUND", "/dev/full", 1, "ZENOLA_SOUND: cannot write to /dev/full: No space left on device"),
    ("ZENOLA_PRINTER", "/dev/full", 3, ""),
    ("ZENOLA_CLOCK", "yesterday", 1, 'ZENOLA_CLOCK must read YYYY-MM-DD HH:MM:SS, not "yesterday"'),
    ("ZENOLA_CLOCK", "a 10 kB string", 1, r'ZENOLA_CLOCK must read YYYY-MM-DD HH:MM:SS, not "/x+\.\.\. \(10241 bytes\)"'),
    ("ZENOLA_CLOCK", "1989-02-30 14:15:00", 1, 'ZENOLA_CLOCK must read YYYY-MM-DD HH:MM:SS, not "1989-02-30 14:15:00"'),
]


# The outputs' bad values, each refused the same way by all three (the reason after the
# setting and the file), or taken as a fair value where the reason is "".
OUTPUT_VALUES = [
    ("missing", 1, NO_FILE),
    ("a directory", 1, "Is a directory"),
    ("a FIFO", 1, "it is a FIFO that no program reads"),
    ("a 10 kB string", 1, "File name too long"),
    ("/dev/zero", 3, ""),
    ("a symlink", 3, ""),
    ("another owner's file", 1, "it belongs to another user"),
]
OUTPUTS = [("ZENOLA_SCREEN", "cannot write the transcript"), ("ZENOLA_SOUND", "cannot write to"),
           ("ZENOLA_PRINTER", "cannot write to")]
CASES += [(setting, kind, status, "%s: %s .*: %s" % (setting, words, reason) if reason else "")
          for setting, words in OUTPUTS for kind, status, reason in OUTPUT_VALUES]


def setting_cases(programs):
    for setting, kind, status, message in CASES:
        work = Work()
        try:
            if status is None:  # a key script that names an unknown key
                with open(work.path("keys"), "w") as f:
                    f.write(kind)
                value, status, message = work.path("keys"), 2, r"key script .*, byte 2: unknown key name \{Nope\}"
            else:
                value = work.value(kind, setting)
            before = open(value, "rb").read() if kind == "another owner's file" else None
            faked = as_another_owners(value) if kind == "another owner's file" else {}
            got, err, seconds, left = run(programs, dict(faked, **{setting: value}), work=work)
            lines = err.splitlines()
            if message:
                # The program that met the fault names itself: the launcher at the start,
                # the title or the tool for an output that filled up while it ran.
                said = len(lines) == 1 and re.fullmatch(r"[A-Z]+\.EXE: " + message, lines[0]) is not None
            else:
                said = lines == []
            what = "%s as %s" % (setting, kind)
            check(got == status and said, "%s: status %s and %s (got %s, %r)"
                  % (what, status, "one line" if message else "no message", got, err[:300]))
            check(seconds < 1 and not left, "%s: ends within a second (%.2f s), leaving nothing (%s)"
                  % (what, seconds, left))
            if before is not None and setting != "ZENOLA_KEYS":
                check(open(value, "rb").read() == before, "%s: the other user's file is not written" % what)
            if kind == "a symlink" and setting in ("ZENOLA_SCREEN", "ZENOLA_SOUND"):
                check(os.path.getsize(work.path("target")) > 0, "%s: the output goes to the link's target" % what)
        finally:
            work.close()


def fifos_with_readers(programs):
    """A FIFO that a program reads is a fair output: the transcript and the tone log flow
    through it to the reader, and the session ends as it would with files."""
    work = Work()
    try:
        readers = []
        for name in ("screen", "sound"):
            os.mkfifo(work.path(name))
            readers.append(subprocess.Popen(["cat", work.path(name)], stdout=open(work.path(name + ".read"), "wb")))
        time.sleep(0.1)
        got, err, _, left = run(programs, {}, work=work)
        for reader in readers:
            reader.wait(timeout=10)
        screen = open(work.path("screen.read"), encoding="utf-8").read()
        sound = open(work.path("sound.read")).read()
        check(got == 3 and err == "" and not left and "--- ORBENTA.EXE key end" in screen and sound.strip(),
              "FIFOs with readers as ZENOLA_SCREEN and ZENOLA_SOUND carry the transcript and the tone log "
              "(status %s, %d and %d bytes) %s" % (got, len(screen), len(sound), err))
    finally:
        work.close()


def outputs_through_inherited_descriptors(programs):
    """Outputs named as /dev/fd/N, as a shell's process substitution `>(...)` names them:
    every program of the session, the tool started through the menu included, writes to the
    descriptor the user's shell handed the launcher."""
    work = Work()
    try:
        pipes = {name: os.pipe() for name in ("ZENOLA_SCREEN", "ZENOLA_SOUND")}
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_") and k != "COMSPEC"}
        env.update(ZENOLA_KEYS=work.path("keys"), ZENOLA_CLOCK="1989-03-07 14:15:00", XDG_RUNTIME_DIR=work.runtime,
                   COMSPEC=os.path.join(programs, "COMMAND.EXE"), ZENOLA_PRINTER=work.path("printer"))
        env.update({name: "/dev/fd/%d" % ends[1] for name, ends in pipes.items()})
        readers = {}
        for name, (read_end, _) in pipes.items():
            readers[name] = subprocess.Popen(["cat"], stdin=read_end, stdout=subprocess.PIPE)
            os.close(read_end)
        proc = subprocess.Popen([os.path.join(programs, "ZENOLA.EXE")], env=env, cwd=work.folder,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                pass_fds=[ends[1] for ends in pipes.values()], start_new_session=True)
        for _, write_end in pipes.values():
            os.close(write_end)
        _, err = proc.communicate(timeout=10)
        got = {name: reader.communicate(timeout=10)[0].decode("utf-8") for name, reader in readers.items()}
        check(proc.returncode == 3 and err == b"" and "--- ORBENTA.EXE key end" in got["ZENOLA_SCREEN"]
              and got["ZENOLA_SOUND"].strip(),
              "outputs named /dev/fd/N reach the tool started from the menu (status %s, %d and %d bytes) %s"
              % (proc.returncode, len(got["ZENOLA_SCREEN"]), len(got["ZENOLA_SOUND"]), err.decode(errors="replace")))
    finally:
        work.close()


def live_machine_file(programs):
    """A copy of a session's machine file as a program of the session found it."""
    work = Work()
    folder = work.path("programs")
    shutil.copytree(programs, folder)
    with open(os.path.join(folder, "LUMBRA.EXE"), "w") as f:
        f.write('#!/bin/sh\ncp "$ZENOLA_MACHINE" "$ZENOLA_TEST_COPY"\n')
    os.chmod(os.path.join(folder, "LUMBRA.EXE"), 0o755)
    with open(work.path("keys"), "w") as f:
        f.write("x17")
    copy = tempfile.mktemp(prefix="zenola-machine-")
    status, err, _, _ = run(folder, {"ZENOLA_TEST_COPY": copy, "COMSPEC": os.path.join(folder, "COMMAND.EXE")},
                            work=work)
    work.close()
    if status != 0 or not os.path.exists(copy):
        raise SystemExit("FAIL no machine file to copy (status %s) %s" % (status, err))
    data = open(copy, "rb").read()
    os.remove(copy)
    return data


def machine_cases(programs):
    """ZENOLA_MACHINE naming files no program may attach to: each refused by the program
    that would attach, with status 1, before anything is drawn."""
    good = live_machine_file(programs)

    def place(work, data=good, mode=0o600, folder_mode=0o700, owner=None):
        folder = work.path("session")
        os.mkdir(folder, folder_mode)
        os.chmod(folder, folder_mode)
        path = os.path.join(folder, "machine")
        with open(path, "wb") as f:
            f.write(data)
        os.chmod(path, mode)
        if owner is not None and AS_ROOT:
            os.chown(path, owner, owner)
        return path

    def symlink(work):
        path = place(work)
        os.rename(path, path + ".real")
        os.symlink(path + ".real", path)
        return path

    def fifo(work):
        folder = work.path("session")
        os.mkdir(folder, 0o700)
        os.mkfifo(os.path.join(folder, "machine"), 0o600)
        return os.path.join(folder, "machine")

    cases = [
        ("a good machine file", lambda w: place(w), 3, None),
        ("a symbolic link", symlink, 1, "it is a symbolic link"),
        ("mode 0644", lambda w: place(w, mode=0o644), 1, "its mode is not 0600"),
        ("another owner's file", lambda w: place(w, owner=NOBODY), 1, "it belongs to another user"),
        ("a folder others can write", lambda w: place(w, folder_mode=0o777), 1,
         "its folder is not the user's own, or others can write to it"),
        ("a FIFO", fifo, 1, "it is not a regular file"),
        ("a short file", lambda w: place(w, data=good[:100]), 1, "its size is not that of a machine"),
        ("another version", lambda w: place(w, data=b"XXXX" + good[4:]), 1,
         "it is not a machine file of this version of the suite"),
        ("a directory", lambda w: (os.mkdir(w.path("d"), 0o700), w.path("d"))[1], 1,
         "it cannot be opened (Is a directory)"),
    ]
    for what, make, status, reason in cases:
        work = Work()
        try:
            path = make(work)
            with open(work.path("keys"), "w") as f:
                f.write(" ")
            before = open(path, "rb").read() if os.path.isfile(path) else None
            faked = as_another_owners(path) if what == "another owner's file" else {}
            got, err, seconds, left = run(programs, dict(faked, ZENOLA_MACHINE=path), program="OPALE.EXE", work=work)
            lines = err.splitlines()
            if reason is None:
                check(got == status and lines == [], "a machine file as %s is attached to (status %s) %s"
                      % (what, got, err))
                continue
            said = len(lines) == 1 and lines[0].startswith("OPALE.EXE: the session's machine file ") \
                and reason in lines[0]
            check(got == status and said and not os.path.exists(work.path("screen")),
                  "a machine file as %s is refused with one line and status 1, before any snapshot (got %s, %r)"
                  % (what, got, err))
            check(seconds < 1 and not left, "a machine file as %s: refused within a second, leaving nothing" % what)
            if before is not None and what == "another owner's file":
                check(open(path, "rb").read() == before, "another owner's machine file is not written")
        finally:
            work.close()


def comspec_cases(programs):
    """A COMSPEC that would nest programs without end: the launcher itself, or a program
    that shells its own COMSPEC again. Each ends in `shell`'s error 7 on the screen (the
    console's way for a shell that fails, exit status 4 like every error report; the
    parents of a nested one carry on), at once and with every process gone."""
    cases = [
        # The launcher's first shell starts the launcher again, which refuses.
        ("the launcher itself", "ZENOLA.EXE", "ZENOLA.EXE", "x7",
         ["ZENOLA.EXE: runs only as the first program of a session, and one is running already"], 4),
        # A parent whose COMSPEC starts the parent again nests one level per start; the
        # session's first program and 7 more make 8, and the 8th's shell fails.
        ("a program that shells itself", "TESTPARENT.EXE", "TESTPARENT.EXE", "k" * 40, [], 0),
    ]
    for what, program, interpreter, keys, said, status in cases:
        work = Work()
        try:
            with open(work.path("keys"), "w") as f:
                f.write(keys)
            # The interpreter through a script that counts its starts.
            counted = work.path("COMSPEC.sh")
            with open(counted, "w") as f:
                f.write('#!/bin/sh\necho started >> "%s"\nexec "%s" "$@"\n'
                        % (work.path("starts"), os.path.join(programs, interpreter)))
            os.chmod(counted, 0o755)
            got, err, seconds, left = run(programs, {"COMSPEC": counted}, program=program, work=work)
            screen = open(work.path("screen"), encoding="utf-8").read()
            starts = len(open(work.path("starts")).read().split()) if os.path.exists(work.path("starts")) else 0
            check(got == status and screen.count("Error 7  at pgm-ctr:") == 1 and err.splitlines() == said,
                  "COMSPEC as %s: shell fails with error 7 (status %s, %r)" % (what, got, err))
            expected_starts = 1 if program == "ZENOLA.EXE" else 7
            check(starts == expected_starts, "COMSPEC as %s: the interpreter starts %d times (%d)"
                  % (what, expected_starts, starts))
            check(seconds < 1 and not left, "COMSPEC as %s: ends within a second (%.2f s), leaving nothing (%s)"
                  % (what, seconds, left))
        finally:
            work.close()


def keys_across_read_blocks(programs):
    """Keys are read from the script a block of 4096 bytes at a time as they are pressed:
    a named key that straddles two blocks is still one key."""
    work = Work()
    try:
        with open(work.path("keys"), "w") as f:
            f.write("\n" + "a" * 4093 + "{F10}" + "Q")  # {F10} spans bytes 4094 to 4098
        got, err, _, _ = run(programs, {}, program="TESTKEYS.EXE", work=work)
        heads = [line for line in open(work.path("screen"), encoding="utf-8").read().split("\n")
                 if line.startswith("--- ")]
        check(got == 0 and 'key 4095 {F10}' in heads[-3] and 'key 4096 "Q"' in heads[-2] and len(heads) == 4097,
              "a named key across two read blocks of the script is one key (status %s, %s) %s" % (got, heads[-3:], err))
    finally:
        work.close()


def in_a_terminal(programs):
    """In a real terminal: a bad setting is refused before the terminal is touched (its
    settings as they were, the user's screen never left), and an output that fails while
    the suite runs ends the session with its line on the user's screen once the terminal
    is given back."""
    if not check(shutil.which("tmux") is not None, "tmux is installed (the test group)"):
        return
    folder = tempfile.mkdtemp(prefix="zenola-settings-tmux-")
    pane = Pane(folder)
    try:
        launcher = os.path.join(programs, "ZENOLA.EXE")
        pane.enter("export COMSPEC=%s; stty -g > before; echo set""up=done" % os.path.join(programs, "COMMAND.EXE"))
        # The next line is typed once the shell is back at its prompt, so the prompt does not
        # land on the refusal's row.
        pane.wait_for_text("setup=done", 5)
        pane.enter("clear; ZENOLA_SOUND=. %s; echo status=$?; stty -g > after" % launcher)  # the pane's folder
        ended = pane.wait_for_text("status=1", 5)
        rows = pane.rows()
        said = [row for row in rows if "ZENOLA_SOUND: cannot write to" in row]
        same = ended and open(os.path.join(folder, "before")).read() == open(os.path.join(folder, "after")).read()
        check(ended and said == ["ZENOLA.EXE: ZENOLA_SOUND: cannot write to .: Is a directory"] and same
              and pane.flag("alternate_on") == "0" and os.listdir(pane.runtime) == [],
              "in a terminal, a folder as ZENOLA_SOUND is refused with one line and status 1, the terminal "
              "untouched (%s)" % [row for row in rows if row])
        pane.enter("clear; ZENOLA_SOUND=/dev/full %s; echo status=$?" % launcher)
        title = pane.wait_for_text("Press any key to start the program", 15)
        pane.type(" ")
        menu = pane.wait_for_text("ENTER  YOUR  SELECTION", 10)
        pane.type("3")  # the tool's start tone fills the log: the session ends at its next key wait
        ended = pane.wait_for_text("status=1", 10)
        rows = pane.rows()
        check(title and menu and ended and pane.flag("alternate_on") == "0" and os.listdir(pane.runtime) == []
              and "ORBENTA.EXE: ZENOLA_SOUND: cannot write to /dev/full: No space left on device" in rows,
              "in a terminal, a tone log on a full disk ends the session with its line on the user's screen "
              "and status 1 (%s)" % [row for row in rows if row])
    finally:
        pane.close()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    parser.add_argument("--another-owner", required=True, help="the library that fakes another user's file")
    args = parser.parse_args()
    global another_owner_library
    another_owner_library = os.path.abspath(args.another_owner)
    programs = os.path.abspath(args.programs)
    setting_cases(programs)
    fifos_with_readers(programs)
    outputs_through_inherited_descriptors(programs)
    machine_cases(programs)
    comspec_cases(programs)
    keys_across_read_blocks(programs)
    in_a_terminal(programs)
    return checks.outcome("ok: every bad setting")


if __name__ == "__main__":
    sys.exit(main())
