#!/usr/bin/env python3
"""zenola sun run as a user runs it: every refusal with its exit status and its one line on
standard error (and nothing on standard output); the outages of sites in both hemispheres and
on the equator, in their seasons, a small dish's longer than a big one's; --align against the
azimuth zenola angles gives and against an independent sun (the Astronomical Almanac's
low-precision formula); the calendar read by Debian's python3-icalendar; csv, the table's zone
and golden outputs; the default year; a full output; ./zenola sun.

Usage: sun_command_test.py --programs PROGRAMS --root SOURCE_TREE --build BUILD [--update]
With --update the golden files are written from this run instead of compared.
"""
import argparse, calendar, datetime, json, math, os, re, shutil, subprocess, sys, tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import checks  # noqa: E402
from checks import check  # noqa: E402
from field_command_checks import check_full_output, check_refusals, dispatch_environment, manual_page, run, zenola  # noqa: E402,E501

PREFIX = "zenola sun: "
LONDON = ["51.5N", "0.13W"]
ASTRA = ["--satellite", "28.2E=ASTRA 2"]
ISO = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z$")
# Debian's python3, where python3-icalendar is installed (a python3 of one's own may lack it).
DEBIAN_PYTHON = "/usr/bin/python3"

REFUSALS = [
    (LONDON + ["--dish", "0"], PREFIX + "--dish: 0 m is not a dish's diameter: more than 0 and at most 100 m"),
    (LONDON + ["--dish", "-0.8"], PREFIX + "--dish: -0.8 m is not a dish's diameter: more than 0 and at most 100 m"),
    (LONDON + ["--dish", "100.5"], PREFIX + "--dish: 100.5 m is not a dish's diameter: more than 0 and at most 100 m"),
    (LONDON + ["--dish", "big"], PREFIX + "--dish: \"big\" is not a number of metres"),
    (LONDON + ["--frequency", "0.9"], PREFIX + "--frequency: 0.9 GHz is outside 1 to 50 GHz"),
    (LONDON + ["--frequency", "50.1"], PREFIX + "--frequency: 50.1 GHz is outside 1 to 50 GHz"),
    (LONDON + ["--dish", "0.3", "--frequency", "1.2"],
     PREFIX + "--dish: a 0.30 m dish at 1.20 GHz has a beamwidth of 58.3 degrees by 70 lambda / D; the rule holds "
     "for beams of at most 40 degrees (a dish a few wavelengths across)"),
    (LONDON + ["--year", "1999"], PREFIX + "--year: 1999 is outside the years 2000 to 2100"),
    (LONDON + ["--year", "2101"], PREFIX + "--year: 2101 is outside the years 2000 to 2100"),
    (LONDON + ["--year", "27"], PREFIX + "--year: \"27\" is not a year written YYYY"),
    (LONDON + ["--year", "2027x"], PREFIX + "--year: \"2027x\" is not a year written YYYY"),
    (LONDON + ["--from", "1999-12-31", "--to", "2000-01-05"], PREFIX + "--from: 1999-12-31 is outside the years 2000 to 2100"),
    (LONDON + ["--from", "2100-12-01", "--to", "2101-01-01"], PREFIX + "--to: 2101-01-01 is outside the years 2000 to 2100"),
    (LONDON + ["--from", "2027-03-05", "--to", "2027-03-01"], PREFIX + "--from: 2027-03-05 is after --to 2027-03-01"),
    (LONDON + ["--from", "2027-03-05"], PREFIX + "--from: needs --to as well"),
    (LONDON + ["--to", "2027-03-05"], PREFIX + "--to: needs --from as well"),
    (LONDON + ["--year", "2027", "--from", "2027-03-01", "--to", "2027-03-05"],
     PREFIX + "--year: give either --year or --from and --to, not both"),
    (LONDON + ["--align", "2027-02-30"], PREFIX + "--align: \"2027-02-30\" is not a day written YYYY-MM-DD"),
    (LONDON + ["--align", "2101-06-01"], PREFIX + "--align: 2101-06-01 is outside the years 2000 to 2100"),
    (LONDON + ["--tz", "Europe/Atlantis"],
     PREFIX + "--tz: \"Europe/Atlantis\" is not a zone of the system's tzdata (/usr/share/zoneinfo)"),
    (LONDON + ["--tz", "../../../etc/passwd"], PREFIX + "--tz: \"../../../etc/passwd\" has a part beginning with a dot"),
    (LONDON + ["--tz", "/usr/share/zoneinfo/UTC"], PREFIX + "--tz: \"/usr/share/zoneinfo/UTC\" is a path, not a zone name"),
    (LONDON + ["--tz", "right/UTC"],
     PREFIX + "--tz: \"right/UTC\" counts leap seconds in its clock; give the zone without right/"),
    (LONDON + ["--tz", "CET-1CEST"], PREFIX + "--tz: \"CET-1CEST\" is not a zone of the system's tzdata (/usr/share/zoneinfo)"),
    (LONDON + ["--format", "svg"], PREFIX + "--format: \"svg\" is not one of csv, ics, json, table"),
    (["95", "0"], PREFIX + "latitude: \"95\" is beyond 90 degrees"),
    (LONDON + ["--bogus"], PREFIX + "unknown option --bogus (zenola sun --help lists them)"),
]


