#!/usr/bin/env python3
"""zenola mount run as a user runs it: each refusal with its status and its one line on
standard error (and nothing on standard output); the figures it prints for a table of sites
(both hemispheres, low and high latitudes, 2,000 m up) against a vector computation of this
test's own, the best modified mount against a brute-force search; the southern hemisphere
mirroring the northern one; today's satellites by default; the table, csv and svg saying
what the json says; a full output;
./zenola mount from the source tree, its --help and the manual page.

Usage: mount_command_test.py --programs PROGRAMS --root SOURCE_TREE --build BUILD
"""
import argparse, json, math, os, re, shutil, sys, tempfile
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402
from field_command_checks import check_full_output, check_refusals, dispatch_environment, manual_page, run, zenola  # noqa: E402,E501

PREFIX = "zenola mount: "

REFUSALS = [
    (["0.3N", "7E"], PREFIX + "0.3000N is within 0.5 degrees of the equator, where a polar mount's axis lies along "
     "the horizon and its pole is no nearer than the other: no useful polar mount there"),
    (["-0.49", "7E"], PREFIX + "0.4900S is within 0.5 degrees of the equator, where a polar mount's axis lies along "
     "the horizon and its pole is no nearer than the other: no useful polar mount there"),
    (["0", "7E"], PREFIX + "0.0000 is within 0.5 degrees of the equator, where a polar mount's axis lies along "
     "the horizon and its pole is no nearer than the other: no useful polar mount there"),
    (["80.01N", "7E"], PREFIX + "80.0100N is within 10 degrees of a pole, where the geostationary arc hardly rises "
     "above the horizon: no useful polar mount there"),
    (["-85", "7E"], PREFIX + "85.0000S is within 10 degrees of a pole, where the geostationary arc hardly rises "
     "above the horizon: no useful polar mount there"),
    (["79N", "7E"], PREFIX + "no point of the geostationary arc is 5.0 degrees above the horizon from 79.0000N "
     "(its highest point is at 2.34 degrees): give a lower --min-elevation"),
    (["45N", "7E", "--min-elevation", "40"], PREFIX + "no point of the geostationary arc is 40.0 degrees above the "
     "horizon from 45.0000N (its highest point is at 38.20 degrees): give a lower --min-elevation"),
    (["45N", "7E", "--min-elevation", "-3"],
     PREFIX + "--min-elevation: -3.0 degrees is below the horizon; a mount serves the arc above it (0 to 90 degrees)"),
    (["45N", "7E", "--min-elevation", "95"], PREFIX + "--min-elevation: \"95\" is not within -90 to 90 degrees"),
    (["45N", "7E", "--height", "12000"],
     PREFIX + "--height: 12000 m is not within -1000 to 10000 m: a polar mount stands on the ground"),
    (["45N", "7E", "--format", "ics"], PREFIX + "--format: \"ics\" is not one of csv, json, svg, table"),
    (["45N"], PREFIX + "longitude: missing (zenola mount LAT LON)"),
    (["45N", "7E", "--declination", "2"], PREFIX + "unknown option --declination (zenola mount --help lists them)"),
    (["45N", "7E", "--satellite", "19.2N"],
     PREFIX + "--satellite: \"19.2N\": longitude \"19.2N\" has an N/S letter; it is east (E) or west (W)"),
    (["45N", "7E", "--satellites", "FILE/bad.csv"],
     PREFIX + "FILE/bad.csv:3: longitude \"19.2N\" has an N/S letter; it is east (E) or west (W)"),
]

