#!/usr/bin/env python3
"""Reads the JUnit file of a ctest run and names every test that did not run, each with the
one line that says why: a test that cannot run here skips by exit status 77 after printing
"skipped: REASON"; a test the build marks DISABLED does not run either. A skip fails the
run, for a test that did not run checked nothing; with ZENOLA_ALLOW_SKIPS=1 the skips are
still named, and the last line says how many there were.

Usage: skipped_tests.py JUNIT_FILE
Exit status 0 when no test was skipped or skips are allowed, 1 otherwise, 2 when the file
cannot be read (ctest did not get as far as writing it).
"""
import os
import sys
import xml.etree.ElementTree as ElementTree


def reason_of(output):
    """The test's own "skipped: ..." line (GoogleTest's "FILE:LINE: Skipped" and the line
    after it), or its last line when it printed none."""
    lines = [line.strip() for line in (output or "").splitlines() if line.strip()]
    for at in range(len(lines) - 1, -1, -1):
        if lines[at].lower().startswith("skipped:"):
            return lines[at][len("skipped:"):].strip()
        if lines[at].endswith(": Skipped") and at + 1 < len(lines):
            return lines[at + 1]
    return lines[-1] if lines else "(it printed nothing)"


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        cases = ElementTree.parse(sys.argv[1]).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError) as error:
        print("run-tests: no test results to read (%s)" % error, file=sys.stderr)
        return 2
    skipped = [(case.get("name"), reason_of(case.findtext("system-out")))
               for case in cases if case.find("skipped") is not None or case.get("status") == "disabled"]
    allowed = os.environ.get("ZENOLA_ALLOW_SKIPS") == "1"
    if skipped:
        print("\nThese tests did not run, so they checked nothing:")
        for name, reason in skipped:
            print("  %s: %s" % (name, reason))
    if allowed:
        print("%d test(s) skipped (allowed by ZENOLA_ALLOW_SKIPS=1)" % len(skipped))
        return 0
    if skipped:
        print("FAIL: %d test(s) skipped; install what they need, or set ZENOLA_ALLOW_SKIPS=1 "
              "to accept a run without them" % len(skipped))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