def json_run(sun, arguments, env=None):
    status, out, err = run(sun, arguments + ["--format", "json"], env=env)
    try:
        return json.loads(out) if status == 0 else None, err
    except ValueError as error:
        return None, "%s: %s" % (error, out[:200])


def instant(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00")).timestamp()


def check_zone_refusals(sun):
    check_refusals(sun, REFUSALS)
    # The system's zone, when TZ names none, is refused too: no run quietly in UTC.
    env = dict(os.environ, TZ="Mars/Olympus_Mons")
    status, out, err = run(sun, LONDON + ASTRA, env=env)
    check(status == 2 and out == "" and err == PREFIX + "the environment's TZ: \"Mars/Olympus_Mons\" is not a zone of "
          "the system's tzdata (/usr/share/zoneinfo); give the zone with --tz\n",
          "a TZ that names no zone is refused unless --tz is given", (status, out[:200], err))
    status, out, err = run(sun, LONDON + ASTRA + ["--tz", "UTC", "--from", "2027-03-01", "--to", "2027-03-01"], env=env)
    check(status == 0, "--tz stands in for a TZ that names no zone", err)


# Sites in both hemispheres and on the equator, each with a satellite it sees well.
SITES = [
    ("London", ["51.5N", "0.13W"], "28.2E"),
    ("Sydney", ["33.8688S", "151.2093E", "--height", "50"], "160E"),
    ("Nairobi", ["1.2921S", "36.8219E", "--height", "1795"], "36E"),
    ("Quito", ["0.18S", "78.47W", "--height", "2850"], "61W"),
    ("Tromso", ["69.65N", "18.96E"], "5E"),
]


def beamwidth(dish, gigahertz):
    return 70 * (299792458 / (gigahertz * 1e9)) / dish


def check_outages(sun):
    for name, site, satellite in SITES:
        document, err = json_run(sun, site + ["--satellite", satellite, "--year", "2027"])
        if not check(document is not None, "%s, %s: the json is printed" % (name, satellite), err):
            continue
        check(list(document) == ["site", "dish", "frequency", "beamwidth", "period", "rule", "satellites"] and
              document["period"] == {"from": "2027-01-01", "to": "2027-12-31"} and
              document["dish"] == 0.8 and document["frequency"] == 11.7 and
              abs(document["beamwidth"] - beamwidth(0.8, 11.7)) < 1e-12 and
              "not a prediction of the carrier-to-noise ratio" in document["rule"],
              "%s: the json's head, in order, with the beamwidth 70 lambda / D and the rule" % name, list(document))
        outages = document["satellites"][-1]["outages"]
        months = sorted({int(o["peak"][5:7]) for o in outages})
        shapes = all(list(o) == ["start", "peak", "end", "least_angle", "limit"] and
                     all(ISO.match(o[k]) for k in ("start", "peak", "end")) and
                     instant(o["start"]) < instant(o["peak"]) < instant(o["end"]) and
                     0 <= o["least_angle"] <= o["limit"] and
                     abs(o["limit"] - beamwidth(0.8, 11.7) / 2 - 0.2667) < 0.005 for o in outages)
        check(shapes and len(outages) >= 8 and set(months) <= {2, 3, 4, 8, 9, 10} and
              any(m <= 4 for m in months) and any(m >= 8 for m in months),
              "%s, %s: %d outages, in February-April and August-October, each start < peak < end within the limit" % (
                  name, satellite, len(outages)), (months, outages[:2]))


def total_length(outages):
    return sum(instant(o["end"]) - instant(o["start"]) for o in outages)


def check_dish_sizes(sun):
    lengths = []
    for dish in ("0.6", "1.2", "2.4"):
        document, err = json_run(sun, LONDON + ASTRA + ["--year", "2027", "--dish", dish])
        outages = document["satellites"][-1]["outages"] if document else []
        lengths.append((dish, len(outages), total_length(outages)))
    check(lengths[0][1] > lengths[1][1] > lengths[2][1] > 0 and lengths[0][2] > lengths[1][2] > lengths[2][2],
          "a small dish has more and longer outages than a big one", lengths)
    document, err = json_run(sun, LONDON + ASTRA + ["--year", "2027", "--frequency", "4"])
    check(document is not None and len(document["satellites"][-1]["outages"]) > lengths[0][1],
          "C band (4 GHz) on the same dish has a wider beam and more outage days", err)


def low_precision_sun(latitude, longitude, when):
    """The Astronomical Almanac's low-precision sun (good to 0.01 degrees 1950-2050), seen
    from the earth's centre: azimuth and elevation at a site."""
    n = when / 86400 + 2440587.5 - 2451545.0
    mean = 280.460 + 0.9856474 * n
    g = math.radians(357.528 + 0.9856003 * n)
    ecliptic = math.radians(mean + 1.915 * math.sin(g) + 0.020 * math.sin(2 * g))
    obliquity = math.radians(23.439 - 0.0000004 * n)
    ra = math.atan2(math.cos(obliquity) * math.sin(ecliptic), math.cos(ecliptic))
    dec = math.asin(math.sin(obliquity) * math.sin(ecliptic))
    hour = math.radians(280.46061837 + 360.98564736629 * n + longitude) - ra
    lat = math.radians(latitude)
    east = -math.cos(dec) * math.sin(hour)
    north = math.sin(dec) * math.cos(lat) - math.cos(dec) * math.cos(hour) * math.sin(lat)
    up = math.sin(dec) * math.sin(lat) + math.cos(dec) * math.cos(hour) * math.cos(lat)
    return math.degrees(math.atan2(east, north)) % 360, math.degrees(math.asin(up))


ALIGN_CASES = [  # site, latitude, longitude, satellite, day
    (["51.5N", "0.13W"], 51.5, -0.13, "28.2E", "2027-06-01"),
    (["51.5N", "0.13W"], 51.5, -0.13, "55W", "2027-06-01"),
    (["33.8688S", "151.2093E"], -33.8688, 151.2093, "160E", "2027-12-21"),
    (["1.2921S", "36.8219E"], -1.2921, 36.8219, "10E", "2027-03-20"),
]


def check_align(sun, angles):
    for site, latitude, longitude, satellite, day in ALIGN_CASES:
        status, out, err = run(angles, site + ["--satellite", satellite + "=SAT", "--band", "ku", "--format", "json",
                                               "--declination", "0"])
        looked = [s for s in json.loads(out)["satellites"] if s["name"] == "SAT"] if status == 0 else []
        document, err2 = json_run(sun, site + ["--satellite", satellite, "--align", day, "--tz", "UTC"])
        if not check(len(looked) == 1 and document is not None, "zenola angles and zenola sun answer for %s" % satellite,
                     err + err2):
            continue
        azimuth = looked[0]["azimuth"]
        alignments = document["satellites"][-1]["alignments"]
        wrong = []
        for a in alignments:
            target = azimuth if a["kind"] == "sun" else (azimuth + 180) % 360
            rough_azimuth, rough_elevation = low_precision_sun(latitude, longitude, instant(a["time"]))
            if not (ISO.match(a["time"]) and a["time"].startswith(day) and abs((a["azimuth"] - target + 180) % 360 - 180) < 1e-3
                    and a["sun_elevation"] > 0 and abs((rough_azimuth - target + 180) % 360 - 180) < 0.05
                    and abs(rough_elevation - a["sun_elevation"]) < 0.05):
                wrong.append((a, target, rough_azimuth, rough_elevation))
        check(alignments and not wrong and list(alignments[0]) == ["time", "kind", "azimuth", "sun_elevation"],
              "%s from %s on %s: %d alignments, the sun at zenola angles' azimuth %.2f (or opposite) then, by ERFA and "
              "by the low-precision formula" % (satellite, " ".join(site), day, len(alignments), azimuth), wrong)
    # A day's alignments are that local day's: in Tokyo the morning of 1 June is 31 May in UTC.
    document, err = json_run(sun, ["35.68N", "139.69E", "--satellite", "80E", "--align", "2027-06-01", "--tz", "Asia/Tokyo"])
    times = [a["time"] for a in document["satellites"][-1]["alignments"]] if document else []
    local = [datetime.datetime.fromtimestamp(instant(t), datetime.timezone(datetime.timedelta(hours=9))).date().isoformat()
             for t in times]
    check(times and set(local) == {"2027-06-01"} and any(t.startswith("2027-05-31") for t in times),
          "--align DATE is the local day of --tz", (times, err))


def unfolded(text):
    return text.replace("\r\n ", "")


def check_calendar(sun, work):
    # Two names a byte apart, so that some fold falls within a two-byte character.
    arguments = LONDON + ["--satellite", "28.2E=ASTRA 2; Eutelsat, \u00e9t\u00e9 \u2600 " + "\u00e9" * 40,
                          "--satellite", "28.5E=ASTRA 2E; Eutelsat, \u00e9t\u00e9 \u2600 " + "\u00e9" * 40, "--year", "2027",
                          "--format", "ics"]
    env = dict(os.environ, SOURCE_DATE_EPOCH="1798761600")
    done = subprocess.run(sun + arguments, capture_output=True, timeout=60, env=env)  # the bytes as they are
    status, raw, err = done.returncode, done.stdout, done.stderr.decode(errors="replace")
    out = raw.decode(errors="replace")
    lines = raw.split(b"\r\n")
    check(status == 0 and raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b"") and
          all(len(line) <= 75 for line in lines) and any(line.startswith(b" ") for line in lines),
          "the calendar's lines end in CRLF and are folded at 75 octets", err or [l for l in lines if len(l) > 75][:2])
    def whole_utf8(line):
        try:
            return line.decode("utf-8", "strict") is not None
        except UnicodeDecodeError:
            return False
    check(all(whole_utf8(line) for line in lines), "no line of the calendar is cut inside a UTF-8 character",
          [line for line in lines if not whole_utf8(line)][:2])
    path = os.path.join(work, "outages.ics")
    with open(path, "wb") as f:
        f.write(raw)
    document, _ = json_run(sun, arguments[:-2])
    outages = document["satellites"][-2]["outages"] if document else []
    reader = r'''
import json, sys, icalendar
calendar = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
events = [{"uid": str(e["UID"]), "start": e.decoded("DTSTART").timestamp(),
           "end": e.decoded("DTEND").timestamp() if "DTEND" in e else None,
           "summary": str(e["SUMMARY"]), "description": str(e["DESCRIPTION"]),
           "stamp": e.decoded("DTSTAMP").timestamp()} for e in calendar.walk("VEVENT")]
print(json.dumps({"version": str(calendar["VERSION"]), "prodid": str(calendar["PRODID"]), "events": events}))
'''
    done = subprocess.run([DEBIAN_PYTHON, "-c", reader, path], capture_output=True, text=True, timeout=60)
    if not check(done.returncode == 0, "Debian's python3-icalendar reads the calendar", done.stderr[-600:]):
        return
    parsed = json.loads(done.stdout)
    name = "ASTRA 2; Eutelsat, \u00e9t\u00e9 \u2600 " + "\u00e9" * 40
    events = [e for e in parsed["events"] if "(28.2E)" in e["summary"]]
    check(parsed["version"] == "2.0" and len(events) == len(outages) > 0 and
          all(e["summary"] == "Sun outage: %s (28.2E)" % name for e in events),
          "one event per outage, each SUMMARY naming the satellite (escaped and folded, read back whole)",
          (len(events), len(outages), events[:1]))
    check(all(e["start"] == math.floor(instant(o["start"])) and e["end"] == math.ceil(instant(o["end"])) and
              e["stamp"] == 1798761600 and e["description"].startswith("Peak %sZ," % datetime.datetime.fromtimestamp(
                  round(instant(o["peak"])), datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S")) and
              "least angle %.3f degrees" % o["least_angle"] in e["description"] for e, o in zip(events, outages)),
          "each event spans its outage (UTC), its DESCRIPTION gives the peak and least angle", events[:1])
    uids = [e["uid"] for e in events]
    env2 = dict(os.environ, SOURCE_DATE_EPOCH="1800000000")
    status, again, err = run(sun, arguments, env=env2)
    check(len(set(uids)) == len(uids) and all(uid.endswith("@51.5000N-0.1300W.zenola-sun") for uid in uids) and
          re.findall(r"UID:[^\r]*", unfolded(again)) == re.findall(r"UID:[^\r]*", unfolded(out)),
          "UIDs are unique and stable from run to run (site, satellite, day)", uids[:3])
    status, other, err = run(sun, ["51.6N", "0.13W"] + arguments[2:], env=env)
    check(not set(re.findall(r"UID:[^\r]*", unfolded(other))) & set(re.findall(r"UID:[^\r]*", unfolded(out))),
          "another site's events have other UIDs")


def check_csv_and_table(sun):
    arguments = LONDON + ASTRA + ["--year", "2027"]
    document, err = json_run(sun, arguments)
    status, out, err = run(sun, arguments + ["--format", "csv"])
    lines = out.splitlines()
    comments = [l for l in lines if l.startswith("#")]
    rows = [l.split(",") for l in lines[len(comments) + 1:]]
    outages = document["satellites"][-1]["outages"] if document else []
    check(status == 0 and any("not a prediction of the carrier-to-noise ratio" in c for c in comments) and
          lines[len(comments)] == "name,longitude,kind,time,start,end,seconds,least_angle,limit,azimuth,sun_elevation" and
          [r[3] for r in rows if r[0] == "ASTRA 2"] == [o["peak"] for o in outages] and
          all(r[2] == "outage" for r in rows),
          "csv: the rule on top, then a line per outage with the json's times", lines[:6] + [err])
    status, out, err = run(sun, LONDON + ASTRA + ["--align", "2027-06-01", "--format", "csv", "--tz", "Europe/London"])
    align_rows = [l.split(",") for l in out.splitlines() if l.startswith("ASTRA 2,")]
    check(status == 0 and [r[2] for r in align_rows] == ["sun"] and align_rows[0][3].startswith("2027-06-01T10:40:"),
          "csv: an alignment's line, its time in UTC", out[-300:] + err)

    status, out, err = run(sun, LONDON + ASTRA + ["--align", "2027-06-01", "--tz", "Europe/London"])
    check(status == 0 and "days and times in Europe/London" in out and re.search(r"\n  11:40:\d\d  BST    sun ", out) and
          "not a prediction of the carrier-to-noise ratio" in out.replace("\n", " ") and
          max(len(l) for l in out.splitlines()) <= 80,
          "the table names its zone and gives the alignment in local time (11:40 BST, 10:40 UTC)", out[-600:] + err)
    # A name a spreadsheet would run as a formula is written as text, after a '.
    status, out, err = run(sun, LONDON + ["--satellite", "28.2E=-1+2", "--satellite", "28.2E==A1", "--year", "2027",
                                          "--format", "csv"])
    names = {l.split(",")[0] for l in out.splitlines()[5:] if l.split(",")[1:2] == ["28.2"]}
    check(status == 0 and names == {"'-1+2", "'=A1"}, "csv: formula-like names written as text", sorted(names) + [err])
    status, out, err = run(sun, LONDON + ["--satellite", "100E=FAR EAST", "--year", "2027"])
    check(status == 0 and "FAR EAST (100E): elevation -" in out and "below the horizon: no outages" in out,
          "a satellite below the horizon is listed as such", out[-300:] + err)
    status, out, err = run(sun, LONDON + ["--satellite", "100E=FAR EAST", "--year", "2027", "--visible", "--format", "json"])
    check(status == 0 and "FAR EAST" not in out, "--visible leaves it out", out[-300:] + err)


def check_periods(sun):
    document, err = json_run(sun, LONDON + ASTRA + ["--year", "2027", "--tz", "UTC"])
    outages = document["satellites"][-1]["outages"] if document else []
    first_day = outages[0]["peak"][:10] if outages else "2027-01-01"
    one, err = json_run(sun, LONDON + ASTRA + ["--from", first_day, "--to", first_day, "--tz", "UTC"])
    check(one is not None and one["satellites"][-1]["outages"] == outages[:1] and
          one["period"] == {"from": first_day, "to": first_day},
          "--from DAY --to DAY gives that day's outage, as in the year's", err)
    # Kiritimati is 14 hours ahead of UTC: its 1 March ends at 10:00 UTC, before London's
    # outage of the same date (10:08 UTC), which falls on Kiritimati's 2 March.
    march, err = json_run(sun, LONDON + ASTRA + ["--from", "2027-03-01", "--to", "2027-03-01", "--tz", "Pacific/Kiritimati"])
    peaks = [o["peak"][:10] for o in march["satellites"][-1]["outages"]] if march else []
    check(peaks == ["2027-02-28"], "the period is made of the zone's local days", (peaks, err))
    before = datetime.datetime.now().year
    document, err = json_run(sun, LONDON + ASTRA + ["--tz", "UTC"])
    after = datetime.datetime.now().year
    check(document is not None and document["period"]["from"] in ("%d-01-01" % before, "%d-01-01" % after) and
          document["period"]["to"][5:] == "12-31", "the period is this year by default", err)
    document, err = json_run(sun, LONDON + ASTRA + ["--year", "2100", "--tz", "UTC"])
    check(document is not None and len(document["satellites"][-1]["outages"]) > 8,
          "a year long after ERFA's leap-second table (2100) is answered", err)


GOLDEN = [  # file, arguments
    ("london-2027.table", LONDON + ASTRA + ["--year", "2027", "--tz", "Europe/London"]),
    ("sydney-align.table", ["33.8688S", "151.2093E", "--height", "50", "--satellite", "160E=OPTUS D1",
                            "--satellite", "156E=OPTUS D3", "--align", "2027-09-10", "--tz", "Australia/Sydney"]),
]


def check_golden(sun, update):
    for name, arguments in GOLDEN:
        path = os.path.join(HERE, name)
        status, out, err = run(sun, arguments + ["--band", "ku"])
        if update:
            with open(path, "w") as f:
                f.write(out)
            print("written", path)
            continue
        with open(path) as f:
            golden = f.read()
        check(status == 0 and err == "" and out == golden, "the output of %s is the golden %s" % (
            " ".join(arguments), name), err or [(a, b) for a, b in zip(out.splitlines(), golden.splitlines()) if a != b][:3])


def check_help_and_dispatch(root, build):
    env = dispatch_environment(build)
    arguments = LONDON + ASTRA + ["--from", "2027-03-01", "--to", "2027-03-03", "--format", "csv"]
    direct = run([os.path.join(build, "programs", "zenola-sun")], arguments)
    done = zenola(root, env, ["sun"] + arguments)
    check(done.returncode == 0 and direct[0] == 0 and done.stdout.decode() == direct[1],
          "./zenola sun runs the command with its arguments", done.stderr.decode()[-500:])
    done = zenola(root, env, ["sun"] + LONDON + ["--dish", "0"])
    check(done.returncode == 2 and done.stdout == b"" and done.stderr.decode().endswith(
          PREFIX + "--dish: 0 m is not a dish's diameter: more than 0 and at most 100 m\n"),
          "./zenola sun hands on the command's refusal and status", done.stderr.decode()[-300:])
    done = zenola(root, env, ["sun", "--help"], text=True)
    out = done.stdout
    check(done.returncode == 0 and out.startswith("usage: zenola sun LAT LON") and
          "not a prediction of the carrier-to-noise ratio" in out.replace("\n", " ") and
          "theta/2 + r" in out and "UT1 is taken as UTC" in out and "37 s" in out and
          max(len(line) for line in out.splitlines()) <= 80,
          "zenola sun --help: the usage, the rule and its nature, UT1 and TAI - UTC, within 80 columns", done.stderr)
    page = manual_page(root, env)
    options = sorted(set(re.findall(r"--[a-z-]+", out)))
    missing = [option for option in options if option not in page]
    # man may break a long word at its hyphen: the text is joined again before it is read.
    words = " ".join(re.sub("\u2010\\s+", "", page).split())
    check(page != "" and len(options) >= 15 and not missing and
          "not a prediction of the carrier-to-noise ratio" in words.replace("\u2010", "-"),
          "the manual page tells of every option of zenola sun --help, and of the rule", missing)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--programs", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--update", action="store_true")
    options = parser.parse_args()
    sun = [os.path.join(options.programs, "zenola-sun")]
    angles = [os.path.join(options.programs, "zenola-angles")]
    if options.update:
        check_golden(sun, True)
        return 0
    work = tempfile.mkdtemp(prefix="zenola-sun-")
    try:
        check_zone_refusals(sun)
        check_outages(sun)
        check_dish_sizes(sun)
        check_align(sun, angles)
        check_calendar(sun, work)
        check_csv_and_table(sun)
        check_periods(sun)
        check_golden(sun, False)
        check_full_output(sun, (LONDON + ASTRA + ["--year", "2027"], ["--help"]), PREFIX)
        check_help_and_dispatch(options.root, options.build)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return checks.outcome("all passed")


if __name__ == "__main__":
    sys.exit(main())
