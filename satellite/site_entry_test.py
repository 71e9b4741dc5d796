#!/usr/bin/env python3
"""Scripted sessions of the real ORBENTA.EXE over what a typed answer may be:

- the site screen of the look-angle calculator: every hemisphere letter form, every kind of
  refused answer and the signs of southern and eastern sites, each session's angles checked
  against look vectors computed here, apart from the program, within 0.02 degree; a refused
  answer sounds the refusal tone and the same question comes again on the next row;
- a typed 1E39 (or -1E39) at each numeric question of the focal-length, square-pad and
  pier-mount calculators: refused like any entry below the limit, and the result page is the
  one the same answers give without it;
- a result too large (Error 6) ends ORBENTA.EXE with exit status 4 when it runs alone, while
  the launcher that ran it carries on to its menu and ends with 0.

Usage: site_entry_test.py --programs BUILD/programs
"""
import argparse, math, os, shutil, subprocess, sys, tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402

REFUSAL_TONE = (1193182 // 100, 3 * 32)  # divisor and length in fine ticks of sound(100, 3)
EARTH_TO_ORBIT = 0.151256  # the calculator's earth radius over the geostationary orbit's

LATITUDE = "SITE LATITUDE DEGREES (NORTH / SOUTH) "
LONGITUDE = "SITE LONGITUDE DEGREES (EAST / WEST) "
DECLINATION = "MAGNETIC DECLINATION (+ EAST) (- WEST) "
SITE_PROMPTS = [LATITUDE, "MINUTES ", "SECONDS ", LONGITUDE, "MINUTES ", "SECONDS ", DECLINATION]
C_BAND = [69, 72, 74, 82, 85, 91, 93.5, 96, 99, 104.5, 110.5, 113.5, 120, 122.5, 125, 131, 134, 139, 143]


class Run:
    def __init__(self, status, snapshots, tones, stderr):
        self.status, self.snapshots, self.tones, self.stderr = status, snapshots, tones, stderr

    def refusal_tones(self):
        return sum(1 for tone in self.tones if tone == REFUSAL_TONE)

    def first_showing(self, text):
        """The index of the first snapshot with `text` on one of its rows, or None."""
        for at, (_, rows) in enumerate(self.snapshots):
            if any(text in row for row in rows):
                return at
        return None


def run(programs, program, keys):
    work = tempfile.mkdtemp(prefix="zenola-site-")
    try:
        with open(os.path.join(work, "keys"), "w") as f:
            f.write(keys)
        env = {k: v for k, v in os.environ.items() if not k.startswith("ZENOLA_")}
        env.update(ZENOLA_KEYS=os.path.join(work, "keys"), ZENOLA_SCREEN=os.path.join(work, "screen"),
                   ZENOLA_SOUND=os.path.join(work, "sound"), ZENOLA_PRINTER=os.path.join(work, "printer"),
                   ZENOLA_CLOCK="1989-03-07 14:15:00", COMSPEC=os.path.join(programs, "COMMAND.EXE"),
                   XDG_DATA_HOME=os.path.join(work, "data"))
        proc = subprocess.run([os.path.join(programs, program)], env=env, cwd=work, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)
        lines = open(os.path.join(work, "screen"), encoding="utf-8").read().split("\n")
        snapshots = []
        for at, line in enumerate(lines):
            if line.startswith("--- "):
                snapshots.append((line, lines[at + 1:at + 26]))
        tones = []
        for line in open(os.path.join(work, "sound")).read().splitlines():
            fields = line.split()
            if len(fields) == 3:
                tones.append((int(fields[1]), int(fields[2])))
        return Run(proc.returncode, snapshots, tones, proc.stderr.decode(errors="replace"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


# The look from a site to a geostationary satellite by earth-centred vectors: x through
# longitude 0 on the equator, y through 90 east, z through the north pole, lengths in orbit
# radii; the look vector is projected on the site's east, north and up.
def look_by_vectors(latitude, east_longitude, satellite_east_longitude):
    phi, lam, sat = (math.radians(a) for a in (latitude, east_longitude, satellite_east_longitude))
    up = (math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi))
    east = (-math.sin(lam), math.cos(lam), 0.0)
    north = (-math.sin(phi) * math.cos(lam), -math.sin(phi) * math.sin(lam), math.cos(phi))
    look = [s - EARTH_TO_ORBIT * u for s, u in zip((math.cos(sat), math.sin(sat), 0.0), up)]
    e, n, u = (sum(a * b for a, b in zip(look, axis)) for axis in (east, north, up))
    return math.degrees(math.atan2(u, math.hypot(e, n))), math.degrees(math.atan2(e, n)) % 360


def bearing_apart(a, b):
    return abs((a - b + 180) % 360 - 180)


# One look-angle session: the lines typed at the seven numeric questions of the site screen
# (each list ends with the answer accepted; those before it are refused), and the site they
# mean: latitude north positive, longitude east positive, declination east positive.
SITE_CASES = [
    ("Sydney with signs", [["-33"], ["52"], ["0"], ["-151"], ["12"], ["0"], ["12.8"]], (-33 - 52 / 60, 151.2, 12.8)),
    ("Sydney with letters after", [["33S"], ["52"], ["0"], ["151E"], ["12"], ["0"], ["12.8E"]],
     (-33 - 52 / 60, 151.2, 12.8)),
    ("Sydney with letters before", [["S33"], ["52"], ["0"], ["E151"], ["12"], ["0"], ["E12.8"]],
     (-33 - 52 / 60, 151.2, 12.8)),
    ("lower case, blanks between", [["33 s"], ["52"], ["0"], ["e 151"], ["12"], ["0"], ["  12.8 e  "]],
     (-33 - 52 / 60, 151.2, 12.8)),
    ("Madrid", [["n 40"], ["24"], ["0"], ["W3"], ["42"], ["0"], ["1.2e"]], (40.4, -3.7, 1.2)),
    ("Buenos Aires", [["34.6 S"], ["0"], ["0"], ["58.4W"], ["0"], ["0"], ["w8.5"]], (-34.6, -58.4, -8.5)),
    ("north and west letters on a plain northern site", [["N40"], ["30"], ["15"], ["90W"], ["0"], ["0"], ["4W"]],
     (40 + 30 / 60 + 15 / 3600, -90, -4)),
    ("minus zero degrees", [["-0"], ["30"], ["0"], ["-0"], ["30"], ["0"], ["0"]], (-0.5, 0.5, 0)),
    ("zero degrees with a letter", [["0S"], ["30"], ["0"], ["0e"], ["30"], ["0"], ["0"]], (-0.5, 0.5, 0)),
    ("refused latitudes",
     [["abc", "", "95", "-90.5", "33E", "-33S", "N33S", "1E39", "33X", "33,52", "33S"], ["52"], ["0"],
      ["E151"], ["12"], ["0"], ["12.8E"]],
     (-33 - 52 / 60, 151.2, 12.8)),
    ("refused longitudes and declinations",
     [["S33"], ["52"], ["0"], ["400", "-360.5", "151N", "E", "151EE", "1E39", "151E"], ["12"], ["0"],
      ["181", "-180.5", "12.8N", "+12.8E", "1E39", "12.8"]],
     (-33 - 52 / 60, 151.2, 12.8)),
    ("refused minutes and seconds",
     [["-33"], ["-1", "60", "75", "30N", "1E39", "52"], ["60", "-0.5", "x", "0"], ["-151"], ["12"],
      ["59.99"], ["12.8"]],
     (-33 - 52 / 60, 151 + 12 / 60 + 59.99 / 3600, 12.8)),
    ("at the pole nothing more is added", [["90"], ["30", "0"], ["1", "0"], ["0"], ["0"], ["0"], ["0"]],
     (90, 0, 0)),
    ("longitude up to 360", [["40"], ["0"], ["0"], ["360"], ["1", "0"], ["0"], ["-180"]], (40, -360, -180)),
]


def typed_degrees(answer):
    """The latitude degrees an accepted answer gives: a letter S or a sign makes them
    negative, a negative zero included."""
    text = answer.strip()
    south = text[:1] in ("s", "S") or text[-1:] in ("s", "S")
    number = float(text.strip("nNsS").strip())
    return -number if south else number


def picture(value):
    """The "###.##" text of a site line's degrees, for values it holds; a negative zero
    keeps its sign, as the site lines show it."""
    return "%6.2f" % value


def site_session(programs, name, answers, site):
    keys = "421CITY\nSTATE\n" + "".join(line + "\n" for lines in answers for line in lines) + " 3"
    result = run(programs, "ORBENTA.EXE", keys)
    check(result.status == 0 and "Error" not in "".join(r for _, rows in result.snapshots for r in rows),
          "%s: the session runs to the menu's 3 without an error report (status %s)" % (name, result.status),
          result.stderr)
    report = result.first_showing("THESE ARE THE C BAND SATELLITES")
    if not check(report is not None, "%s: the report comes" % name):
        return
    site_rows = result.snapshots[report - 1][1]
    want_rows = ["CITY CITY", "STATE STATE"] + [(prompt + line).rstrip()
                                               for prompt, lines in zip(SITE_PROMPTS, answers) for line in lines]
    check(site_rows[3:3 + len(want_rows)] == want_rows,
          "%s: each refused answer is followed by the same question on the next row" % name,
          "\n".join(site_rows))
    refused = sum(len(lines) - 1 for lines in answers)
    check(result.refusal_tones() == refused,
          "%s: %d refusal tone(s) for %d refused answer(s)" % (name, result.refusal_tones(), refused))

    latitude, east_longitude, declination = site
    rows = result.snapshots[report][1]
    # A long declination text takes a row of its own and the latitude's line scrolls away.
    if latitude < 0 and rows[0].startswith("LATITUDE"):
        degrees = typed_degrees(answers[0][-1])
        check(rows[0].startswith("LATITUDE  " + picture(degrees) + " DEGREES"),
              "%s: the site line shows the southern degrees with their sign" % name, rows[0])
    table = rows[4:4 + len(C_BAND)]
    worst = 0.0
    for satellite, row in zip(C_BAND, table):
        fields = row.split()
        elevation, true_azimuth, magnetic_azimuth = (float(f) for f in fields[-3:])
        want_elevation, want_azimuth = look_by_vectors(latitude, east_longitude, -satellite)
        worst = max(worst, abs(elevation - want_elevation))
        if abs(latitude) < 89.99:  # at the pole no direction is north
            worst = max(worst, bearing_apart(true_azimuth, want_azimuth),
                        bearing_apart(magnetic_azimuth, (want_azimuth - declination) % 360))
    check(len(table) == len(C_BAND) and worst <= 0.02,
          "%s: the angles agree with the look vectors within 0.02 degree (worst %.4f)" % (name, worst),
          "\n".join(rows))


# The numeric questions of the other calculators, their answers and what the first key of
# the question screen is; 1E39 typed before each answer in turn.
CALCULATORS = [
    ("focal length", "12DISH\n", ["36", "6"]),
    ("square pad", "22", ["10", "12", "0.5"]),
    ("pier mount", "32", ["2", "4"]),
]
RESULT_WAITS = "PRESS ANY KEY TO CONT."


def result_page(result):
    at = result.first_showing(RESULT_WAITS)
    return None if at is None else result.snapshots[at][1]


def beyond_a_single(programs):
    for name, start, answers in CALCULATORS:
        plain = run(programs, "ORBENTA.EXE", start + "".join(a + "\n" for a in answers) + " 3")
        want_page = result_page(plain)
        check(plain.status == 0 and want_page is not None, "%s: the plain answers give a result" % name)
        for at in range(len(answers)):
            for slip in ("1E39", "-1E39"):
                typed = answers[:at] + [slip] + answers[at:]
                result = run(programs, "ORBENTA.EXE", start + "".join(a + "\n" for a in typed) + " 3")
                what = "%s: %s before answer %d" % (name, slip, at + 1)
                check(result.status == 0, "%s: the tool goes on to its menu (status %s)" % (what, result.status),
                      result.stderr)
                check(result.refusal_tones() == plain.refusal_tones() + 1, "%s: one refusal tone" % what)
                # The pad and pier results are drawn below their questions, where the refused
                # row pushes the rows below it down: the rows are compared in order.
                page = [row for row in result_page(result) or [] if row and not row.endswith(slip)]
                check(page == [row for row in want_page if row], "%s: the result is the one without it" % what,
                      "\n".join(result_page(result) or ["no result page"]))
                questions = result.snapshots[result.first_showing(RESULT_WAITS) - 1][1]
                slip_row = next((i for i, row in enumerate(questions) if row.endswith(slip)), None)
                check(slip_row is not None and questions[slip_row + 1].endswith(answers[at]),
                      "%s: the same question is asked again on the next row" % what, "\n".join(questions))


# A result too large for a single in each calculator that can overflow.
TOO_LARGE = [
    ("focal length", "12HUGE\n1E20\n1\n"),
    ("square pad", "221E13\n1E13\n1E13\n"),
    ("pier mount", "321E20\n1\n"),
]


def error_six_status(programs):
    for name, keys in TOO_LARGE:
        alone = run(programs, "ORBENTA.EXE", keys)
        last = alone.snapshots[-1][1] if alone.snapshots else []
        check(alone.status == 4 and any(row.startswith("Error 6  at pgm-ctr:") for row in last),
              "%s: Error 6 ends ORBENTA.EXE run alone with exit status 4 (got %s)" % (name, alone.status),
              "\n".join(last))
        # Under the launcher the menu's clear_screen follows the report at once (a scripted
        # run does not hold it): the tool ends at the last Enter and the menu reads the 7.
        launched = run(programs, "ZENOLA.EXE", " 3" + keys + "7")
        heads = [head for head, _ in launched.snapshots]
        check(launched.status == 0 and heads[-2].startswith('--- ZENOLA.EXE key') and '"7"' in heads[-2]
              and heads[-3].startswith("--- ORBENTA.EXE") and "{Enter}" in heads[-3],
              "%s: after the report the launcher's menu reads the 7 and ends with 0 (got %s)"
              % (name, launched.status), "\n".join(heads[-4:]) + "\n" + launched.stderr)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    args = parser.parse_args()
    programs = os.path.abspath(args.programs)
    for name, answers, site in SITE_CASES:
        site_session(programs, name, answers, site)
    beyond_a_single(programs)
    error_six_status(programs)
    return checks.outcome("site entry: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