# WGS84, and the geostationary orbit's radius as published for one sidereal day.
A, F = 6378137.0, 1 / 298.257223563
ORBIT = 42164.1696e3


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Site:
    """The site's earth-centred vectors and the unit vector from it to a satellite."""

    def __init__(self, latitude, longitude, height):
        self.latitude, self.longitude = latitude, longitude
        phi, lam = math.radians(latitude), math.radians(longitude)
        e2 = F * (2 - F)
        n = A / math.sqrt(1 - e2 * math.sin(phi) ** 2)
        self.position = ((n + height) * math.cos(phi) * math.cos(lam), (n + height) * math.cos(phi) * math.sin(lam),
                         (n * (1 - e2) + height) * math.sin(phi))
        self.east = (-math.sin(lam), math.cos(lam), 0.0)
        self.north = (-math.sin(phi) * math.cos(lam), -math.sin(phi) * math.sin(lam), math.cos(phi))
        self.up = (math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi))
        self.pole = 1 if latitude > 0 else -1

    def toward(self, satellite):
        s = math.radians(satellite)
        d = (ORBIT * math.cos(s) - self.position[0], ORBIT * math.sin(s) - self.position[1], -self.position[2])
        length = math.sqrt(dot(d, d))
        return tuple(c / length for c in d)

    def elevation(self, satellite):
        return math.degrees(math.asin(dot(self.toward(satellite), self.up)))

    def axis(self, elevation):
        c, s = math.cos(math.radians(elevation)), math.sin(math.radians(elevation))
        return tuple(self.pole * c * n + s * u for n, u in zip(self.north, self.up))

    def declination(self, axis_elevation, satellite):
        return math.degrees(math.asin(dot(self.toward(satellite), self.axis(axis_elevation))))

    def turn(self, axis_elevation, satellite):
        """About the axis, from the meridian plane's direction square to it, east positive."""
        axis = self.axis(axis_elevation)
        d = self.toward(satellite)
        along = dot(d, axis)
        meridian = tuple(a - along * b for a, b in zip(d, axis))  # d with the axis part taken away
        # The direction square to the axis in the meridian plane, on the equator's side.
        c, s = math.cos(math.radians(axis_elevation)), math.sin(math.radians(axis_elevation))
        square = tuple(-self.pole * s * n + c * u for n, u in zip(self.north, self.up))
        return math.degrees(math.atan2(dot(meridian, self.east), dot(meridian, square)))

    def half_width(self, min_elevation):
        inside, outside = 0.0, 120.0
        for _ in range(60):
            middle = (inside + outside) / 2
            if self.elevation(self.longitude + middle) >= min_elevation:
                inside = middle
            else:
                outside = middle
        return inside

    def largest_error(self, axis_elevation, offset, half_width, steps=2000):
        return max(abs(self.declination(axis_elevation, self.longitude + half_width * i / steps) + offset)
                   for i in range(steps + 1))

    def brute_force(self, half_width):
        """The least largest error over a grid of axes, the offset midway between each axis's
        extreme declinations over a grid of the arc (symmetric about the meridian)."""
        longitudes = [self.longitude + half_width * i / 120 for i in range(121)]

        def spread(axis):
            values = [self.declination(axis, x) for x in longitudes]
            return (max(values) - min(values)) / 2

        base = abs(self.latitude)
        best = min((spread(base + k * 0.02), base + k * 0.02) for k in range(-75, 76))
        return min((spread(best[1] + k * 0.0002), best[1] + k * 0.0002) for k in range(-100, 101))[0]


def motor_formula(latitude, longitude, satellite):
    apart = math.radians(satellite - longitude)
    return math.degrees(math.atan2(math.sin(apart), math.cos(apart) - 6378 / 42164 * math.cos(math.radians(latitude))))


SITES = [  # place, latitude, longitude, height, satellites (degrees east), brute force
    ("Turin", 45.0, 7.0, 0, [-30, -5, 7, 13, 19.2, 28.2, 60, 80], True),
    ("Sydney", -33.87, 151.2, 0, [108.2, 122, 152, 156, 160, 169, -177, -100], True),
    ("Quito, 2000 m", -0.6, -78.5, 2000, [-150, -101, -61, -30, -10, 10], False),
    ("Tromso", 69.65, 18.96, 0, [-15, 0.8, 13, 19.2, 36, 60, 70], False),
    ("Davos, 2000 m", 46.8, 9.83, 2000, [-45, 0.8, 9, 19.2, 39, 95], False),
]


def catalogue_file(work, name, satellites):
    path = os.path.join(work, name)
    with open(path, "w") as f:
        f.write("name,longitude\n")
        for longitude in satellites:
            f.write("SAT %g,%r\n" % (longitude, float(longitude)))
    return path


def check_catalogue_refusals(mount, work):
    with open(os.path.join(work, "bad.csv"), "w") as f:
        f.write("name,longitude\nHOT BIRD,13E\nASTRA,19.2N\n")
    check_refusals(mount, REFUSALS, work)


