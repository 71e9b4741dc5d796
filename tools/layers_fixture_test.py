#!/usr/bin/env python3
"""The layer check (tools/layers_test.py) on small trees made for each case: it passes a tree
whose includes all run down, and names the file, line and reason of each that does not."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parent / "layers_test.py"
ORDER = """\
# lowest first
low
mid/a mid/b
high
"""
# A tree that keeps the order: down a layer, down two, within a folder, beside the file.
SOUND = {
    "low/base.h": "",
    "mid/a/a.h": '#include "low/base.h"\n',
    "mid/a/a.cpp": '#include "mid/a/a.h"\n#include "low/base.h"\n#include "a.h"\n#include <vector>\n',
    "mid/b/b.cpp": '#include "low/base.h"\n',
    "high/top.cpp": '#include "mid/a/a.h"\n#include "mid/b/b.cpp"\n#include "low/base.h"\n',
    "high/deeper/part.cpp": '#include "high/top.cpp"\n',
    "notes/readme.txt": '#include "high/top.cpp"\n',  # no source: not checked
}

CASES = [
    # (what, files added to the sound tree, what the report must say)
    ("an include up a layer", {"low/base.h": '// x\n  #  include "mid/a/a.h"\n'},
     'low/base.h:2: low includes mid/a, a layer above it ("mid/a/a.h")'),
    ("an include up two layers", {"mid/b/b.cpp": '#include "high/top.cpp"\n'},
     'mid/b/b.cpp:1: mid/b includes high, a layer above it ("high/top.cpp")'),
    ("an include of a sibling", {"mid/a/a.cpp": '#include "mid/b/b.cpp"\n'},
     'mid/a/a.cpp:1: mid/a includes its sibling mid/b ("mid/b/b.cpp")'),
    ("a folder the order does not place", {"extra/tool.cpp": '#include "low/base.h"\n'},
     "extra/tool.cpp: extra/ holds sources but has no place in the layer order"),
    ("a subfolder of a folder whose parts are placed", {"mid/c/new.h": ""},
     "mid/c/new.h: mid/c/ holds sources but has no place in the layer order"),
    ("an include up from a source template", {"low/version.cpp.in": '#include "high/top.cpp"\n'},
     'low/version.cpp.in:1: low includes high, a layer above it ("high/top.cpp")'),
    ("an include of no file", {"high/top.cpp": '#include "low/missing.h"\n'},
     'high/top.cpp:1: "low/missing.h" is no file of the tree (write it from the top)'),
]


def run(files):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        # A build folder inside the tree holds generated sources of its own: never checked.
        (root / "build/CMakeFiles").mkdir(parents=True)
        (root / "build/CMakeCache.txt").write_text("")
        (root / "build/CMakeFiles/id.cpp").write_text('#include "high/top.cpp"\n')
        (root / "order.txt").write_text(ORDER)
        done = subprocess.run([sys.executable, CHECK, "--root", root, "--order", root / "order.txt"],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failures = 0
    status, output = run(SOUND)
    if status != 0 or "0 faults" not in output:
        print(f"FAIL: the sound tree: status {status}\n{output}")
        failures += 1
    for what, change, expected in CASES:
        status, output = run({**SOUND, **change})
        lines = output.splitlines()
        if status != 1 or expected not in lines or not lines[-1].endswith(" 1 fault"):
            print(f"FAIL: {what}: status {status}, expected the line\n  {expected}\ngot:\n{output}")
            failures += 1
    print(f"{len(CASES) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
