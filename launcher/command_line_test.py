#!/usr/bin/env python3
"""The zenola command's arguments, for ./zenola of the source tree and for the command that
`cmake --install` puts into a prefix: --help and --version answer on standard output with
status 0, any other argument gives the usage on standard error with status 2, and none of
them configures, builds or starts anything, nor sends a byte meant for a terminal; so does
./zenola --web --help, with the server's own usage.

Usage: command_line_test.py --root SOURCE_TREE --build BUILD_FOLDER --version VERSION
"""
import argparse, os, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402


# What --help must tell: the settings of scripted runs and printing, and where the reports
# that could not be printed are kept.
HELP_MENTIONS = ["usage: zenola", "--help", "--version", "--web", "--port", "--open", "--sessions",
                 "--reattach-seconds", "ZENOLA_KEYS", "ZENOLA_SCREEN",
                 "ZENOLA_SOUND", "ZENOLA_CLOCK", "ZENOLA_PRINTER",
                 "$XDG_DATA_HOME/zenola/unprinted/", "~/.local/share/zenola/unprinted/"]

# Arguments that are refused: unknown ones, near misses of the known ones, and a known one
# beside an unknown one, in either order.
REFUSED = [["--bogus"], ["-h"], ["help"], ["-V"], [""], ["--help=all"], ["--HELP"],
           ["--version", "extra"], ["extra", "--help"], ["--", "--help"]]


def run(command, arguments, env):
    done = subprocess.run(command + arguments, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=30)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def check_command(name, command, env, version):
    status, out, err = run(command, ["--help"], env)
    check(status == 0 and err == "", f"{name} --help: status 0, nothing on standard error (got {status}, {err!r})")
    missing = [text for text in HELP_MENTIONS if text not in out]
    check(not missing, f"{name} --help tells of every setting and of the kept reports (missing: {missing})")
    width = max(len(line) for line in out.splitlines())
    check(width <= 80, f"{name} --help fits an 80-column terminal (widest line {width})")

    status, out, err = run(command, ["--version"], env)
    check((status, out, err) == (0, f"zenola {version}\n", ""),
          f"{name} --version gives the project's version {version} (got {status}, {out!r}, {err!r})")

    status, out, err = run(command, ["--help", "--version"], env)
    check(status == 0 and out.startswith("usage: zenola"), f"{name} --help --version: the help, status 0")

    for arguments in REFUSED:
        status, out, err = run(command, arguments, env)
        check(status == 2 and out == "" and "usage: zenola" in err and "\x1b" not in err,
              f"{name} {arguments}: usage on standard error only, status 2 (got {status}, {out!r}, {err!r})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True)
    options = parser.parse_args()

    work = tempfile.mkdtemp(prefix="zenola-command-line-")
    try:
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_") and k != "COMSPEC"}
        # ./zenola must answer before it looks at the build: a build folder of its own that
        # must still not exist afterwards shows that nothing was configured or built.
        unbuilt = os.path.join(work, "unbuilt")
        check_command("./zenola", [os.path.join(options.root, "zenola")], dict(env, ZENOLA_BUILD=unbuilt),
                      options.version)
        check(not os.path.exists(unbuilt), "./zenola configured and built nothing to answer its arguments")

        # ./zenola --web --help answers at once too, with the server's own usage.
        status, out, err = run([os.path.join(options.root, "zenola")], ["--web", "--help"], dict(env, ZENOLA_BUILD=unbuilt))
        check(status == 0 and err == "" and out.startswith("Usage: zenola --web") and "--reattach-seconds" in out
              and not os.path.exists(unbuilt),
              "./zenola --web --help answers at once, installing, configuring and building nothing (got %d, %r)"
              % (status, err))
        server = os.path.join(options.build, "web", "zenola-web")
        if os.path.exists(server):
            check(run([server], ["--help"], env)[1] == out, "./zenola --web --help is the server's own --help")

        prefix = os.path.join(work, "prefix")
        subprocess.run(["cmake", "--install", options.build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        # The installed command finds no programs here: answering must not need them.
        shutil.rmtree(os.path.join(prefix, "libexec"))
        check_command("installed zenola", [os.path.join(prefix, "bin", "zenola")], env, options.version)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return checks.outcome("all passed")


if __name__ == "__main__":
    sys.exit(main())
