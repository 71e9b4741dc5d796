# The zenola command's arguments, read the same way by ./zenola in the source tree and by
# the installed command (which has this text built into it). POSIX sh, so that both the
# bash of the source tree and the installed /bin/sh script can use it.
#
# zenola_read_command_line VERSION [ARGUMENT...]
#   Returns when there is nothing to do but start the suite. --help and --version print to
#   standard output and exit 0; any other argument prints the usage to standard error and
#   exits 2, before anything is built or started.

zenola_usage() {
  echo "usage: zenola [--help | --version]"
  echo "       zenola --web [--port N] [--open] [--sessions N] [--reattach-seconds N]"
  echo "       zenola angles LAT LON [options]"
  echo "       zenola sun LAT LON [options]"
  echo "       zenola mount LAT LON [options]"
}

zenola_help() {
  zenola_usage
  cat <<'EOF'

ZENOLA is a suite of text-mode tools for people who install and aim home
satellite-TV dishes. It takes the whole terminal (at least 80 x 24) for its
screens: a title, a main menu, and the satellite information tool, which works
out the focal length and F/D ratio of a dish, the concrete for a square pad or
a pier mount, and the look angles from a site to the satellites of a built-in
catalogue, with reports on a printer. Keys answer the menus at once; 7 at the
main menu leaves. Ctrl+C stands for the PC's Ctrl+Break.

Options:
  --help      show this help and exit
  --version   show the version and exit
  --web       serve the suite to a browser on this machine only (127.0.0.1):
              prints the address to open, each tab a session of its own;
              --port N (0, the default: a free port), --open (start the
              desktop's browser), --sessions N (at most N at once, 16 by
              default), --reattach-seconds N (how long a session waits for
              its tab to come back, 30 by default); Ctrl+C ends it

Scripted runs (settings in the environment; the terminal is not used):
  ZENOLA_KEYS=FILE      keys come from the key script FILE
  ZENOLA_SCREEN=FILE    append a snapshot of the screen to FILE before each key
  ZENOLA_SOUND=FILE     append one line per tone to FILE (a .wav FILE records
                        the sound instead)
  ZENOLA_CLOCK='YYYY-MM-DD HH:MM:SS'
                        where the virtual clock starts (default: now)
  When the key script is used up, the session ends with exit status 3.

Printing:
  ZENOLA_PRINTER=PATH   append each report to a file or a device
  ZENOLA_PRINTER='|COMMAND ARGUMENT...'
                        feed each report to a spooler command (run directly,
                        never through a shell)
  Without ZENOLA_PRINTER, reports go to the default print queue. A report that
  cannot be printed is kept in $XDG_DATA_HOME/zenola/unprinted/ (or
  ~/.local/share/zenola/unprinted/ when XDG_DATA_HOME is not set), and its file
  is named on standard error when the suite ends.

Field commands, without the screens (each one's --help lists its options):
  zenola angles LAT LON [options]
                        the look angles from a site to today's satellites (the
                        DVB-S scan tables of dtv-scan-tables) or any catalogue,
                        a line each: elevation, true and magnetic azimuth (the
                        declination from the World Magnetic Model 2025) and
                        LNB skew, as a table, CSV, JSON or an SVG sky chart
  zenola sun LAT LON [options]
                        the sun outages of a year at each satellite (the days
                        and minutes the sun stands behind it), and with
                        --align DATE the moments the sun stands at its azimuth,
                        as a table, CSV, JSON or an iCalendar file
  zenola mount LAT LON [options]
                        setting up a polar mount or a dish motor: the true
                        and the best modified mount, each satellite's turn,
                        the error each mount leaves and the motor formula's
                        angle, as a table, CSV, JSON or an SVG error chart

The manual page zenola(1) says more.
EOF
}

zenola_read_command_line() {
  zenola_version=$1
  shift
  zenola_show_help=false
  zenola_show_version=false
  # Every argument is looked at before any is acted on, so that a wrong one is never
  # passed over.
  for zenola_argument in "$@"; do
    case $zenola_argument in
      --help) zenola_show_help=true ;;
      --version) zenola_show_version=true ;;
      *)
        printf 'zenola: unknown argument: %s\n' "$zenola_argument" >&2
        zenola_usage >&2
        echo "Try 'zenola --help' for more." >&2
        exit 2
        ;;
    esac
  done
  if $zenola_show_help; then
    zenola_help
    exit 0
  fi
  if $zenola_show_version; then
    echo "zenola $zenola_version"
    exit 0
  fi
}
