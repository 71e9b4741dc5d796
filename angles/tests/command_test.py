#!/usr/bin/env python3
"""zenola angles run as a user runs it: every refusal with its exit status and its one line
on standard error (and nothing on standard output); the World Magnetic Model 2025's published
test values through the command, and its declination beside GeographicLib's MagneticField;
the spherical earth against the satellite tool's own report rows in the golden transcripts;
golden json and csv; a catalogue file read from a pipe; ./zenola angles from the source tree.

Usage: command_test.py --programs PROGRAMS --root SOURCE_TREE --build BUILD [--update]
With --update the golden json and csv are written from this run instead of compared.
"""
import argparse, datetime, json, math, os, re, shutil, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# A few positions: one of three tables merged (a transponder listed twice, in two tables),
# an underscore in a name, a table indented with spaces, one below Madrid's horizon on
# each side, and a folder among the tables.
TABLES = os.path.join(HERE, "scan-tables")
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402
from field_command_checks import check_full_output, check_refusals, dispatch_environment, manual_page, run, zenola  # noqa: E402,E501

PREFIX = "zenola angles: "
LATITUDE_FORMS = "(-33.8688, 33.8688S, S33.8688, 33d52'07.7\"S or 33:52:07.7S)"
LONGITUDE_FORMS = "(151.2093, 151.2093E, W97, 97d30'W or 97:30:00W)"

# Arguments refused, each with its exit status and the one line on standard error. FILE
# stands for the folder of the test's catalogue files.
REFUSALS = [
    ([], PREFIX + "the site's latitude and longitude are missing (zenola angles LAT LON)"),
    (["40"], PREFIX + "longitude: missing (zenola angles LAT LON)"),
    (["40", "10", "12"], PREFIX + "unexpected argument \"12\" after the latitude and longitude"),
    (["95", "10"], PREFIX + "latitude: \"95\" is beyond 90 degrees"),
    (["-90.01", "10"], PREFIX + "latitude: \"-90.01\" is beyond 90 degrees"),
    (["40", "180.5"], PREFIX + "longitude: \"180.5\" is beyond 180 degrees"),
    (["40", "-181"], PREFIX + "longitude: \"-181\" is beyond 180 degrees"),
    (["40E", "10"], PREFIX + "latitude: \"40E\" has an E/W letter; a latitude is north (N) or south (S)"),
    (["40", "10N"], PREFIX + "longitude: \"10N\" has an N/S letter; it is east (E) or west (W)"),
    (["-40S", "10"], PREFIX + "latitude: \"-40S\" has both a sign and a hemisphere letter; give one of them"),
    (["abc", "10"], PREFIX + "latitude: \"abc\" is not a latitude " + LATITUDE_FORMS + ": \"a\" has no place in it"),
    (["40", "10x"], PREFIX + "longitude: \"10x\" is not a longitude " + LONGITUDE_FORMS + ": \"x\" has no place in it"),
    # Forms GeographicLib reads its own way are refused in the command's words, never in its.
    (["40", "4::5"], PREFIX + "longitude: \"4::5\" is not a longitude " + LONGITUDE_FORMS),
    (["0:0:0:0:7:0", "10"], PREFIX + "latitude: \"0:0:0:0:7:0\" is not a latitude " + LATITUDE_FORMS +
     ": it has more parts than degrees, minutes and seconds"),  # crashed GeographicLib
    (["40", "0\u201c0:7:0"], PREFIX + "longitude: \"0\u201c0:7:0\" is not a longitude " + LONGITUDE_FORMS +
     ": it has more parts than degrees, minutes and seconds"),  # so did this
    (["40", "0\u201c0:7:'"], PREFIX + "longitude: \"0\u201c0:7:'\" is not a longitude " + LONGITUDE_FORMS +
     ": it parts degrees, minutes and seconds both with colons and with marks"),  # and this
    (["40", "10-5"], PREFIX + "longitude: \"10-5\" is not a longitude " + LONGITUDE_FORMS + ": a sign stands inside it"),
    (["40", "7.0E+1"], PREFIX + "longitude: \"7.0E+1\" is not a longitude " + LONGITUDE_FORMS + ": a sign stands inside it"),
    (["40", "1\u20642"], PREFIX + "longitude: \"1\u20642\" is not a longitude " + LONGITUDE_FORMS +
     ": \"\u2064\" has no place in it"),
    (["40", "10\x1b[2J"], PREFIX + "longitude: \"10\\x1b[2J\" is not a longitude " + LONGITUDE_FORMS +
     ": \"\\x1b\" has no place in it"),
    (["40", "1" * 70], PREFIX + "longitude: \"" + "1" * 40 + "...\" is not a longitude " + LONGITUDE_FORMS +
     ": it is longer than any angle"),
    (["40", "10", "--height", "900000"],
     PREFIX + "--height: 900000 m is outside the World Magnetic Model's range, -1000 to 850000 m"),
    (["40", "10", "--height=-1500"],
     PREFIX + "--height: -1500 m is outside the World Magnetic Model's range, -1000 to 850000 m"),
    (["40", "10", "--height", "1500m"], PREFIX + "--height: \"1500m\" is not a number of metres"),
    (["40", "10", "--height"], PREFIX + "--height needs a value"),
    (["40", "10", "--date", "2026-02-30"], PREFIX + "--date: \"2026-02-30\" is not a day written YYYY-MM-DD"),
    (["40", "10", "--date", "26/12/2026"], PREFIX + "--date: \"26/12/2026\" is not a day written YYYY-MM-DD"),
    (["40", "10", "--date", "2030-01-02"],
     PREFIX + "--date: 2030-01-02 is outside the years of the World Magnetic Model 2025, 2025.0 to 2030.0; "
     "give the declination with --declination"),
    (["40", "10", "--date", "2024-12-31"],
     PREFIX + "--date: 2024-12-31 is outside the years of the World Magnetic Model 2025, 2025.0 to 2030.0; "
     "give the declination with --declination"),
    (["40", "10", "--declination", "4N"], PREFIX + "declination: \"4N\" has an N/S letter; it is east (E) or west (W)"),
    (["40", "10", "--declination", "200"], PREFIX + "declination: \"200\" is beyond 180 degrees"),
    (["40", "10", "--format", "xml"], PREFIX + "--format: \"xml\" is not one of csv, json, svg, table"),
    (["40", "10", "--earth", "flat"], PREFIX + "--earth: \"flat\" is not one of sphere, wgs84"),
    (["40", "10", "--band", "x"], PREFIX + "--band: \"x\" is not one of both, c, ku"),
    (["40", "10", "--bogus"], PREFIX + "unknown option --bogus (zenola angles --help lists them)"),
    (["40", "10", "-x"], PREFIX + "unknown option -x (zenola angles --help lists them)"),
    (["40", "10", "--" + "x" * 5000], PREFIX + "unknown option --" + "x" * 38 + "... (zenola angles --help lists them)"),
    (["40", "10", "--satellite", "1E=A\tB"],
     PREFIX + "--satellite: \"1E=A\\x09B\": the name holds a control character (U+0009) at byte 2: \"A\\x09B\""),
    (["40", "10", "--satellite", "1E=\u202eABC"], PREFIX + "--satellite: \"1E=\\u202eABC\": the name holds a "
     "bidirectional control character (U+202E) at byte 1: \"\\u202eABC\""),
    (["40", "10", "--satellite", "19.2N"],
     PREFIX + "--satellite: \"19.2N\": longitude \"19.2N\" has an N/S letter; it is east (E) or west (W)"),
    (["40", "10", "--satellite", "19.2E="], PREFIX + "--satellite: \"19.2E=\": the name is empty"),
    (["40", "10", "--min-elevation", "95"], PREFIX + "--min-elevation: \"95\" is not within -90 to 90 degrees"),
    (["40", "10", "--min-elevation", "ten"], PREFIX + "--min-elevation: \"ten\" is not a number of degrees"),
    (["40", "10", "--sort", "name"], PREFIX + "--sort: \"name\" is not one of azimuth, elevation, longitude"),
    (["40", "10", "--visible=yes"], PREFIX + "--visible takes no value"),
    (["40", "10", "--satellites", "FILE/good.csv", "--band", "c"],
     PREFIX + "--band: chooses from the built-in catalogue, not from a --satellites file"),
    (["40", "10", "--satellites", "FILE/missing.csv"], PREFIX + "FILE/missing.csv: cannot be read: No such file or directory"),
    (["40", "10", "--satellites", "FILE"], PREFIX + "FILE: cannot be read: Is a directory"),
    (["40", "10", "--satellites", "FILE/bad-longitude.csv"],
     PREFIX + "FILE/bad-longitude.csv:3: longitude \"19.2N\" has an N/S letter; it is east (E) or west (W)"),
    (["40", "10", "--satellites", "FILE/bad-fields.csv"], PREFIX + "FILE/bad-fields.csv:4: 3 fields where the header has 2"),
    (["40", "10", "--satellites", "FILE/bad-header.csv"],
     PREFIX + "FILE/bad-header.csv:1: the header must name the columns name,longitude"),
    (["40", "10", "--satellites", "FILE/empty.csv"],
     PREFIX + "FILE/empty.csv:1: the file is empty; its first line must be the header name,longitude"),
    (["40", "10", "--satellites", "FILE/header-only.csv"], PREFIX + "FILE/header-only.csv: no satellite follows the header"),
]