def check_figures(mount, work):
    for place, latitude, longitude, height, satellites, brute in SITES:
        site = Site(latitude, longitude, height)
        path = catalogue_file(work, "sites.csv", satellites)
        status, out, err = run(mount, [repr(latitude), repr(longitude), "--height", str(height), "--satellites", path,
                                       "--format", "json"])
        if not check(status == 0 and err == "", "%s: the json is printed" % place, err):
            continue
        d = json.loads(out)
        true, modified = d["true_mount"], d["modified_mount"]
        half = site.half_width(5)
        check(d["pole"] == ("north" if latitude > 0 else "south") and d["min_elevation"] == 5,
              "%s: the axis rises toward the nearer pole, the arc served down to 5 degrees" % place, d["pole"])
        check(abs(true["axis_elevation"] - abs(latitude)) < 1e-3 and
              abs(true["declination_offset"] + site.declination(abs(latitude), longitude)) < 1e-3,
              "%s: the true mount is the earth's axis, the dish on the arc's highest point" % place, true)
        check(abs(true["largest_error"] - site.largest_error(true["axis_elevation"], true["declination_offset"], half))
              < 1e-3, "%s: the true mount's largest error over the arc" % place, true)
        checked = site.largest_error(modified["axis_elevation"], modified["declination_offset"], half)
        check(abs(modified["largest_error"] - checked) < 1e-4 and checked < true["largest_error"],
              "%s: the modified mount's largest error is what it leaves over the arc" % place, (modified, checked))
        where = modified["largest_error_longitude"]
        check(abs(abs(site.declination(modified["axis_elevation"], where) + modified["declination_offset"]) -
                  modified["largest_error"]) < 1e-5 and longitude - 1e-9 <= where <= longitude + half + 1e-6,
              "%s: the largest error falls where it says" % place, where)
        if brute:
            best = site.brute_force(half)
            check(checked <= best + 0.0003, "%s: no worse than a brute-force search (%.5f against %.5f)" % (
                place, checked, best))
        listed = [s for s in satellites if site.elevation(s) >= 5]
        rows = d["satellites"]
        check([r["longitude"] for r in rows] == [float(s) for s in listed] and 0 < len(listed) < len(satellites),
              "%s: the satellites at least 5 degrees high are listed, in the catalogue's order" % place,
              [r["longitude"] for r in rows])
        wrong = []
        for r in rows:
            s = r["longitude"]
            expected = {
                "turn": site.turn(true["axis_elevation"], s),
                "modified_turn": site.turn(modified["axis_elevation"], s),
                "true_error": abs(site.declination(true["axis_elevation"], s) + true["declination_offset"]),
                "modified_error": abs(site.declination(modified["axis_elevation"], s) + modified["declination_offset"]),
            }
            wrong += [(s, key, r[key], value) for key, value in expected.items() if abs(r[key] - value) > 0.005]
            if abs(r["motor_formula_turn"] - motor_formula(latitude, longitude, s)) > 1e-9:
                wrong.append((s, "motor_formula_turn", r["motor_formula_turn"]))
        check(not wrong and rows, "%s: each satellite's turns, errors and motor formula angle" % place, wrong[:4])


def check_mirror(mount):
    """A site as far south gives the same turns and errors: the earth is symmetric about the
    equator's plane, and a turn toward the east is positive in either hemisphere."""
    satellites = ["--satellite", "-20", "--satellite", "19.2", "--satellite", "50", "--satellite", "-5.5"]
    status, north, err = run(mount, ["40.4168N", "3.7038W", "--format", "json"] + satellites)
    status2, south, err2 = run(mount, ["40.4168S", "3.7038W", "--format", "json"] + satellites)
    if not check(status == 0 and status2 == 0, "both hemispheres are answered", err + err2):
        return
    north, south = json.loads(north), json.loads(south)
    same = lambda a, b: abs(a - b) < 1e-9
    mounts_alike = all(same(north[m][k], south[m][k]) for m in ("true_mount", "modified_mount")
                       for k in ("axis_elevation", "declination_offset", "largest_error"))
    rows = [r for r in north["satellites"] if r["name"] != "SATCOM K2"]
    mirrored = {r["longitude"]: r for r in south["satellites"]}
    rows_alike = all(r["longitude"] in mirrored and all(same(r[k], mirrored[r["longitude"]][k]) for k in (
        "turn", "modified_turn", "true_error", "modified_error", "motor_formula_turn")) for r in rows)
    east = {r["longitude"]: r["turn"] for r in north["satellites"]}
    check(north["pole"] == "north" and south["pole"] == "south" and mounts_alike and rows_alike and
          east[19.2] > 0 and east[-20.0] < 0,
          "the southern site's mounts and turns mirror the northern one's, east positive in both",
          (north["modified_mount"], south["modified_mount"]))


