"""The checks of a test script: each printed as "ok" or "FAIL" with what it checks, and
counted, so that the script's exit status reports them: a failed check fails the script, and
so does a script that made no check at all, for it tested nothing."""

failures = 0
made = 0


def check(ok, what, detail=None):
    """Prints the check; a failed one with its detail below it, indented. Returns ok."""
    global failures, made
    made += 1
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures += 1
        if detail:
            print("     " + str(detail).replace("\n", "\n     "))
    return ok


def outcome(passed):
    """Prints the script's verdict (`passed` when checks were made and none failed) and
    returns its exit status."""
    if made == 0:
        print("FAIL: no check was made")
        return 1
    print(passed if failures == 0 else "FAIL: %d check(s)" % failures)
    return 1 if failures else 0