CATALOGUE_FILES = {
    "good.csv": "name,longitude\nASTRA 1KR,19.2E\n\"EUTELSAT, HOT BIRD\",13E\nGALAXY 19,97W\n",
    "bad-longitude.csv": "name,longitude\nHOT BIRD,13E\nASTRA,19.2N\n",
    "bad-fields.csv": "name,longitude\nHOT BIRD,13E\n\nASTRA,19.2E,KU\n",
    "bad-header.csv": "satellite,position\nASTRA,19.2E\n",
    "empty.csv": "",
    "header-only.csv": "name,longitude\n\n  \n",
}

# Hostile catalogues: the lines after a good header and a good first row, and the refusal of
# the third line (LINE stands for "FILE:3: "). A NUL in each place a field's text can hold
# one, every kind of control, bidirectional controls, bytes that are not UTF-8, an endless
# line and an overlong field; each message quotes a short escaped excerpt, never the whole.
LONG = "A" * 5000
HOSTILE_LINES = [
    (b"\0SAT,1E", "a NUL byte at byte 1: \"\\x00SAT,1E\""),
    (b"S\0AT,1E", "a NUL byte at byte 2: \"S\\x00AT,1E\""),
    (b"SAT\0,1E", "a NUL byte at byte 4: \"SAT\\x00,1E\""),
    (b"SAT,\x001E", "a NUL byte at byte 5: \"SAT,\\x001E\""),
    (b"SAT,1\0", "a NUL byte at byte 6: \"SAT,1\\x00\""),       # was read as 1 west
    (b"SAT,1\0E", "a NUL byte at byte 6: \"SAT,1\\x00E\""),     # was read as 0
    (b"SAT,1E\0", "a NUL byte at byte 7: \"SAT,1E\\x00\""),
    (b"\"S\0T\",1E", "a NUL byte at byte 3: \"\"S\\x00T\",1E\""),
    (b"SAT,33 52 \x01", "a control character (U+0001) at byte 11: \"SAT,33 52 \\x01\""),
    (b"S\x1b[2JAT,1E", "a control character (U+001B) at byte 2: \"S\\x1b[2JAT,1E\""),
    (b"SAT\rX,1E", "a control character (U+000D) at byte 4: \"SAT\\x0dX,1E\""),
    (b"SAT\x7f,1E", "a control character (U+007F) at byte 4: \"SAT\\x7f,1E\""),
    (b"SAT\xc2\x9b,1E", "a control character (U+009B) at byte 4: \"SAT\\x9b,1E\""),
    ("\u202eSAT,1E".encode(), "a bidirectional control character (U+202E) at byte 1: \"\\u202eSAT,1E\""),
    ("SAT\u2066X\u2069,1E".encode(), "a bidirectional control character (U+2066) at byte 4: \"SAT\\u2066X\\u2069,1E\""),
    ("SAT\u200f,1E".encode(), "a bidirectional control character (U+200F) at byte 4: \"SAT\\u200f,1E\""),
    ("SAT\u061c,1E".encode(), "a bidirectional control character (U+061C) at byte 4: \"SAT\\u061c,1E\""),
    ("SAT\u2028X,1E".encode(), "a line separator (U+2028) at byte 4: \"SAT\\u2028X,1E\""),
    (b"SAT\xff,1E", "a byte that is not UTF-8 text at byte 4: \"SAT\\xff,1E\""),
    (b"SAT\xc0\xaf,1E", "a byte that is not UTF-8 text at byte 4: \"SAT\\xc0\\xaf,1E\""),  # an overlong /
    (b"SAT\xed\xa0\x80,1E", "a byte that is not UTF-8 text at byte 4: \"SAT\\xed\\xa0\\x80,1E\""),  # a surrogate
    (b"SAT,1E" + b"x" * 20 + b"\0", "a NUL byte at byte 27: \"...xxxxxxxxxxxx\\x00\""),
    (LONG.encode() + b",1E", "the line is longer than 4096 bytes: \"" + "A" * 40 + "...\""),
    (b"SAT,\"" + LONG.encode() + b"\"", "the line is longer than 4096 bytes: \"SAT,\"" + "A" * 35 + "...\""),
    (b"S\tAT,1E", "the name holds a control character (U+0009) at byte 2: \"S\\x09AT\""),
]

