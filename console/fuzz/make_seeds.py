#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: the documented examples of each rule.

Run from anywhere; it rewrites console/fuzz/corpus/* but machine_file (make_machine_seeds.cpp
writes those, from the struct itself).
"""
import pathlib
import shutil
import struct

root = pathlib.Path(__file__).resolve().parents[2]


def single(x):
    return struct.pack("<f", x)


def extended(significand, exponent, negative=False):
    """The picture target's extended form: kind 1 (3 when negative), significand, exponent."""
    return bytes([3 if negative else 1]) + struct.pack("<Qh", significand, exponent)


def write(folder, seeds):
    folder = root / folder
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for number, seed in enumerate(seeds):
        (folder / f"seed-{number:03d}").write_bytes(seed)


value_of_seeds = [
    "", "7", "  -3.5", "+.5", "1E2", "1e-2", "12E", "12 INCHES", "ABC", "&H1F", "&HFFFF",
    "1234567890123456789", "123456789012345678", "1 2", "1.5.3", "&O17", "&Q17", "&17", "&B101",
    "1D306", "1E-306", "1E325", "-0", "\t\n 5", "30", "12,5", "&H10", "1E39",
]
write("console/fuzz/corpus/value_of", [s.encode("latin-1") for s in value_of_seeds])

free_format_singles = [
    0, 5, -5, 12.5, 0.5, -0.25, 1.5, 255, 2.1, 0.1, 1 / 3, 99.99, 1234.5678, 0.3, 40678884,
    123456789, 5e15, 0.05, 0.0625, 0.001, 1e16, 1e20, 236.35118, -3.7374794, 0.944383, 179.99995,
    180, 1e-45, 3.4028234e38,
]
# Each seed: the single, then an extended value (significand, binary exponent) of the same.
write("console/fuzz/corpus/free_format",
      [single(x) + struct.pack("<Qh", 0xC000000000000000, 0) for x in free_format_singles])

picture_cases = [
    ("###.##", x) for x in (0, 12.5, 0.5, -1.5, 123.456, -12.345, 999.995, 99.995, 0.125, 1.005, 0.05,
                            0.005, -0.001, 1000, 999.996, -123.45, -99.999, 2.675)
] + [
    ("###.## INCHES", 12.5), ("###.## CUBIC FEET", 1000), ("###.## CUBIC YARD", 3.7),
    ("###.## DEGREES  ", 40), ("###.## MIN  ", 30), ("###.## SEC  ", 59.5), ("LENGTH ###.##", 5),
    ("_!###.##", 1), ("!##", 1), ("+##.##", -5), ("##.##-", 5), ("**$#,###.##", 1234.5),
    ("##.##^^^^", 12345), ("X## Y##", 3), (".##", 0.5),
]
picture_seeds = [bytes([0]) + single(x) + fmt.encode() for fmt, x in picture_cases]
picture_seeds.append(extended(0x8000000000000000, -63) + b"###.##")  # 1 as an extended value
picture_seeds.append(extended(0x8000000000000000, 16000, negative=True) + b"###.##")
write("console/fuzz/corpus/picture_format", picture_seeds)


def editor(row, column, prompt, numbers, keys):
    """Start row and column (from 1), prompt length, numbers or texts, then the keys:
    a str is typed key by key, a (character, scan) pair is one key event."""
    data = bytes([row - 1, column - 1, prompt, 1 if numbers else 0])
    for key in keys:
        if isinstance(key, tuple):
            data += bytes(key)
        else:
            for c in key.encode("latin-1"):
                data += bytes([c, 0])
    return data


enter, backspace, esc, left, f1, up = (13, 28), (8, 14), (27, 1), (0, 75), (0, 59), (0, 72)
line_editor_seeds = [
    editor(5, 1, 8, True, ["30", enter]),
    editor(1, 1, 0, True, ["  12.5 INCHES", enter, "12,5", enter, "ABC", enter, enter, "-7", enter]),
    editor(1, 1, 0, False, ["  NEW YORK  ", enter, "NEW YORK, NY", enter, '"A,B"', enter, enter]),
    editor(3, 1, 4, True, ["123", backspace, "4", enter]),
    editor(3, 1, 4, True, ["999", esc, "5", enter]),
    editor(3, 1, 4, True, [backspace, "7", left, "8", enter]),
    editor(10, 1, 0, False, ["x" * 300, enter]),
    editor(24, 1, 10, False, [enter]),
    editor(24, 70, 9, False, ["ABCDEFGH", backspace, backspace, f1, up, enter]),
    editor(1, 79, 1, False, ["AB", backspace, backspace, backspace, enter]),
]
write("console/fuzz/corpus/line_editor", line_editor_seeds)

key_script_seeds = [
    "1", "3\n4", "{Enter}{Esc}{Backspace}{Tab}", "{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}",
    "{F1}{F2}{F10}", "{Break}", "{#0}{#200}{#255}", "{{}", "{#256}", "{Bad}", "{", "{#}", "{F11}",
    "30\n{Backspace}5\n", "abc{Left}\x7f\xff",
]
write("console/fuzz/corpus/key_script", [s.encode("latin-1") for s in key_script_seeds])
