#!/usr/bin/env python3
"""The set-up that ./zenola and ./run-tests share (tools/setup.bash), and ./zenola's start:

- packages: what is missing of a group is installed with apt-get as root after one line
  saying what and why, apt-get's output kept in the log and shown only when it fails; a user
  with sudo sees the commands before sudo runs; a user without it gets the apt-get line and
  a non-zero status with nothing run; a package provided by another, or a NAME(COMMAND)
  whose command is there, counts as present. apt-get, sudo, id and dpkg-query are stand-ins
  on the PATH, so no package is touched;
- build folders: a new one is configured; one whose configure failed, that another generator
  made, or that moved with its checkout (or alone) is configured afresh; a sound one keeps
  its cache. Real CMake on a small project of its own;
- the page's scripts: npm ci runs where they are missing or were fetched for an older lock
  file than the tree's, not where they were fetched for it; serving fetches them without
  the tests' driver (npm's development dependencies), the tests with it. npm is a stand-in
  on the PATH;
- ./zenola's start: the first start configures the programs without the tests and builds;
  a start with nothing changed builds nothing; a changed source, a header two folders deep
  saved in place, a file that came, a program that went or a failed build ask for a build
  again, a file deep in a test folder or one the build does not read does not; a TERM the
  terminfo database does not know is refused before anything is built, with the fixes. A
  copy of ./zenola over a small project;
- a long double that is not the x87 format stops the real tree's configure with one line;
- the package test is registered only where the build can make the package.

Usage: setup_test.py --root SOURCE_TREE
"""
import argparse, os, pty, select, shutil, stat, subprocess, sys, tempfile, time

import checks
from checks import check


