"""A terminal for tests: a tmux server of its own (private socket, no user configuration)
with one 80 x 25 pane running sh, in a folder of the test's. The pane's environment has no
ZENOLA_ settings, no COMSPEC and a private XDG_RUNTIME_DIR, so a test can tell whether the
session's machine file is left behind."""
import os, re, subprocess, time

# What the VT100 line-drawing set shows for each letter, as tmux draws it.
LINE_DRAWING = dict(zip("`afgjklmnqtuvwx0~+,-.yz{|}", "◆▒°±┘┐┌└┼─├┤┴┬│█·→←↑↓≤≥π≠£"))


class Pane:
    def __init__(self, folder):
        self.folder = folder
        self.socket = os.path.join(folder, "tmux.socket")
        self.runtime = os.path.join(folder, "run")
        os.mkdir(self.runtime, 0o700)
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_") and k not in ("TMUX", "COMSPEC")}
        env.update(TERM="xterm-256color", XDG_RUNTIME_DIR=self.runtime, PS1="$ ", ENV="", LANG="C.UTF-8")
        self.env = env
        self.tmux("new-session", "-d", "-c", folder, "-x", "80", "-y", "25", "sh")
        self.tmux("set-option", "-g", "status", "off")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null"] + list(args), env=self.env,
                              capture_output=True, text=True, timeout=30).stdout

    def keys(self, *names):
        """Named keys as tmux knows them (Enter, C-c, Up, ...)."""
        self.tmux("send-keys", *names)

    def type(self, text):
        self.tmux("send-keys", "-l", text)

    def enter(self, command):
        self.type(command)
        self.keys("Enter")

    def paste(self, data):
        """Bytes as one paste, as they are: no line feed is turned into a return."""
        path = os.path.join(self.folder, "paste")
        with open(path, "wb") as f:
            f.write(data)
        self.tmux("load-buffer", path)
        self.tmux("paste-buffer", "-d", "-r")

    def rows(self):
        """The pane's 25 rows as shown, trailing blanks removed."""
        lines = self.tmux("capture-pane", "-p").split("\n")
        return [line.rstrip() for line in (lines + [""] * 25)[:25]]

    def drawn_rows(self):
        """The pane's 25 rows as drawn: cells of the line-drawing set as what they show."""
        rows = []
        for line in (self.tmux("capture-pane", "-p", "-e").split("\n") + [""] * 25)[:25]:
            text, drawing = "", False
            for part in re.split(r"(\x1b\[[0-9;]*m|\x0e|\x0f)", line):
                if part in ("\x0e", "\x0f"):
                    drawing = part == "\x0e"
                elif not part.startswith("\x1b"):
                    text += "".join(LINE_DRAWING.get(c, c) for c in part) if drawing else part
            rows.append(text.rstrip())
        return rows

    def record(self, path):
        """Appends every byte the pane's programs send from now on to the file at path."""
        self.tmux("pipe-pane", "-O", "cat >> '%s'" % path)

    def flag(self, name):
        """A tmux format variable of the pane, e.g. alternate_on or cursor_flag."""
        return self.tmux("display-message", "-p", "#{%s}" % name).strip()

    def wait_for(self, test, seconds=10):
        """Whether test(rows) comes true within the time: screens are drawn while we look."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if test(self.rows()):
                return True
            time.sleep(0.05)
        return False

    def wait_for_text(self, text, seconds=10):
        return self.wait_for(lambda rows: any(text in row for row in rows), seconds)

    def close(self):
        self.tmux("kill-server")