# The model's published test values: date, height (m), latitude, longitude, declination.
# The model gives the last two rows for 2027.5; the command takes a day, 2027-07-02 (2027.4986).
WMM_TEST_VALUES = [
    ("2025-01-01", 0, 80, 0, "1.28"),
    ("2025-01-01", 0, -80, 240 - 360, "68.78"),
    ("2027-07-02", 100000, 80, 0, "2.16"),
    ("2027-07-02", 100000, -80, 240 - 360, "67.93"),
]

# Report pages of the satellite tool to compare the spherical earth with.
TOOL_CASES = ["angles-c-band-printer", "angles-ku-band-printer", "angles-both-bands-printer",
              "angles-southern-site", "angles-far-east-site", "angles-below-horizon", "angles-own-meridian",
              "angles-one-unit-above-the-cut", "angles-small-angles", "angles-long-declination"]


def check_catalogue_refusals(angles, work):
    for name, text in CATALOGUE_FILES.items():
        with open(os.path.join(work, name), "w") as f:
            f.write(text)
    check_refusals(angles, REFUSALS, work)


def check_model(angles):
    for date, height, latitude, longitude, published in WMM_TEST_VALUES:
        arguments = [str(latitude), str(longitude), "--height", str(height), "--date", date]
        status, out, err = run(angles, arguments + ["--format", "json"])
        declination = json.loads(out)["declination"] if status == 0 else {}
        check(status == 0 and declination.get("source") == "WMM2025" and
              "%.2f" % declination.get("degrees") == published,
              "WMM2025 at %s, %g m, %g %g gives the published declination %s" % (date, height, latitude,
                                                                                longitude, published),
              "status %d, %r, %s" % (status, declination, err))
        status, out, err = run(angles, arguments)
        check(status == 0 and ("magnetic declination %sE (WMM2025)" % published) in out,
              "the table shows the declination %sE" % published, out[:400] + err)

    magnetic_field = shutil.which("MagneticField")
    if not check(magnetic_field is not None, "GeographicLib's MagneticField is installed (geographiclib-tools)"):
        return
    model_dir = os.path.join(os.path.dirname(angles[0]), "..", "share", "zenola", "magnetic")
    sites = [("2026-12-26", -33.8688, 151.2093, 0), ("2029-06-30", 51.5, -0.12, 1500), ("2025-03-01", 0, -78.5, 2850),
             ("2028-02-29", 69.65, 18.96, 0), ("2026-07-04", -77.85, 166.67, 10)]
    for date, latitude, longitude, height in sites:
        status, out, err = run(angles, [str(latitude), str(longitude), "--height", str(height), "--date", date,
                                        "--format", "json"])
        ours = json.loads(out)["declination"]["degrees"] if status == 0 else math.nan
        theirs = subprocess.run([magnetic_field, "-n", "wmm2025", "-d", model_dir, "-p", "8"],
                                input="%s %r %r %r\n" % (date, latitude, longitude, height),
                                capture_output=True, text=True, env={"PATH": os.environ["PATH"]})
        reference = float(theirs.stdout.split()[0]) if theirs.returncode == 0 and theirs.stdout else math.nan
        check(abs(ours - reference) < 1e-7, "declination at %g %g on %s as MagneticField gives it" % (
            latitude, longitude, date), "ours %r, MagneticField %r %s" % (ours, reference, theirs.stderr))


