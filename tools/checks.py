"""The checks of a test script: each printed as "ok" or "FAIL" with what it checks, and
counted in `failures`, which the script's exit status reports."""

failures = 0


def check(ok, what, detail=None):
    """Prints the check; a failed one with its detail below it, indented. Returns ok."""
    global failures
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures += 1
        if detail:
            print("     " + str(detail).replace("\n", "\n     "))
    return ok


def outcome(passed):
    """Prints the script's verdict (`passed` when no check failed) and returns its exit status."""
    print(passed if failures == 0 else "FAIL: %d check(s)" % failures)
    return 1 if failures else 0