def write(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except FileNotFoundError:
        return ""


# --- packages -------------------------------------------------------------------------------

PACKAGE_LIST = """\
# run: to run the suite
run: alpha beta
# test: to test it
test: gamma node-tool(node-tool)
"""

STAND_INS = {
    # dpkg-query -W -f=FORMAT [NAME...]: the packages in "installed" are installed; without
    # names, every installed package with what it provides ("provides" lines).
    "dpkg-query": r"""#!/bin/bash
shift 2
if [ $# -eq 0 ]; then
  while read -r name provides; do echo "ii  $provides"; done <"$SHIMS/provides"
  exit 0
fi
for name in "$@"; do
  if grep -qx "$name" "$SHIMS/installed"; then echo "$name ii "; else echo "$name un "; fi
done
""",
    "apt-get": r"""#!/bin/bash
echo "apt-get $*" >>"$SHIMS/calls"
echo "Reading package lists... (apt-get $1)"
if [ -f "$SHIMS/apt-fails" ] && [ "$1" = install ]; then
  echo "E: Unable to locate package gamma"
  exit 100
fi
""",
    "id": """#!/bin/bash\ncat "$SHIMS/uid"\n""",
    # What the user had been shown when sudo started is kept, then the command runs.
    "sudo": r"""#!/bin/bash
cp "$SHIMS/stderr" "$SHIMS/shown-before-sudo"
echo "sudo $*" >>"$SHIMS/calls"
if [ -f "$SHIMS/sudo-refuses" ]; then echo "newcomer is not in the sudoers file."; exit 1; fi
exec env "$@"
""",
}


def package_case(tools, uid, installed, provides="", sudo=True, apt_fails=False, commands=(), sudo_refuses=False,
                 typed="./zenola", settings=None):
    """Runs setup_install run test with the stand-ins; returns (status, stderr, calls, shims)."""
    work = tempfile.mkdtemp(prefix="zenola-setup-packages-")
    shims = os.path.join(work, "shims")
    for name, text in STAND_INS.items():
        if name != "sudo" or sudo:
            write(os.path.join(shims, name), text, 0o755)
    for name in commands:
        write(os.path.join(shims, name), "#!/bin/sh\n", 0o755)
    write(os.path.join(shims, "installed"), "".join(n + "\n" for n in installed))
    write(os.path.join(shims, "provides"), provides)
    write(os.path.join(shims, "uid"), "%d\n" % uid)
    if apt_fails:
        write(os.path.join(shims, "apt-fails"), "")
    if sudo_refuses:
        write(os.path.join(shims, "sudo-refuses"), "")
    tree = os.path.join(work, "tree")
    write(os.path.join(tree, "tools", "debian-packages"), PACKAGE_LIST)
    log = os.path.join(work, "build", "apt-get.log")
    stderr_path = os.path.join(shims, "stderr")
    # The stand-ins come first; bash and coreutils from the system after them. No sudo of the
    # system can be found when the case has none: the system's folders are reached through
    # links to the few commands the set-up runs besides the stand-ins.
    system = os.path.join(work, "system")
    os.mkdir(system)
    for name in ("bash", "env", "cat", "cp", "grep", "tail", "mkdir", "dirname", "sh", "printf"):
        os.symlink(shutil.which(name), os.path.join(system, name))
    env = {"PATH": shims + ":" + system, "SHIMS": shims, "HOME": work}
    env.update(settings or {})
    # The command line as the user typed it, with the suite's settings the environment holds.
    script = (". '%s/setup.bash'; setup_root='%s'; setup_name=zenola; setup_command=$(setup_command_as_typed %s); "
              "setup_log='%s'; setup_install run test") % (tools, tree, typed, log)
    with open(stderr_path, "w") as stderr:
        status = subprocess.run([shutil.which("bash"), "-c", script], env=env, stdout=subprocess.DEVNULL,
                                stderr=stderr, stdin=subprocess.DEVNULL).returncode
    result = (status, read(stderr_path), read(os.path.join(shims, "calls")), read(log),
              read(os.path.join(shims, "shown-before-sudo")))
    shutil.rmtree(work)
    return result


def test_packages(tools):
    status, said, calls, _, _ = package_case(tools, 0, ["alpha", "beta", "gamma", "node-tool"])
    check(status == 0 and said == "" and calls == "", "everything present: nothing said, apt-get not run", said + calls)

    status, said, calls, log, _ = package_case(tools, 0, ["alpha", "node-tool"])
    lines = said.splitlines()
    check(status == 0, "root: the missing packages are installed", said)
    check(len(lines) == 1 and "beta (to run the suite), gamma (to test it)" in said and "apt-get.log" in said,
          "root: one line says what is installed and why, and where apt-get's output goes", said)
    check(calls.splitlines() == ["apt-get update -o DPkg::Lock::Timeout=300",
                                 "apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 beta gamma"],
          "root: apt-get updates its lists, then installs only what is missing, without questions", calls)
    check("Reading package lists" in log and "Reading package lists" not in said,
          "root: apt-get's output goes to the log, not the terminal", said)

    status, said, calls, _, _ = package_case(tools, 0, ["alpha"], apt_fails=True)
    check(status == 1 and "E: Unable to locate package gamma" in said and "could not be installed" in said,
          "a package apt-get cannot install: its reason is shown and the status is 1", said)

    status, said, calls, _, shown = package_case(tools, 1000, ["alpha", "beta", "node-tool"])
    command = "sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends " \
              "-o DPkg::Lock::Timeout=300 gamma"
    check(status == 0 and "sudo DEBIAN_FRONTEND=noninteractive apt-get install" in calls,
          "a user with sudo: apt-get runs through sudo", calls)
    check(command in shown and "password" in shown,
          "a user with sudo: the exact commands are shown before sudo can ask for a password", shown)

    status, said, calls, _, _ = package_case(tools, 1000, ["alpha", "beta", "node-tool"], sudo_refuses=True)
    check(status == 1 and "not in the sudoers file" in said and
          "  apt-get update && apt-get install --no-install-recommends gamma\n" in said,
          "a user whom sudo refuses: sudo's reason, the apt-get line to run as root, status 1", said)

    status, said, calls, _, _ = package_case(tools, 1000, ["alpha"], sudo=False)
    check(status == 1 and calls == "" and
          "  apt-get update && apt-get install --no-install-recommends beta gamma node-tool\n" in said,
          "a user without sudo: the apt-get line to run, status 1, nothing run", said + calls)
    check("zenola: install them as root, then run ./zenola again:\n" in said,
          "a user without sudo: the line names the command as it was typed", said)
    status, said, calls, _, _ = package_case(tools, 1000, ["alpha"], sudo=False, typed="./zenola angles 51N '0 W'",
                                             settings={"ZENOLA_PRINTER": "/home/u/my report.prn", "LANG": "C"})
    check("zenola: install them as root, then run ZENOLA_PRINTER=/home/u/my\\ report.prn ./zenola angles 51N 0\\ W again:\n"
          in said, "a user without sudo: the settings and arguments typed with the command are kept, quoted", said)

    status, said, calls, _, _ = package_case(tools, 0, ["alpha", "gamma"], provides="x beta (= 1.0), other\n",
                                             commands=["node-tool"])
    check(status == 0 and calls == "",
          "a package an installed one provides, and NAME(COMMAND) with its command there, count as present",
          said + calls)


# --- build folders --------------------------------------------------------------------------

FIXTURE_PROJECT = """\
cmake_minimum_required(VERSION 3.25)
project(fixture NONE)
if(EXISTS ${CMAKE_SOURCE_DIR}/fail)
  message(FATAL_ERROR "the fixture was told to fail")
endif()
"""


def configure(tools, tree, build, *arguments):
    script = ". '%s/setup.bash'; setup_root='%s'; setup_name=run-tests; setup_configure \"$@\"" % (tools, tree)
    done = subprocess.run(["bash", "-c", script, "configure", build, *arguments], capture_output=True, text=True)
    return done.returncode, done.stderr


def cache_value(build, name):
    for line in read(os.path.join(build, "CMakeCache.txt")).splitlines():
        if line.startswith(name + ":"):
            return line.split("=", 1)[1]
    return None


def test_build_folders(tools):
    work = tempfile.mkdtemp(prefix="zenola-setup-build-")
    try:
        tree = os.path.join(work, "tree")
        write(os.path.join(tree, "CMakeLists.txt"), FIXTURE_PROJECT)
        build = os.path.join(tree, "build")

        status, said = configure(tools, tree, build, "-DKEPT=yes")
        check(status == 0 and os.path.exists(os.path.join(build, "build.ninja")) and "afresh" not in said,
              "a new build folder is configured", said)
        status, said = configure(tools, tree, build)
        check(status == 0 and "afresh" not in said and cache_value(build, "KEPT") == "yes",
              "a sound build folder is configured again with its cache kept", said)

        shutil.rmtree(build)
        write(os.path.join(tree, "fail"), "")
        status, said = configure(tools, tree, build)
        check(status == 1 and "the fixture was told to fail" in said and "could not be configured" in said,
              "a failed configure shows CMake's reason and gives status 1", said)
        os.remove(os.path.join(tree, "fail"))
        status, said = configure(tools, tree, build)
        check(status == 0 and "afresh: its last configure did not finish" in said,
              "the next configure after a failed one starts afresh and succeeds", said)

        shutil.rmtree(build)
        subprocess.run(["cmake", "-S", tree, "-B", build, "-G", "Unix Makefiles"], check=True, capture_output=True)
        status, said = configure(tools, tree, build)
        check(status == 0 and "afresh: it was made by Unix Makefiles" in said and
              cache_value(build, "CMAKE_GENERATOR") == "Ninja",
              "a folder another generator made is configured afresh", said)

        moved = os.path.join(work, "moved")
        os.rename(tree, moved)
        status, said = configure(tools, moved, os.path.join(moved, "build"))
        check(status == 0 and "afresh: it was made for the source tree in " + tree in said,
              "a build folder that moved with its checkout is configured afresh", said)

        alone = os.path.join(work, "alone")
        os.rename(os.path.join(moved, "build"), alone)
        status, said = configure(tools, moved, alone)
        check(status == 0 and "afresh: it was made in " + os.path.join(moved, "build") in said,
              "a build folder moved on its own is configured afresh", said)
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- the page's scripts ---------------------------------------------------------------------

# npm ci as npm does it: the lock file it fetched for is kept in node_modules, and the
# development dependencies (the tests' driver) only without --omit=dev.
NPM = r"""#!/bin/bash
echo "npm $*" >>"$SHIMS/calls"
rm -rf node_modules
mkdir -p node_modules/@xterm/xterm
[[ " $* " == *" --omit=dev "* ]] || mkdir -p node_modules/playwright-core
cp package-lock.json node_modules/.package-lock.json
"""
SERVE_FETCH = "npm ci --omit=dev --no-audit --no-fund\n"
TESTS_FETCH = "npm ci --no-audit --no-fund\n"


def test_web_scripts(tools):
    # (what, how node_modules was left, for whom, what npm ci runs: nothing, or how)
    cases = [
        ("scripts fetched for the tree's lock file are kept", "fetched", "tests", ""),
        ("scripts fetched for an older lock file are fetched again", "older", "tests", TESTS_FETCH),
        ("scripts with no record of their lock file are fetched again", "unrecorded", "tests", TESTS_FETCH),
        ("missing scripts are fetched", "missing", "tests", TESTS_FETCH),
        ("serving fetches the page's scripts without the tests' driver", "missing", "", SERVE_FETCH),
        ("serving keeps scripts fetched without the tests' driver", "served", "", ""),
        ("serving keeps scripts fetched with the tests' driver", "fetched", "", ""),
        ("serving fetches scripts for an older lock file again", "older", "", SERVE_FETCH),
        ("the tests fetch again what serving fetched, for their driver", "served", "tests", TESTS_FETCH),
    ]
    for what, left, purpose, fetch in cases:
        work = tempfile.mkdtemp(prefix="zenola-setup-web-")
        try:
            shims = os.path.join(work, "shims")
            write(os.path.join(shims, "npm"), NPM, 0o755)
            web = os.path.join(work, "tree", "web")
            modules = os.path.join(web, "node_modules")
            write(os.path.join(web, "package-lock.json"), "{}\n")
            if left != "missing":
                os.makedirs(os.path.join(modules, "@xterm", "xterm"))
            if left != "served":
                os.makedirs(os.path.join(modules, "playwright-core"), exist_ok=True)
            if left in ("fetched", "older", "served"):
                write(os.path.join(modules, ".package-lock.json"), "{}\n")
                lock_time = os.stat(os.path.join(modules, ".package-lock.json")).st_mtime_ns
                lock_time += 10**9 if left == "older" else -10**9
                os.utime(os.path.join(web, "package-lock.json"), ns=(lock_time, lock_time))
            env = dict(os.environ, PATH=shims + ":" + os.environ["PATH"], SHIMS=shims)
            script = ". '%s/setup.bash'; setup_root='%s'; setup_name=zenola; setup_web_scripts %s" % (
                tools, os.path.join(work, "tree"), purpose)
            done = subprocess.run(["bash", "-c", script], env=env, capture_output=True, text=True,
                                  stdin=subprocess.DEVNULL)
            calls = read(os.path.join(shims, "calls"))
            check(done.returncode == 0 and calls == fetch, what, "status %d, %s%s" % (done.returncode, calls, done.stderr))
        finally:
            shutil.rmtree(work, ignore_errors=True)


# --- ./zenola's start -----------------------------------------------------------------------

# The suite's programs as small C++ programs that say their name, compiled from one source
# with a header two folders deep that only the compiler's own report of what it read names.
# The compiler is started through a script that counts its runs, and fails when told to.
SUITE_PROJECT = """\
cmake_minimum_required(VERSION 3.25)
project(fixture CXX)
set(CMAKE_CXX_COMPILER_LAUNCHER sh ${CMAKE_SOURCE_DIR}/src/count.sh)
file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
option(ZENOLA_TESTS "" ON)
set(programs)
foreach(name ZENOLA.EXE COMMAND.EXE OPALE.EXE ORBENTA.EXE zenola-angles)
  string(REGEX REPLACE "[.]EXE$" "" said ${name})
  add_executable(program_${said} ${sources})
  target_compile_definitions(program_${said} PRIVATE PROGRAM_NAME="${said}")
  set_target_properties(program_${said} PROPERTIES OUTPUT_NAME ${name}
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/programs)
  list(APPEND programs program_${said})
endforeach()
add_custom_target(zenola_suite ALL)
add_dependencies(zenola_suite ${programs})
"""
PROGRAM = """\
#include <cstdio>
#include <cstdlib>
#include "part/piece.h"
int main() {
    const char* comspec = std::getenv("COMSPEC");
    std::printf("%s ran, COMSPEC=%s\\n", PROGRAM_NAME, comspec ? comspec : "");
}
"""
COUNT_COMPILES = """\
[ -e "$(dirname "$0")/../broken" ] && { echo "the fixture's build was told to fail"; exit 1; }
echo compiled >>"$(dirname "$0")/../build/built"
exec "$@"
"""


def start(tree, **settings):
    """./zenola in the tree, in a terminal the terminfo database of every Debian machine knows
    unless the settings say otherwise."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("ZENOLA_", "TERMINFO")) and k != "COMSPEC"}
    env.update(TERM="xterm")
    env.update(settings)
    done = subprocess.run([os.path.join(tree, "zenola")], env=env, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)
    return done.returncode, done.stdout, done.stderr


def start_in_terminal(tree):
    """./zenola on a pseudo-terminal of its own, as a user starts it; returns what it wrote."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("ZENOLA_", "TERMINFO")) and k != "COMSPEC"}
    env.update(TERM="xterm")
    main, side = pty.openpty()
    try:
        subprocess.run([os.path.join(tree, "zenola")], env=env, stdin=side, stdout=side, stderr=side, timeout=60)
    finally:
        os.close(side)
    said = b""
    while select.select([main], [], [], 0)[0]:
        try:
            chunk = os.read(main, 4096)
        except OSError:
            break
        if not chunk:
            break
        said += chunk
    os.close(main)
    return said.decode(errors="replace").replace("\r\n", "\n")


def first_program_told(tree):
    """The first start in a terminal says, before the suite takes it, that the launcher's
    first program belongs to another product; later starts do not."""
    note = 'the suite starts with "Program not found: SEVRINA.EXE (not part of this suite)": the launcher\'s ' \
           'first program belongs to another product'
    first, again = start_in_terminal(tree), start_in_terminal(tree)
    check(note in first and first.index(note) < first.index("ZENOLA ran"),
          "the first start in a terminal names the launcher's first program as another product's before the suite "
          "starts", first)
    check(note not in again and "ZENOLA ran" in again, "a later start says it no more", again)


def refused_terminals(tree, terminfo):
    """Before anything is built, a TERM the terminfo database does not know is refused with
    the two fixes, the command line as typed kept in the second."""
    for what, term, reason in [
            ("an unknown TERM", UNKNOWN_TERM, 'TERM="%s" names no terminal the terminfo database knows' % UNKNOWN_TERM),
            ("an unset TERM", "", "TERM is not set")]:
        status, out, said = start(tree, TERM=term, TERMINFO=terminfo, ZENOLA_PRINTER="/tmp/r.prn")
        fixes = "(sudo apt install ncurses-term), or run it as TERM=xterm-256color ZENOLA_PRINTER=/tmp/r.prn %s/zenola\n" % tree
        check(status == 1 and out == "" and said.count("\n") == 1 and reason in said and
              (term == "" or said.endswith(fixes)) and not os.path.exists(os.path.join(tree, "build")),
              "%s is refused at once, before anything is configured, saying what to do" % what,
              "status %d, %s%s" % (status, out, said))


def described_terminal(tree, terminfo):
    """A TERM described in a folder of the user's own (TERMINFO) is taken."""
    for system in ("/lib/terminfo", "/usr/share/terminfo"):
        if os.path.exists(os.path.join(system, "x", "xterm")):
            shutil.copy(os.path.join(system, "x", "xterm"), os.path.join(terminfo, UNKNOWN_TERM[0], UNKNOWN_TERM))
    status, out, said = start(tree, TERM=UNKNOWN_TERM, TERMINFO=terminfo)
    check(status == 0 and "ZENOLA ran" in out, "a TERM described in TERMINFO is taken", "status %d, %s%s" % (status, out, said))


UNKNOWN_TERM = "zenola-no-such-terminal"


def test_zenola_start(root):
    work = tempfile.mkdtemp(prefix="zenola-setup-start-")
    try:
        tree = os.path.join(work, "tree")
        os.makedirs(os.path.join(tree, "tools"))
        shutil.copy(os.path.join(root, "zenola"), os.path.join(tree, "zenola"))
        shutil.copy(os.path.join(root, "tools", "setup.bash"), os.path.join(tree, "tools", "setup.bash"))
        # What the fixture's build needs is on every Debian machine.
        write(os.path.join(tree, "tools", "debian-packages"), "# run: to run the suite\nrun: bash coreutils\n")
        write(os.path.join(tree, "CMakeLists.txt"), SUITE_PROJECT)
        write(os.path.join(tree, "src", "count.sh"), COUNT_COMPILES)
        write(os.path.join(tree, "src", "main.cpp"), PROGRAM)
        write(os.path.join(tree, "src", "part", "piece.h"), "// one\n")
        write(os.path.join(tree, "src", "notes.md"), "one\n")
        os.makedirs(os.path.join(tree, "src", "deep", "test", "data"))
        build = os.path.join(tree, "build")
        stamp = os.path.join(build, "zenola-suite.stamp")
        built = os.path.join(build, "built")

        terminfo = os.path.join(work, "terminfo")
        os.makedirs(os.path.join(terminfo, "z"))
        refused_terminals(tree, terminfo)

        status, out, said = start(tree)
        check(status == 0 and out == "ZENOLA ran, COMSPEC=%s/programs/COMMAND.EXE\n" % build,
              "the first start builds the programs and runs the launcher with COMSPEC set", out + said)
        check(cache_value(build, "ZENOLA_TESTS") == "OFF", "the first start configures the programs without the tests")

        def builds_again(what, change, expected=True):
            before = os.stat(stamp).st_mtime_ns if os.path.exists(stamp) else None
            time.sleep(0.02)  # a file system that keeps coarse times still sees the change
            change()
            status, out, said = start(tree)
            after = os.stat(stamp).st_mtime_ns if os.path.exists(stamp) else None
            ran = status == 0 and "ZENOLA ran" in out
            check(ran and (after != before) == expected, what, "status %d, %s%s" % (status, out, said))
            return said

        # A scripted start or one without a terminal says nothing of it.
        check("SEVRINA" not in said, "a start without a terminal says nothing of the first program", said)
        first_program_told(tree)
        said = builds_again("a start with nothing changed builds nothing and says nothing", lambda: None, False)
        check(said == "", "a start with nothing changed prints nothing", said)
        count = len(read(built).split())
        builds_again("a changed source asks for a build", lambda: write(os.path.join(tree, "src", "main.cpp"), PROGRAM + "// 2\n"))
        check(len(read(built).split()) == count + 5, "the changed source is compiled again for each program", read(built))
        builds_again("a file that came into a folder of the tree asks for a build",
                     lambda: write(os.path.join(tree, "src", "new.cpp"), ""))
        builds_again("a program that went asks for a build",
                     lambda: os.remove(os.path.join(build, "programs", "OPALE.EXE")))
        check(os.path.exists(os.path.join(build, "programs", "OPALE.EXE")), "the program that went is built again")
        builds_again("a header two folders deep saved in place asks for a build",
                     lambda: write(os.path.join(tree, "src", "part", "piece.h"), "// 2\n"))
        builds_again("a file beside the sources that the build does not read, saved in place, asks for no build",
                     lambda: write(os.path.join(tree, "src", "notes.md"), "2\n"), False)
        builds_again("a file deep in a test folder asks for no build",
                     lambda: write(os.path.join(tree, "src", "deep", "test", "data", "case"), ""), False)

        write(os.path.join(tree, "broken"), "")
        write(os.path.join(tree, "src", "main.cpp"), PROGRAM + "// 3\n")
        status, out, said = start(tree)
        check(status == 1 and out == "" and "told to fail" in said and "the build failed" in said,
              "a failed build ends with status 1 before the launcher", out + said)
        os.remove(os.path.join(tree, "broken"))
        status, out, said = start(tree)
        check(status == 0 and "ZENOLA ran" in out and "ninja: no work to do" not in said,
              "after a failed build the next start builds again", out + said)
        described_terminal(tree, terminfo)
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- the compiler ---------------------------------------------------------------------------

def test_long_double(root):
    work = tempfile.mkdtemp(prefix="zenola-setup-long-double-")
    try:
        done = subprocess.run(["cmake", "-S", root, "-B", work, "-G", "Ninja", "-DCMAKE_CXX_FLAGS=-mlong-double-64"],
                              capture_output=True, text=True)
        reason = [line for line in done.stderr.splitlines() if "long double" in line]
        check(done.returncode != 0 and len(reason) == 1 and "x87 80-bit extended format" in reason[0],
              "a long double of 64 bits stops the configure with a one-line reason", done.stderr[-600:])
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_package_test_registered(root):
    """The package test is registered only where the build makes the package, which always
    holds the browser front end: the plain CMake flow's defaults have none."""
    cases = [("the plain CMake flow", [], False)]
    if os.path.isdir(os.path.join(root, "web", "node_modules", "@xterm", "xterm")):
        cases.append(("a build with the browser front end", ["-DZENOLA_WEB=ON"], True))
    for what, arguments, registered in cases:
        work = tempfile.mkdtemp(prefix="zenola-setup-plain-")
        try:
            done = subprocess.run(["cmake", "-S", root, "-B", work, "-G", "Ninja", *arguments],
                                  capture_output=True, text=True)
            listed = subprocess.run(["ctest", "--test-dir", work, "-N"], capture_output=True, text=True).stdout
            names = [line.split(": ", 1)[1].strip() for line in listed.splitlines() if ": " in line and "Test" in line]
            check(done.returncode == 0 and ("package" in names) == registered and "setup" in names,
                  "%s %s the package test" % (what, "registers" if registered else "does not register"),
                  done.stderr[-600:] + listed[-600:])
        finally:
            shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    tools = os.path.join(root, "tools")
    test_packages(tools)
    test_build_folders(tools)
    test_web_scripts(tools)
    test_zenola_start(root)
    test_long_double(root)
    test_package_test_registered(root)
    return checks.outcome("ok")


if __name__ == "__main__":
    sys.exit(main())
