"""What the field commands' tests share: running a command as a user runs it, and the checks
every field command passes the same way (its refusals, a full output, ./zenola NAME and the
manual page)."""
import os, shutil, subprocess

from checks import check


def run(command, arguments, stdin=None, env=None):
    """Runs the command (a list: the program and any first arguments) with `arguments` and
    returns its status, standard output and standard error as text; `env`, when given, is
    the whole environment it runs in."""
    done = subprocess.run(command + arguments, input=stdin, capture_output=True, timeout=60, env=env)
    return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")


def check_refusals(command, refusals, folder=None):
    """Each (arguments, message) of `refusals` is refused with status 2, nothing on standard
    output and the message as the one line on standard error. FILE in either stands for
    `folder`, where the test keeps its files."""
    for arguments, message in refusals:
        if folder is not None:
            arguments = [a.replace("FILE", folder) for a in arguments]
            message = message.replace("FILE", folder)
        status, out, err = run(command, arguments)
        check(status == 2 and out == "" and err == message + "\n",
              "refused with status 2, nothing on standard output: %s" % " ".join(arguments),
              "status %d, stdout %r, stderr %r; wanted %r" % (status, out[:200], err, message))


def check_full_output(command, runs, prefix):
    """An output that cannot be written is an error, never a quiet end: each of `runs` (lists
    of arguments) on a full output ends with status 1 and says why after `prefix`."""
    for arguments in runs:
        with open("/dev/full", "wb") as full:
            done = subprocess.run(command + arguments, stdout=full, stderr=subprocess.PIPE, timeout=60)
        check(done.returncode == 1 and done.stderr.decode() ==
              prefix + "the output cannot be written: No space left on device\n",
              "%s on a full output: status 1 and the reason" % " ".join(arguments), (done.returncode, done.stderr))


def dispatch_environment(build):
    """The environment of a user running ./zenola with the build folder `build`: none of the
    suite's own settings besides it."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_")}
    env["ZENOLA_BUILD"] = build
    return env


def zenola(root, env, arguments, text=False):
    """Runs ./zenola of the source tree `root` (which may bring the build up to date first)."""
    return subprocess.run([os.path.join(root, "zenola")] + arguments, env=env, capture_output=True, text=text,
                          timeout=600)


def manual_page(root, env):
    """The suite's manual page as man shows it 80 columns wide, or "" where man is missing."""
    if not shutil.which("man"):
        return ""
    return subprocess.run(["man", "-l", os.path.join(root, "launcher", "zenola.1")], capture_output=True, text=True,
                          env=dict(env, MANWIDTH="80")).stdout