def check_formats(mount, work):
    path = catalogue_file(work, "formats.csv", [-70, -40, -20, 0, 13, 19.2, 28.2, 60, 90])
    site = ["45N", "7E", "--satellites", path, "--satellite", "9E=\"EUTELSAT, 9B\""]
    status, out, err = run(mount, site + ["--format", "json"])
    d = json.loads(out) if status == 0 else {}
    check(list(d) == ["site", "min_elevation", "pole", "true_mount", "modified_mount", "satellites"] and
          list(d["site"]) == ["latitude", "longitude", "height"] and
          list(d["true_mount"]) == ["axis_elevation", "declination_offset", "largest_error"] and
          list(d["modified_mount"]) == ["axis_elevation", "declination_offset", "largest_error",
                                        "largest_error_longitude"] and
          all(list(r) == ["name", "longitude", "turn", "modified_turn", "true_error", "modified_error",
                          "motor_formula_turn"] for r in d["satellites"]),
          "the json has the documented fields, in order", out[:300] + err)
    rows = d.get("satellites", [])

    status, csv_out, err = run(mount, site + ["--format", "csv"])
    lines = csv_out.splitlines()
    parsed = []
    for line in lines[1:]:
        name, rest = (line[1:].split("\",", 1) if line.startswith("\"") else line.split(",", 1))
        parsed.append([name.replace("\"\"", "\"")] + [float(v) for v in rest.split(",")])
    check(status == 0 and lines[0] == "name,longitude,elevation,turn,modified_turn,true_error,modified_error,"
          "motor_formula_turn" and
          [[p[0], p[1], p[3], p[4], p[5], p[6], p[7]] for p in parsed] ==
          [[r["name"], r["longitude"], r["turn"], r["modified_turn"], r["true_error"], r["modified_error"],
            r["motor_formula_turn"]] for r in rows],
          "the csv gives the json's satellites and numbers exactly", csv_out[:300] + err)

    status, table, err = run(mount, site)
    modified, true = d["modified_mount"], d["true_mount"]
    expected_lines = [
        "true polar mount      axis elevation %.3f, declination offset %.3f" % (true["axis_elevation"],
                                                                            true["declination_offset"]),
        "modified mount        axis elevation %.3f, declination offset %.3f" % (modified["axis_elevation"],
                                                                            modified["declination_offset"]),
    ]
    missing = [line for line in expected_lines if line not in table.splitlines()]
    turns = [float(line.split()[-6]) for line in table.splitlines() if re.match(r"^(SAT|\"EUTELSAT)", line)]
    check(status == 0 and not missing and "rises toward the north pole" in table and
          ('Satellites: the catalogue file "%s".' % path) in table and
          "largest error %.4f at" % modified["largest_error"] in table and
          "(2 more of the catalogue are lower than 5.0 degrees)" in table and
          turns == [round(r["turn"], 3) for r in rows] and "USALS" in table,
          "the table shows the json's mounts and turns, the pole, the catalogue, the motor formula and what it "
          "left out",
          (missing, turns, table[:600] + err))

    status, svg, err = run(mount, site + ["--format", "svg"])
    try:
        root = ElementTree.fromstring(svg)
    except ElementTree.ParseError as error:
        check(False, "the svg is well-formed XML", error)
        return
    ns = "{http://www.w3.org/2000/svg}"
    marks = root.findall(".//%sg[@class='satellite']" % ns)
    curves = root.findall(".//%spath[@class='error']" % ns)
    check(status == 0 and root.get("viewBox") and root.get("width") is None and root.get("height") is None and
          len(curves) == 2 and len(marks) == 2 * len(rows),
          "the svg scales to its window and draws both curves with every satellite marked on each",
          (root.attrib, len(curves), len(marks), len(rows)))


def check_csv_cells(mount):
    """A name a spreadsheet would run as a formula is written as text, after a '; the numbers
    beside it, negative ones too, stay numbers."""
    status, out, err = run(mount, ["45N", "7E", "--band", "ku", "--satellite", "5W==SUM(A1:A9)", "--format", "csv"])
    lines = out.splitlines()
    check(status == 0 and len(lines) == 2 and lines[1].startswith("'=SUM(A1:A9),-5,") and
          lines[1].split(",")[3].startswith("-"),
          "the csv writes a formula-like name as text and a negative turn as a number", out + err)