def tool_rows(case):
    """The tool's report rows of a golden case: {(longitude text, name): (elevation, true, magnetic)}."""
    rows = {}
    with open(os.path.join(case, "expected.screen"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            longitude, name, angles = line[0:14].strip(), line[14:28].strip(), [line[28:42], line[42:56], line[56:]]
            if not re.fullmatch(r"\d+(\.\d+)?", longitude) or not name:
                continue
            if not all(re.fullmatch(r"[ -](\d*\.\d+|\d+)\s*", a) for a in angles):
                continue
            rows[(longitude, " ".join(name.split()))] = [a.strip() for a in angles]
    return rows


def tool_site(case):
    """Latitude, longitude (east positive) and declination as the tool works them out from the
    case's answers: degrees, then minutes / 60 and (seconds + 0.11) / 3600 on the side of the
    degrees' sign (a letter S, or E of a longitude, stands for the minus), the longitude west
    positive."""
    with open(os.path.join(case, "keys")) as f:
        keys = f.read()
    answers = keys[5:].split("\n")[2:9]  # after " 34", the printer and band keys, city and state

    def degrees(text, negative_letter):
        text = text.strip().upper()
        if text and text[-1] in "NSEW":
            return -float(text[:-1]) if text[-1] == negative_letter else float(text[:-1])
        if text and text[0] in "NSEW":
            return -float(text[1:]) if text[0] == negative_letter else float(text[1:])
        return float(text)

    def combined(d, m, s):
        size = abs(d) + float(m) / 60 + (float(s) + 0.11) / 3600
        return -size if math.copysign(1, d) < 0 else size

    latitude = combined(degrees(answers[0], "S"), answers[1], answers[2])
    longitude_west = combined(degrees(answers[3], "E"), answers[4], answers[5])
    return latitude, -longitude_west, degrees(answers[6], "W")


def within_cut(value, text):
    """Whether the tool would show `value` as `text`: its digits cut, not rounded, after the sign
    place and six more characters (a unit of the last digit, and the tool's single precision)."""
    shown = float(text)
    unit = 10.0 ** -len(text.split(".")[1]) if "." in text else 1.0
    size = abs(value)
    return math.copysign(1, value) == math.copysign(1, shown or value) and \
        abs(shown) - 1e-4 <= size < abs(shown) + unit + 1e-4


def check_sphere(angles, root):
    for name in TOOL_CASES:
        case = os.path.join(root, "satellite", "e2e", name)
        rows = tool_rows(case)
        latitude, longitude, declination = tool_site(case)
        status, out, err = run(angles, [repr(latitude), repr(longitude), "--earth", "sphere", "--declination",
                                        repr(declination), "--band", "both", "--format", "json"])
        ours = {}
        for satellite in (json.loads(out)["satellites"] if status == 0 else []):
            ours[("%g" % -satellite["longitude"], satellite["name"])] = satellite
        wrong = []
        for key, (elevation, azimuth, magnetic) in rows.items():
            mine = ours.get(key)
            if mine is None or not (within_cut(mine["elevation"], elevation) and within_cut(mine["azimuth"], azimuth)
                                    and within_cut(mine["magnetic_azimuth"], magnetic)):
                wrong.append((key, (elevation, azimuth, magnetic), mine and (
                    mine["elevation"], mine["azimuth"], mine["magnetic_azimuth"])))
        check(status == 0 and len(rows) >= 6 and not wrong,
              "--earth sphere shows the tool's %d report rows of %s" % (len(rows), name), (err, wrong[:5]))


GOLDEN = [  # file, arguments
    ("sydney.json", ["33d52'07.7\"S", "151.2093E", "--height", "58", "--date", "2026-12-26", "--format", "json",
                     "--scan-tables", TABLES, "--satellite", "156E=OPTUS D3", "--satellite", "-170=ACROSS THE \"DATE\" LINE"]),
    ("ohio.csv", ["40:30:15N", "90W", "--date", "2027-07-02", "--band", "ku", "--format", "csv",
                  "--satellite", "19.2E=ASTRA, 1KR"]),
    ("sphere.json", ["45", "-60", "--earth", "sphere", "--declination", "-15.5", "--date", "1989-03-07",
                     "--band", "c", "--format", "json"]),
]


def check_golden(angles, update):
    for name, arguments in GOLDEN:
        path = os.path.join(HERE, name)
        status, out, err = run(angles, arguments)
        if update:
            with open(path, "w") as f:
                f.write(out)
            print("written", path)
            continue
        with open(path) as f:
            golden = f.read()
        check(status == 0 and err == "" and out == golden, "the output of %s is the golden %s" % (
            " ".join(arguments), name), err or [(a, b) for a, b in zip(out.splitlines(), golden.splitlines()) if a != b][:3])
    status, out, err = run(angles, GOLDEN[0][1])
    try:
        document = json.loads(out)
        ok = list(document) == ["site", "date", "earth", "declination", "skew_convention", "satellites"] and \
            [list(s) for s in document["satellites"]][0] == ["name", "longitude", "elevation", "azimuth",
                                                            "magnetic_azimuth", "skew", "visible", "transponders",
                                                            "polarisations"]
    except ValueError as error:
        ok, document = False, error
    check(ok, "the json has the documented fields, in order", document)


def check_model_place(angles, work):
    """The model is read beside the program only: a copy of it elsewhere finds none, even with
    GeographicLib's own settings pointing at the model's folder."""
    lone = os.path.join(work, "lone")
    os.makedirs(lone)
    shutil.copy(angles[0], lone)
    model_dir = os.path.join(os.path.dirname(angles[0]), "..", "share", "zenola", "magnetic")
    done = subprocess.run([os.path.join(lone, "zenola-angles"), "40", "10"], capture_output=True, timeout=60,
                          env=dict(os.environ, GEOGRAPHICLIB_MAGNETIC_PATH=model_dir, GEOGRAPHICLIB_DATA=model_dir))
    check(done.returncode == 1 and done.stdout == b"" and
          done.stderr.decode() == "zenola angles: the World Magnetic Model's files are not installed\n",
          "a program without its model says so, status 1, whatever the environment names",
          (done.returncode, done.stdout[:100], done.stderr))


def check_default_day(angles):
    """Without --date the day is today's in UTC (or the next, when the run spans midnight)."""
    before = datetime.datetime.now(datetime.timezone.utc).date()
    status, out, err = run(angles, ["40", "10", "--format", "json", "--band", "ku"])
    after = datetime.datetime.now(datetime.timezone.utc).date()
    day = json.loads(out)["date"] if status == 0 else None
    check(day in (before.isoformat(), after.isoformat()), "the day is today's in UTC by default", (day, before, err))


def check_catalogue_streams(angles, work):
    good = os.path.join(work, "good.csv")
    status, out, err = run(angles, ["40", "10", "--satellites", good, "--satellite", "0=LAST", "--format", "csv",
                                    "--declination", "0"])
    names = [line.split(",")[0] for line in out.splitlines()[1:]]
    check(status == 0 and names == ["ASTRA 1KR", "\"EUTELSAT", "GALAXY 19", "LAST"],
          "a catalogue file's satellites come in file order, the added ones after them", out + err)
    with open(good, "rb") as f:
        status, piped, err = run(angles, ["40", "10", "--satellites", "/dev/stdin", "--satellite", "0=LAST",
                                          "--format", "csv", "--declination", "0"], stdin=f.read())
    check(status == 0 and piped == out, "a catalogue read from a pipe gives the same lines", piped + err)
    status, out, err = run(angles, ["40", "10", "--satellites", "/dev/stdin"], stdin=b"name,longitude\nA,1E\nB,1N\n")
    check(status == 2 and out == "" and err == PREFIX + "/dev/stdin:3: longitude \"1N\" has an N/S letter; it is east (E) or west (W)\n",
          "a bad line in a piped catalogue prints nothing", (status, out, err))


def check_choosing_rows(angles):
    """--visible, --min-elevation and --sort choose and order the rows of the whole listing,
    each checked against the unfiltered csv of the same run."""
    site = ["40", "-30", "--declination", "0", "--band", "both", "--format", "csv"]
    status, out, err = run(angles, site)
    rows = [line.split(",") for line in out.splitlines()[1:]] if status == 0 else []
    check(len(rows) == 25 and any(r[6] == "false" for r in rows), "the whole listing has rows below the horizon", out + err)
    elevation = lambda r: float(r[2])
    cases = [
        (["--visible"], [r for r in rows if elevation(r) > 0]),
        (["--min-elevation", "10"], [r for r in rows if elevation(r) >= 10]),
        (["--min-elevation", "-10", "--visible"], [r for r in rows if elevation(r) > 0]),
        (["--sort", "elevation"], sorted(rows, key=lambda r: -elevation(r))),
        (["--sort", "azimuth", "--visible"], sorted([r for r in rows if elevation(r) > 0], key=lambda r: float(r[3]))),
        (["--sort", "longitude"], sorted(rows, key=lambda r: float(r[1]))),
    ]
    for extra, wanted in cases:
        status, out, err = run(angles, site + extra)
        got = [line.split(",") for line in out.splitlines()[1:]]
        check(status == 0 and got == wanted and 0 < len(wanted), " ".join(extra) + " lists the rows it chooses, in order",
              [r[0] for r in got][:6] + [err])


# The fixture's positions as the tables give them: name, longitude, transponders, polarisations.
FIXTURE_POSITIONS = [
    ("Galaxy 19", -97, 2, ["R"]),
    ("Hispasat 30.0W", -30, 1, ["V"]),
    ("Eutelsat 5", -5, 2, ["V", "L"]),
    ("Astra 1KR/1L", 19.2, 4, ["H", "V"]),
    ("Optus D1", 160, 1, ["H"]),
]

MADRID = ["40.4168N", "3.7038W", "--declination", "0"]

# A good table beside each bad one, so that the bad one alone is refused; the name, the
# bytes, and the line of the message after "FOLDER/NAME".
BAD_TABLES = [
    ("Broken-13.0E", b"[CHANNEL]\n\tFREQUENCY = 11362000\n\tPOLARIZATION = VERTICAL\n\n[CHANNEL]\n\tPOLARIZATION = VERTICAL\n",
     ":5: the entry [CHANNEL] has no FREQUENCY"),
    ("Broken-13.0E", b"[CHANNEL]\n\tFREQUENCY = 11362000\n\tPOLARIZATION = DIAGONAL\n",
     ":3: POLARIZATION must be HORIZONTAL, VERTICAL, LEFT or RIGHT, not \"DIAGONAL\""),
    ("Broken-13.0E", b"[CHANNEL]\n\tFREQUENCY = 11.362 GHz\n\tPOLARIZATION = VERTICAL\n",
     ":2: FREQUENCY must be a whole number of kHz, not \"11.362 GHz\""),
    ("Broken-13.0E", b"[CHANNEL]\n\tFREQUENCY = 11362000\n\tFREQUENCY = 11362000\n\tPOLARIZATION = VERTICAL\n",
     ":3: FREQUENCY twice in the entry [CHANNEL]"),
    ("Broken-13.0E", b"FREQUENCY = 11362000\n[CHANNEL]\n", ":1: KEY = VALUE before any [section]"),
    ("Broken-13.0E", b"[CHANNEL]\n\tFREQUENCY 11362000\n", ":2: not a [section], a KEY = VALUE line or a # comment"),
    ("Broken-13.0E", b"# nothing but a comment\n", ":1: no [section] entries: not a DVB-S scan table"),
    ("Broken-13.0E", b"[CHA\x00NNEL]\n", ":1: a NUL byte at byte 5: \"[CHA\\x00NNEL]\""),
    ("Broken-13.0E", b"[CHANNEL]\n# \x1b[2J\n", ":2: a control character (U+001B) at byte 3: \"# \\x1b[2J\""),
    ("Broken-13.0E", b"[Sky \xe2\x80\xae]\n", ":1: a bidirectional control character (U+202E) at byte 6: "
     "\"[Sky \\u202e]\""),
    ("Broken-13.0E", b"[Sky \xc0\xaf]\n", ":1: a byte that is not UTF-8 text at byte 6: \"[Sky \\xc0\\xaf]\""),
    ("Broken-13.0E", b"[CHANNEL]\n#" + b"x" * 5000 + b"\n",
     ":2: the line is longer than 4096 bytes: \"#" + "x" * 39 + "...\""),
    ("Broken-13.0E", b"[CHANNEL]\n#" + b"x" * 20000, ":2: the line is longer than 4096 bytes: \"#" + "x" * 39 + "...\""),
    ("Broken-13.0E", b"[CHANNEL]\n\tFREQUENCY = " + b"9" * 60 + b"\n",
     ":2: FREQUENCY must be a whole number of kHz, not \"" + "9" * 40 + "...\""),
    # A long section's name is cut after 40 characters, never inside one (a U+00DC here).
    ("Broken-13.0E", b"[" + b"x" * 38 + "\u00dc".encode() + b"y" * 20 + b"]\n\tPOLARIZATION = LEFT\n",
     ":1: the entry [" + "x" * 38 + "\u00dc... has no FREQUENCY"),
    ("Hotbird", b"[CHANNEL]\n", ": not a scan table's name: it must end in its orbital position, as Astra-19.2E or "
                                  "Eutelsat5_5.0W do"),
]


def check_scan_tables(angles, work):
    """Today's sky from a folder of scan tables: one row per position in orbital order, each
    with its merged name, transponders and polarisations; what --visible, --min-elevation and
    --sort keep; every broken table refused by name and line, nothing printed."""
    status, out, err = run(angles, MADRID + ["--scan-tables", TABLES, "--format", "json"])
    rows = json.loads(out)["satellites"] if status == 0 else []
    got = [(r["name"], r["longitude"], r["transponders"], r["polarisations"]) for r in rows]
    check(got == FIXTURE_POSITIONS, "the tables give one row per position, west to east, merged", (got, err))
    elevations = {r["name"]: r["elevation"] for r in rows}

    status, out, err = run(angles, MADRID + ["--scan-tables", TABLES, "--format", "csv"])
    lines = out.splitlines()
    check(status == 0 and lines[0].endswith(",visible,transponders,polarisations") and
          lines[3].endswith(",true,2,V/L") and lines[1].endswith(",false,2,R"),
          "the csv gives transponders and polarisations joined by /", out + err)
    status, out, err = run(angles, MADRID + ["--scan-tables", TABLES])
    check(status == 0 and re.search(r"Satellites: the DVB-S scan tables in\s+\"[^\"]*\"\S*\s+\(7\s+files,\s+5\s+orbital\s+positions\)", out)
          and re.search(r"^Astra 1KR/1L +19\.2E .* 4  H/V$", out, re.M), "the table names the tables and gives the columns",
          out + err)

    by_elevation = sorted(elevations, key=lambda name: -elevations[name])
    for extra, wanted in [
            (["--visible"], [p[0] for p in FIXTURE_POSITIONS if elevations[p[0]] > 0]),
            (["--min-elevation", "40"], [p[0] for p in FIXTURE_POSITIONS if elevations[p[0]] >= 40]),
            (["--sort", "elevation"], by_elevation),
            (["--sort", "longitude", "--visible"], ["Hispasat 30.0W", "Eutelsat 5", "Astra 1KR/1L"])]:
        status, out, err = run(angles, MADRID + ["--scan-tables", TABLES, "--format", "json"] + extra)
        names = [r["name"] for r in json.loads(out)["satellites"]] if status == 0 else err
        check(names == wanted and len(wanted) >= 1, "the tables' rows with " + " ".join(extra), (names, wanted))

    broken = os.path.join(HERE, "broken-tables")
    status, out, err = run(angles, MADRID + ["--scan-tables", broken])
    check(status == 2 and out == "" and err == PREFIX + os.path.join(broken, "Hotbird-13.0E") +
          ":6: the entry [CHANNEL] has no FREQUENCY\n", "the broken fixture table is refused by name and line", err)
    for number, (name, data, message) in enumerate(BAD_TABLES):
        folder = os.path.join(work, "tables-%d" % number)
        os.makedirs(folder)
        shutil.copy(os.path.join(TABLES, "Astra-19.2E"), folder)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        status, out, err = run(angles, MADRID + ["--scan-tables", folder])
        wanted = PREFIX + os.path.join(folder, name) + message + "\n"
        check(status == 2 and out == "" and err == wanted, "a broken table is refused: " + message, (status, err, wanted))
    empty = os.path.join(work, "no-tables")
    os.makedirs(os.path.join(empty, "dvb-t"))
    for folder, message in [(empty, empty + " holds no scan tables"),
                            (os.path.join(work, "missing"), os.path.join(work, "missing") +
                             ": cannot be read: No such file or directory")]:
        status, out, err = run(angles, MADRID + ["--scan-tables", folder])
        check(status == 2 and out == "" and err == PREFIX + "--scan-tables: " + message + "\n",
              "--scan-tables refuses a folder without tables", (status, err))
    status, out, err = run(angles, MADRID + ["--scan-tables", TABLES, "--band", "c"])
    check(status == 2 and out == "" and "one catalogue at a time" in err, "--scan-tables with --band is refused", err)


def check_system_tables(angles):
    """The default catalogue is today's: the system's tables, merged per position."""
    if not os.path.isdir("/usr/share/dvb/dvb-s"):
        check(False, "dtv-scan-tables is installed (the run group of tools/debian-packages has it)", "")
        return
    status, out, err = run(angles, MADRID + ["--visible", "--format", "json"])
    rows = json.loads(out)["satellites"] if status == 0 else []
    names = {r["name"]: r for r in rows}
    check(status == 0 and all(r["elevation"] > 0 and r["transponders"] >= 1 for r in rows) and
          any(r["longitude"] == 19.2 and r["name"].startswith("Astra") for r in rows) and
          any(r["longitude"] == 13 and r["name"].startswith("Hotbird") for r in rows) and
          len({r["longitude"] for r in rows}) == len(rows),
          "over Madrid the default rows are today's satellites above the horizon, one per position",
          (err, sorted(names)[:10]))


def check_offsets(angles, work):
    """A catalogue's polarisation_offset turns the skew by its sign, folded into -90..90; the
    geometric skew stays beside it; an empty cell is no offset."""
    offsets = [("+5", 5), ("-12.5", -12.5), ("80", 80), ("-90", -90), ("", None)]
    path = os.path.join(work, "offsets.csv")
    with open(path, "w") as f:
        f.write("name,longitude,polarisation_offset\n")
        for i, (text, _) in enumerate(offsets):
            f.write("SAT %d,%s,%s\n" % (i, "28.2E" if i % 2 else "30W", text))
    status, out, err = run(angles, MADRID + ["--satellites", path, "--format", "json"])
    rows = json.loads(out)["satellites"] if status == 0 else []
    wrong = []
    for row, (_, offset) in zip(rows, offsets):
        expected = row["skew_geometric"] + (offset or 0)
        expected = (expected + 90) % 180 - 90
        if expected == -90:
            expected = 90
        if row["polarisation_offset"] != offset or abs(row["skew"] - expected) > 1e-9 or not -90 < row["skew"] <= 90:
            wrong.append(row)
    check(status == 0 and len(rows) == len(offsets) and not wrong, "offsets are added to the geometric skew, folded",
          (err, wrong))
    status, geometric, err = run(angles, MADRID + ["--satellite", "30W", "--satellite", "28.2E", "--band", "ku",
                                                   "--format", "json"])
    skews = [r["skew"] for r in json.loads(geometric)["satellites"][-2:]] if status == 0 else []
    check(skews == [rows[0]["skew_geometric"], rows[1]["skew_geometric"]] if rows else False,
          "the geometric skew is the skew without an offset", (skews, err))
    status, out, err = run(angles, MADRID + ["--satellites", path])
    check(status == 0 and "Polarisation offsets applied" in out, "the table says offsets were applied", out[:600])
    status, out, err = run(angles, MADRID + ["--satellites", path, "--format", "csv"])
    check(status == 0 and out.splitlines()[0].endswith(",skew_geometric,polarisation_offset") and
          out.splitlines()[5].endswith(","), "the csv gives the geometric skew and the offset last", out)
    with open(path, "w") as f:
        f.write("name,longitude,polarisation_offset\nSAT,19.2E,95\n")
    status, out, err = run(angles, MADRID + ["--satellites", path])
    check(status == 2 and out == "" and err == PREFIX + path + ":2: polarisation_offset \"95\" is beyond 90 degrees\n",
          "an offset beyond 90 degrees is refused", err)


def check_hostile_catalogues(angles, work):
    """Each hostile line refused with its line and a short excerpt, from a file and from a
    pipe alike, and nothing printed; an endless line and /dev/zero stopped at the limit."""
    head = b"name,longitude\nGOOD,1E\n"
    path = os.path.join(work, "hostile.csv")
    for line, message in HOSTILE_LINES:
        with open(path, "wb") as f:
            f.write(head + line + b"\n")
        for source, stdin in ((path, None), ("/dev/stdin", head + line + b"\n")):
            status, out, err = run(angles, ["40", "10", "--satellites", source, "--format", "csv"], stdin=stdin)
            wanted = PREFIX + source + ":3: " + message + "\n"
            check(status == 2 and out == "" and err == wanted, "refused, nothing printed: %r from %s" % (line[:40], source),
                  "status %d, stdout %r, stderr %r; wanted %r" % (status, out[:100], err[:300], wanted))
    endless = os.path.join(work, "endless.csv")
    with open(endless, "wb") as f:
        f.write(b"name,longitude\n")
        f.write(b"A" * 10_000_000)  # no line end at all
    for source, message in ((endless, ":2: the line is longer than 4096 bytes: \"" + "A" * 40 + "...\""),
                            ("/dev/zero", ":1: a NUL byte at byte 1: \"" + "\\x00" * 40 + "...\"")):
        status, out, err = run(angles, ["40", "10", "--satellites", source])
        check(status == 2 and out == "" and err == PREFIX + source + message + "\n",
              "%s refused at the limit with a short message" % os.path.basename(source), (status, err[:300]))
    # An endless line from a pipe (no NUL in it) is refused at the limit, not held: the
    # address space is capped well below what holding it would take. AddressSanitizer
    # reserves terabytes of address space for its shadow memory at start, so a sanitizer
    # build cannot run under any such cap: there the line is a finite 64 MB instead, and
    # the refusal and its message are what is checked (the default build holds the cap).
    with open(angles[0], "rb") as program:
        sanitized = b"__asan_init" in program.read()
    feed = "yes A | tr -d '\\n' | head -c 64000000" if sanitized else "ulimit -v 400000; yes A | tr -d '\\n'"
    done = subprocess.run(["sh", "-c", feed + " | exec \"$@\"", "sh"] + angles +
                          ["40", "10", "--satellites", "/dev/stdin"], capture_output=True, timeout=60)
    check(done.returncode == 2 and done.stdout == b"" and done.stderr.decode() == PREFIX + "/dev/stdin:1: the line is "
          "longer than 4096 bytes: \"" + "A" * 40 + "...\"\n", "an endless piped line refused at the limit",
          (done.returncode, done.stderr[:300]))
    # A FIFO is read once, kept in a temporary file, and read again from there.
    fifo = os.path.join(work, "catalogue.fifo")
    os.mkfifo(fifo)
    arguments = ["40", "10", "--satellites", fifo, "--format", "json", "--declination", "0"]
    command = subprocess.Popen(angles + arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    with open(fifo, "wb") as f:
        f.write(CATALOGUE_FILES["good.csv"].encode())
    out, err = command.communicate(timeout=60)
    direct = run(angles, arguments[:3] + [os.path.join(work, "good.csv")] + arguments[4:])
    check(command.returncode == 0 and out.decode() == direct[1] and json.loads(out)["satellites"][2]["name"] == "GALAXY 19",
          "a catalogue from a FIFO gives what the file gives", err)
    # Where the copy cannot be made, the run fails as the machine's fault (1), saying where.
    status, out, err = run(angles, ["40", "10", "--satellites", "/dev/stdin"], b"name,longitude\nA,1E\n",
                           env=dict(os.environ, TMPDIR=os.path.join(work, "no-such-folder")))
    check(status == 1 and out == "" and err == PREFIX + "/dev/stdin: cannot be kept for its second reading in " +
          os.path.join(work, "no-such-folder") + ": No such file or directory\n",
          "a piped catalogue without room for its copy: status 1 and why", (status, out, err))


# Names as a csv cell must carry them, and as Python's csv module reads them back: a
# formula's first character behind a ' (the number columns never), quotes doubled in a
# quoted cell.
CSV_CELLS = [
    ("=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"),
    ("+1", "'+1"),
    ("-2+3", "'-2+3"),
    ("@SUM(A1)", "'@SUM(A1)"),
    ("SAY \"HI\"", "SAY \"HI\""),
    ("A, B", "A, B"),
    ("A=B", "A=B"),
    ("ASTRA 1KR", "ASTRA 1KR"),
]


def check_csv_cells(angles):
    import csv, io
    arguments = ["40", "10", "--declination", "0", "--format", "csv", "--satellite", "-97"]
    for name, _ in CSV_CELLS:
        arguments += ["--satellite", "-61.5=" + name]
    status, out, err = run(angles, arguments + ["--band", "ku"])
    rows = list(csv.reader(io.StringIO(out)))[7:] if status == 0 else []
    check([row[0] for row in rows] == ["97W"] + [cell for _, cell in CSV_CELLS],
          "csv cells: formulas made text, quotes doubled", ([row[:1] for row in rows], err))
    check(all(row[1] in ("-97", "-61.5") for row in rows), "csv number cells stay numbers, minus and all",
          [row[1] for row in rows])
    # The same names pass through json as they are, a backslash among them.
    status, out, err = run(angles, ["40", "10", "--declination", "0", "--format", "json", "--band", "ku", "--satellite",
                                    "1E=BACK\\SLASH \\\" END"] + [a for name, _ in CSV_CELLS
                                                                   for a in ("--satellite", "2E=" + name)])
    try:
        names = [s["name"] for s in json.loads(out)["satellites"][6:]] if status == 0 else err
    except ValueError as error:
        names = "not json: %s" % error
    check(names == ["BACK\\SLASH \\\" END"] + [name for name, _ in CSV_CELLS], "json names unchanged, \\ and \" escaped",
          names)


def check_long_sorted_listing(angles, work):
    """A listing longer than the rows sorted in memory at once is sorted in pieces on disk:
    the same order as a stable sort of the unsorted rows; no room for the pieces is status 1,
    nothing printed."""
    path = os.path.join(work, "long.csv")
    with open(path, "w") as f:
        f.write("name,longitude\n")
        for i in range(40000):
            f.write("SAT %d,%.3f\n" % (i, -180 + (i * 7919 % 36000) / 100))  # ties at each longitude
    base = ["40", "10", "--declination", "0", "--satellites", path, "--format", "csv"]
    status, out, err = run(angles, base)
    rows = out.splitlines()[1:]
    wanted = sorted(rows, key=lambda line: float(line.split(",")[3]))
    status, out, err = run(angles, base + ["--sort", "azimuth"])
    check(status == 0 and out.splitlines()[1:] == wanted and len(wanted) == 40000,
          "40,000 rows sorted by azimuth through pieces on disk, ties in catalogue order", err)
    status, out, err = run(angles, base + ["--sort", "elevation"], env=dict(os.environ, TMPDIR=os.path.join(work, "none")))
    check(status == 1 and out == "" and err == PREFIX + "the listing cannot be sorted in " + os.path.join(work, "none") +
          ": No such file or directory\n", "no room to sort: status 1 and why, nothing printed", (status, err))


def check_crowded_chart(angles, work):
    """A sky chart of more satellites than it labels: the first 240 above the horizon get a
    label, the rest are counted in marks per degree of azimuth, and the chart says how many."""
    path = os.path.join(work, "crowded.csv")
    with open(path, "w") as f:
        f.write("name,longitude\n")
        for i in range(1000):
            f.write("SAT %d,%.3f\n" % (i, -60 + i * 0.1))  # 100 degrees of the arc, all above the horizon from 40N 10W
    status, out, err = run(angles, ["40", "-10", "--declination", "0", "--satellites", path, "--format", "svg"])
    labels = re.findall(r'<tspan class="name">([^<]*)</tspan>', out)
    counted = sum(int(n) for n in re.findall(r"<title>(\d+) satellites? not labelled near", out))
    check(status == 0 and len(labels) == 240 and labels[0] == "SAT 0" and counted == 760 and
          "760 more are marked by degree of azimuth" in out,
          "a crowded chart labels 240 and counts the other 760", (status, len(labels), counted, err))


def check_negative_positions(angles):
    """A minus before a digit or a point is a position, not an option: -.5 is -0.5."""
    base = ["--declination", "0", "--format", "csv", "--band", "ku"]
    _, wanted, _ = run(angles, ["-0.5", "-0.25"] + base)
    for arguments in (["-.5", "-.25"], ["-0.5", "-.25"], ["-.5", "-0.25"]):
        status, out, err = run(angles, arguments + base)
        check(status == 0 and out == wanted and wanted != "", "%s reads as -0.5 -0.25" % " ".join(arguments), err)


def check_dispatch(root, build):
    env = dispatch_environment(build)
    arguments = ["40", "-90", "--date", "2026-06-01", "--format", "csv"]
    direct = run([os.path.join(build, "programs", "zenola-angles")], arguments)
    done = zenola(root, env, ["angles"] + arguments)
    check(done.returncode == 0 and done.stdout.decode() == direct[1],
          "./zenola angles runs the command with its arguments", done.stderr.decode()[-500:])
    done = zenola(root, env, ["angles", "95", "0"])
    check(done.returncode == 2 and done.stdout == b"" and
          done.stderr.decode().endswith(PREFIX + "latitude: \"95\" is beyond 90 degrees\n"),
          "./zenola angles hands on the command's refusal and status", done.stderr.decode()[-300:])
    done = zenola(root, env, ["angles", "--help"], text=True)
    status, out, err = done.returncode, done.stdout, done.stderr
    check(status == 0 and out.startswith("usage: zenola angles LAT LON") and "clockwise for a person behind the dish" in out
          and max(len(line) for line in out.splitlines()) <= 80,
          "zenola angles --help: the usage, the skew's convention, within 80 columns", err)
    page = manual_page(root, env)
    options = sorted(set(re.findall(r"--[a-z]+", out)))
    missing = [option for option in options if option not in page]
    check(page != "" and len(options) >= 9 and not missing, "the manual page tells of every option of zenola angles --help",
          missing)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--update", action="store_true")
    options = parser.parse_args()
    angles = [os.path.join(options.programs, "zenola-angles")]
    if options.update:
        check_golden(angles, True)
        return 0
    work = tempfile.mkdtemp(prefix="zenola-angles-")
    try:
        check_catalogue_refusals(angles, work)
        check_model(angles)
        check_sphere(angles, options.root)
        check_golden(angles, False)
        check_default_day(angles)
        check_full_output(angles, (["40", "10", "--declination", "0"], ["--help"]), PREFIX)
        check_model_place(angles, work)
        check_catalogue_streams(angles, work)
        check_choosing_rows(angles)
        check_scan_tables(angles, work)
        check_system_tables(angles)
        check_offsets(angles, work)
        check_hostile_catalogues(angles, work)
        check_csv_cells(angles)
        check_negative_positions(angles)
        check_long_sorted_listing(angles, work)
        check_crowded_chart(angles, work)
        check_dispatch(options.root, options.build)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return checks.outcome("all passed")


if __name__ == "__main__":
    sys.exit(main())
