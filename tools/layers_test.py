#!/usr/bin/env python3
"""Holds every #include of the tree's C and C++ sources to the order of tools/layers.txt.

A source may include a file of its own folder or of a layer below its own; an include that
runs up the order or sideways (to a sibling on the same line) fails, and so does a source in
a folder the order does not place, so that a new folder gets its place before it is used.
Prints each fault as FILE:LINE: what is wrong, and exits 1 when there is any.

    tools/layers_test.py [--root ROOT] [--order FILE]
"""
import argparse
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".h", ".hpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_order(path):
    """The layer number of each folder the order names, lowest 0."""
    layers = {}
    level = 0
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        for folder in line.split():
            folder = folder.strip("/")
            if folder in layers:
                raise SystemExit(f"{path}:{number}: {folder} is placed twice")
            layers[folder] = level
        level += 1
    return layers


def is_source(path):
    """A C or C++ source, or a template CMake writes one from (NAME.cpp.in)."""
    if path.suffix == ".in":
        path = pathlib.Path(path.stem)
    return path.suffix in SOURCE_SUFFIXES


def is_build_folder(folder):
    return (folder / "CMakeCache.txt").exists()


def sources(root):
    """Every C and C++ source of the tree, but those of build folders and npm's packages."""
    pending = [root]
    while pending:
        folder = pending.pop()
        for entry in sorted(folder.iterdir()):
            if entry.is_dir():
                if entry.name.startswith(".") or entry.name == "node_modules" or is_build_folder(entry):
                    continue
                pending.append(entry)
            elif is_source(entry):
                yield entry


def unit_of(relative, layers):
    """The folder of the order that a file belongs to: the longest one that holds it."""
    parts = pathlib.PurePosixPath(relative).parts[:-1]
    for length in range(len(parts), 0, -1):
        folder = "/".join(parts[:length])
        if folder in layers:
            return folder
    return None


def check(root, layers):
    faults = []
    unplaced = set()
    for path in sources(root):
        relative = path.relative_to(root).as_posix()
        own = unit_of(relative, layers)
        if own is None:
            folder = pathlib.PurePosixPath(relative).parent.as_posix()
            if folder not in unplaced:
                unplaced.add(folder)
                faults.append(f"{relative}: {folder}/ holds sources but has no place in the layer order")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            if not (root / included).is_file():
                if (path.parent / included).is_file():
                    continue  # beside the file itself: its own folder
                faults.append(f"{relative}:{number}: \"{included}\" is no file of the tree (write it from the top)")
                continue
            other = unit_of(included, layers)
            if other is None or other == own:
                continue  # an unplaced folder is reported for its own sources
            if layers[other] == layers[own]:
                faults.append(f"{relative}:{number}: {own} includes its sibling {other} (\"{included}\")")
            elif layers[other] > layers[own]:
                faults.append(f"{relative}:{number}: {own} includes {other}, a layer above it (\"{included}\")")
    return faults


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=here.parent)
    parser.add_argument("--order", type=pathlib.Path, default=here / "layers.txt")
    arguments = parser.parse_args()
    root = arguments.root.resolve()
    layers = read_order(arguments.order)
    faults = check(root, layers)
    for fault in faults:
        print(fault)
    count = sum(1 for _ in sources(root))
    print(f"{count} sources in {len(layers)} placed folders: {len(faults)} fault{'' if len(faults) == 1 else 's'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