def check_long_catalogue_chart(mount, work):
    """A catalogue of 20,000 satellites on ten spots of the arc makes a chart of ten marks,
    each naming a few and counting the rest: its size does not grow with the catalogue."""
    path = os.path.join(work, "long.csv")
    spots = [-20, -10, 0, 5, 10, 13, 19.2, 28.2, 40, 60]
    with open(path, "w") as f:
        f.write("name,longitude\n")
        for i in range(20000):
            f.write("SAT %d,%r\n" % (i, float(spots[i % 10])))
    status, svg, err = run(mount, ["45N", "7E", "--satellites", path, "--format", "svg"])
    labels = re.findall(r'<g class="label">.*?<text[^>]*>([^<]*)</text>', svg)
    check(status == 0 and len(labels) == 10 and all(label.endswith(" +1997") for label in labels) and
          len(svg) < 100000, "a long catalogue's chart names a few satellites a spot and counts the rest",
          (status, len(svg), labels[:2], err))


def check_min_elevation(mount, work):
    base = ["45N", "7E", "--format", "json", "--satellites", catalogue_file(work, "heights.csv", [19.2, -50, 60])]
    low = json.loads(run(mount, base)[1])
    high = json.loads(run(mount, base + ["--min-elevation", "20"])[1])
    check(high["min_elevation"] == 20 and [r["longitude"] for r in high["satellites"]] == [19.2] and
          len(low["satellites"]) == 3 and high["true_mount"]["largest_error"] < low["true_mount"]["largest_error"] and
          high["modified_mount"]["largest_error"] < low["modified_mount"]["largest_error"],
          "--min-elevation narrows the arc served and the satellites listed", (low["true_mount"], high["true_mount"]))


def check_today(mount):
    """Without a catalogue option, today's satellites: the system's DVB-S scan tables, those at
    least 5 degrees high, each turned toward its own side of the meridian."""
    status, out, err = run(mount, ["40.4168N", "3.7038W", "--format", "json"])
    rows = json.loads(out)["satellites"] if status == 0 else []
    madrid = Site(40.4168, -3.7038, 0)
    names = {r["longitude"]: r["name"] for r in rows}
    check(status == 0 and len(rows) > 30 and "Astra" in names.get(19.2, "") and "Hotbird" in names.get(13.0, "") and
          all(madrid.elevation(r["longitude"]) >= 5 - 1e-9 for r in rows) and
          all((r["turn"] > 0) == (r["longitude"] > -3.7038) for r in rows),
          "today's satellites over Madrid, each at least 5 degrees high, east of the meridian turned east",
          (status, len(rows), err[:300]))


def check_dispatch(root, build):
    env = dispatch_environment(build)
    for arguments in (["45N", "7E", "--format", "csv"], ["33.87S", "151.2E", "--format", "csv"]):
        direct = run([os.path.join(build, "programs", "zenola-mount")], arguments)
        done = zenola(root, env, ["mount"] + arguments)
        check(done.returncode == 0 and direct[0] == 0 and done.stdout.decode() == direct[1],
              "./zenola mount %s runs the command" % " ".join(arguments[:2]), done.stderr.decode()[-500:])
    done = zenola(root, env, ["mount", "0", "0"])
    check(done.returncode == 2 and done.stdout == b"" and done.stderr.decode().startswith(PREFIX + "0.0000 is within"),
          "./zenola mount hands on the command's refusal and status", done.stderr.decode()[-300:])
    done = zenola(root, env, ["mount", "--help"], text=True)
    out = done.stdout
    check(done.returncode == 0 and out.startswith("usage: zenola mount LAT LON") and "USALS" in out and
          max(len(line) for line in out.splitlines()) <= 80,
          "zenola mount --help: the usage and the motor formula, within 80 columns", done.stderr)
    page = manual_page(root, env)
    # The command's own section: from its first sentence to the next heading.
    found = re.search(r"zenola\s+mount\s+LAT\s+LON\s+works out(.*?)\n[A-Z]", page, re.S)
    section = found.group(1) if found else ""
    options = sorted(set(re.findall(r"--[a-z-]+", out)))
    missing = [option for option in options if option not in section]
    check(page != "" and "zenola mount" in page and len(options) >= 8 and not missing,
          "the manual page tells of zenola mount and every option of its --help", missing)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--build", required=True)
    options = parser.parse_args()
    mount = [os.path.join(options.programs, "zenola-mount")]
    work = tempfile.mkdtemp(prefix="zenola-mount-")
    try:
        check_catalogue_refusals(mount, work)
        check_figures(mount, work)
        check_mirror(mount)
        check_formats(mount, work)
        check_csv_cells(mount)
        check_long_catalogue_chart(mount, work)
        check_min_elevation(mount, work)
        check_today(mount)
        check_full_output(mount, (["45N", "7E"], ["--help"]), PREFIX)
        check_dispatch(options.root, options.build)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return checks.outcome("all passed")


if __name__ == "__main__":
    sys.exit(main())
