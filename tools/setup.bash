# The set-up that ./zenola, ./run-tests and .ci/run share, sourced by each: the Debian
# packages a task needs (the groups of tools/debian-packages), and a build folder that is
# configured afresh whenever it cannot be used as it is.
#
# Before sourcing, set setup_root (the source tree), setup_name (the command's name, which
# starts every line it prints), setup_log (where apt-get's output goes) and, where it differs
# from the name, setup_command (the command as the user typed it, which the lines that say
# what to run again name). Nothing here runs on its own.

# setup_packages_of GROUP...
#   Prints the packages of the groups, one a line, as the list writes them.
setup_packages_of() {
  local line group wanted
  while IFS= read -r line; do
    [[ $line =~ ^([a-z]+):(.*)$ ]] || continue
    group=${BASH_REMATCH[1]}
    for wanted in "$@"; do
      if [ "$group" = "$wanted" ]; then
        local package
        for package in ${BASH_REMATCH[2]}; do echo "$package"; done
      fi
    done
  done <"$setup_root/tools/debian-packages"
}

# setup_groups
#   Prints the name of every group of the list, one a line.
setup_groups() {
  local line
  while IFS= read -r line; do
    if [[ $line =~ ^([a-z]+): ]]; then echo "${BASH_REMATCH[1]}"; fi
  done <"$setup_root/tools/debian-packages"
}

# setup_reason_of GROUP
#   What the group's packages are for: its comment line "# GROUP: what for" in the list.
setup_reason_of() {
  local line
  while IFS= read -r line; do
    if [[ $line == "# $1: "* ]]; then
      echo "${line#"# $1: "}"
      return
    fi
  done <"$setup_root/tools/debian-packages"
}

# setup_missing_packages PACKAGE...
#   Prints, one a line and by name only, those of the packages that are not present. A
#   package is present when dpkg has it installed, when an installed package provides it
#   (Node's own nodejs provides npm, and Debian's npm would conflict with it), or, written
#   NAME(COMMAND), when COMMAND is on the PATH whoever installed it.
setup_missing_packages() {
  local -A command_of=()
  local -a names=()
  local entry name
  for entry in "$@"; do
    if [[ $entry =~ ^([^()]+)\((.+)\)$ ]]; then
      name=${BASH_REMATCH[1]}
      command_of[$name]=${BASH_REMATCH[2]}
    else
      name=$entry
    fi
    names+=("$name")
  done
  [ ${#names[@]} -gt 0 ] || return 0

  local -A installed=()
  local status
  if command -v dpkg-query >/dev/null; then
    while read -r name status; do
      [ "$status" = ii ] && installed[$name]=1
    done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${names[@]}" 2>/dev/null || true)
  fi
  local -a missing=()
  for name in "${names[@]}"; do
    [ -n "${installed[$name]:-}" ] && continue
    if [ -n "${command_of[$name]:-}" ] && command -v "${command_of[$name]}" >/dev/null; then continue; fi
    missing+=("$name")
  done
  [ ${#missing[@]} -gt 0 ] || return 0

  # Only when something seems missing: what the installed packages provide.
  local -A provided=()
  local provides item
  if command -v dpkg-query >/dev/null; then
    while read -r status provides; do
      [ "$status" = ii ] || continue
      IFS=',' read -ra items <<<"$provides"
      for item in "${items[@]}"; do
        item=${item# }
        provided[${item%% *}]=1
      done
    done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null || true)
  fi
  for name in "${missing[@]}"; do
    [ -n "${provided[$name]:-}" ] || echo "$name"
  done
}

# setup_command_as_typed COMMAND ARGUMENT...
#   The command line to run again, as the user typed it as far as it can be known: the
#   suite's settings in the environment (ZENOLA_...=VALUE, which a line such as
#   `ZENOLA_PRINTER=~/r.prn ./zenola` sets for the command alone) before the command and its
#   arguments, each quoted where the shell needs it.
setup_command_as_typed() {
  local name line=""
  for name in $(compgen -e); do
    [[ $name == ZENOLA_* ]] && line+=$(printf '%s=%q ' "$name" "${!name}")
  done
  line+=$(printf '%q ' "$@")
  echo "${line% }"
}

# setup_tell_install_line PACKAGE...
#   The command line that installs the packages, for the user to run as root.
setup_tell_install_line() {
  echo "$setup_name: install them as root, then run ${setup_command:-$setup_name} again:" >&2
  echo "  apt-get update && apt-get install --no-install-recommends $*" >&2
}

# setup_install GROUP...
#   Makes sure every package of the groups is present. As root it installs what is missing
#   with apt-get, after one line saying what and why; as another user it does the same
#   through sudo where sudo is there, showing the commands before sudo asks for a password.
#   apt-get's own output goes to $setup_log and is shown only when it fails. Without root
#   or sudo, it prints the apt-get line to run and returns 1; so it does when apt-get fails.
setup_install() {
  local group
  local -a missing=() why=()
  for group in "$@"; do
    local -a packages=()
    mapfile -t packages < <(setup_packages_of "$group")
    local -a absent=()
    mapfile -t absent < <(setup_missing_packages "${packages[@]}")
    # A package of two groups is named once, with the first.
    local -a new=()
    local package
    for package in "${absent[@]}"; do
      [[ " ${missing[*]} " == *" $package "* ]] || new+=("$package")
    done
    absent=("${new[@]}")
    if [ ${#absent[@]} -gt 0 ]; then
      missing+=("${absent[@]}")
      why+=("${absent[*]} ($(setup_reason_of "$group"))")
    fi
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local what=${why[0]} part
  for part in "${why[@]:1}"; do what+=", $part"; done

  local -a install=(apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "${missing[@]}")
  local -a update=(apt-get update -o DPkg::Lock::Timeout=300)
  local -a elevate=()
  if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "$setup_name: these Debian packages are missing: $what" >&2
      setup_tell_install_line "${missing[@]}"
      return 1
    fi
    elevate=(sudo DEBIAN_FRONTEND=noninteractive)
  fi
  echo "$setup_name: installing $what; apt-get's output goes to $setup_log" >&2
  if [ ${#elevate[@]} -gt 0 ]; then
    echo "$setup_name: through sudo, which may ask for your password:" >&2
    echo "  ${elevate[*]} ${update[*]}" >&2
    echo "  ${elevate[*]} ${install[*]}" >&2
  fi
  # The log is the clone's owner's file; apt-get's output only goes into it.
  setup_run setup_make_log || return 1
  if ! { DEBIAN_FRONTEND=noninteractive "${elevate[@]}" "${update[@]}" &&
         DEBIAN_FRONTEND=noninteractive "${elevate[@]}" "${install[@]}"; } </dev/null >"$setup_log" 2>&1; then
    # apt-get ends with its reason; the lines before it say what it was doing.
    tail -n 15 "$setup_log" >&2
    echo "$setup_name: the packages could not be installed (apt-get's whole output: $setup_log)" >&2
    # sudo may be there without letting this user install.
    if [ ${#elevate[@]} -gt 0 ]; then setup_tell_install_line "${missing[@]}"; fi
    return 1
  fi
}

# setup_make_log
#   Makes $setup_log, empty, and its folder.
setup_make_log() {
  mkdir -p "$(dirname "$setup_log")" && : >"$setup_log"
}

# setup_find_owner
#   Who must own what the command writes in the clone, when that is not the user running it:
#   as root in a clone that another user owns, that user. Sets setup_owner to the user's name
#   (empty when the command writes as itself) and setup_owner_uid, _gid and _home. Returns 1,
#   after one line saying what to do, when the clone's owner has no account on this machine.
setup_find_owner() {
  setup_owner=""
  setup_owner_checked=1
  # -O: the clone is the running user's own (the usual case, decided without a program).
  if [ -O "$setup_root" ] || [ "$(id -u)" != 0 ]; then return 0; fi
  local uid entry
  uid=$(stat -c %u "$setup_root")
  if ! entry=$(getent passwd "$uid"); then
    echo "$setup_name: $setup_root belongs to user id $uid, who has no account here; give the clone to a user (chown -R USER $setup_root) and run ${setup_command:-$setup_name} again" >&2
    return 1
  fi
  local -a fields
  IFS=: read -ra fields <<<"$entry"
  setup_owner=${fields[0]}
  setup_owner_uid=${fields[2]}
  setup_owner_gid=${fields[3]}
  setup_owner_home=${fields[5]}
}

# setup_run COMMAND ARGUMENT...
#   Runs the command, which may be a function of this file: as the clone's owner when the
#   command runs as root in a clone another user owns (setup_find_owner), so that the clone
#   never holds a file its owner cannot change; as it is otherwise. The owner runs it with
#   their own groups, home and name, and no runtime folder of root's; the rest of the
#   environment is kept.
setup_run() {
  if [ -z "${setup_owner_checked:-}" ]; then setup_find_owner || return 1; fi
  if [ -z "$setup_owner" ]; then
    "$@"
    return
  fi
  setpriv --reuid="$setup_owner_uid" --regid="$setup_owner_gid" --init-groups -- \
    env -u XDG_RUNTIME_DIR HOME="$setup_owner_home" USER="$setup_owner" LOGNAME="$setup_owner" \
    bash -c 'setup_root=$1 setup_name=$2 setup_log=$3 setup_command=$4; shift 4; . "$setup_root/tools/setup.bash"; "$@"' \
    setup "$setup_root" "$setup_name" "$setup_log" "${setup_command:-$setup_name}" "$@"
}

# setup_tell_foreign_files FOLDER
#   Returns 1, after one line saying what to do, when FOLDER holds a file of another user (a
#   run as root before left it) that this user could not change; a user other than root only.
setup_tell_foreign_files() {
  [ -e "$1" ] && [ "$(id -u)" != 0 ] || return 0
  local foreign
  foreign=$(find "$1" ! -user "$(id -u)" -print -quit 2>/dev/null)
  [ -n "$foreign" ] || return 0
  local whose
  whose=$(stat -c %U "$foreign")
  if [ "$foreign" = "$1" ]; then whose="$1 belongs to $whose"; else whose="$1 holds $foreign, which belongs to $whose"; fi
  echo "$setup_name: $whose (left by a run as that user); remove it as root (rm -rf $1) and run ${setup_command:-$setup_name} again" >&2
  return 1
}

# setup_generator
#   The generator a build folder is made with: Ninja where it is installed, else Makefiles.
setup_generator() {
  if command -v ninja >/dev/null; then echo Ninja; else echo "Unix Makefiles"; fi
}

# setup_cache_value FILE NAME
setup_cache_value() {
  local line
  while IFS= read -r line; do
    if [[ $line == "$2:"*=* ]]; then
      echo "${line#*=}"
      return
    fi
  done <"$1"
}

# setup_stale_reason BUILD
#   Why the build folder cannot be used as it is, or nothing when it can (or is new).
setup_stale_reason() {
  local build=$1 cache=$1/CMakeCache.txt
  [ -f "$cache" ] || return 0
  local home folder generator
  home=$(setup_cache_value "$cache" CMAKE_HOME_DIRECTORY)
  folder=$(setup_cache_value "$cache" CMAKE_CACHEFILE_DIR)
  generator=$(setup_cache_value "$cache" CMAKE_GENERATOR)
  if ! [ "$home" -ef "$setup_root" ]; then
    echo "it was made for the source tree in ${home:-an unknown folder}"
  elif ! [ "$folder" -ef "$build" ]; then
    echo "it was made in ${folder:-an unknown folder}"
  elif [ "$generator" != "$(setup_generator)" ]; then
    echo "it was made by ${generator:-an unknown generator}"
  else
    local build_file=Makefile
    [ "$generator" = Ninja ] && build_file=build.ninja
    # CMake writes the build file last, only when the whole configure succeeded.
    [ -f "$build/$build_file" ] || echo "its last configure did not finish"
  fi
}

# setup_configure BUILD CMAKE_ARGUMENT...
#   Configures the build folder with the arguments; afresh, without the old cache, when its
#   configure failed or was cut short, another generator made it, or it belongs to another
#   folder (a moved checkout). CMake's messages go to BUILD/configure.log and are shown when
#   it fails. Returns 1 when the folder cannot be configured.
setup_configure() {
  local build=$1
  shift
  local reason
  local -a fresh=()
  setup_tell_foreign_files "$build" || return 1
  reason=$(setup_stale_reason "$build")
  if [ -n "$reason" ]; then
    echo "$setup_name: configuring $build afresh: $reason" >&2
    fresh=(--fresh)
  elif [ ! -f "$build/CMakeCache.txt" ]; then
    echo "$setup_name: configuring the build in $build" >&2
  fi
  mkdir -p "$build"
  if ! cmake "${fresh[@]}" -S "$setup_root" -B "$build" -G "$(setup_generator)" "$@" >"$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    echo "$setup_name: the build could not be configured (see above; also in $build/configure.log)" >&2
    return 1
  fi
}

# setup_configure_if_needed BUILD CMAKE_ARGUMENT...
#   As setup_configure, for a folder that is new or cannot be used as it is; a folder that
#   can is left as it is configured (its build re-runs CMake where the sources ask for it).
setup_configure_if_needed() {
  if [ ! -f "$1/CMakeCache.txt" ] || [ -n "$(setup_stale_reason "$1")" ]; then
    setup_configure "$@"
  fi
}

# setup_build BUILD CMAKE_BUILD_ARGUMENT...
#   Builds in parallel, one job per core with either generator.
setup_build() {
  local build=$1
  shift
  cmake --build "$build" --parallel "$(nproc)" "$@"
}

# setup_build_quietly BUILD LOG CMAKE_BUILD_ARGUMENT...
#   As setup_build, with the build's output in LOG. Returns 1 when the build fails.
setup_build_quietly() {
  local build=$1 log=$2
  shift 2
  setup_build "$build" "$@" >"$log" 2>&1
}

# setup_web_scripts [tests]
#   Fetches the browser page's scripts where they are missing or were fetched for an older
#   web/package-lock.json than the tree's (npm ci, pinned by that lock file; npm keeps the one
#   it fetched for as node_modules/.package-lock.json). Serving and packaging the page need
#   only its own scripts (npm's dependencies, fetched without the development ones); with
#   "tests", the browser tests' driver too (playwright-core, a development dependency).
#   Returns 1, after npm's reason, when npm cannot.
setup_web_scripts() {
  local modules=$setup_root/web/node_modules
  local -a omit=(--omit=dev)
  local what="the page's scripts"
  if [ "${1:-}" = tests ]; then
    omit=()
    what="the page's scripts and its tests' driver"
  fi
  [ -d "$modules/@xterm/xterm" ] && { [ ${#omit[@]} -gt 0 ] || [ -d "$modules/playwright-core" ]; } &&
    [ -f "$modules/.package-lock.json" ] && [ ! "$setup_root/web/package-lock.json" -nt "$modules/.package-lock.json" ] &&
    return 0
  setup_tell_foreign_files "$setup_root/web/node_modules" || return 1
  echo "$setup_name: fetching $what (npm ci${omit[*]:+ ${omit[*]}} in web/)" >&2
  if ! (cd "$setup_root/web" && npm ci "${omit[@]}" --no-audit --no-fund >&2); then
    echo "$setup_name: npm could not fetch $what (see above)" >&2
    return 1
  fi
}

# setup_record_suite_inputs BUILD
#   Prints, one a line and relative to the source tree, every path of the tree the suite's
#   programs are built from, as the build itself records them: the inputs Ninja lists for the
#   suite's target, the headers its compiler reported for each object (Ninja's log of
#   dependencies), the files CMake reads when it configures, and the folder of each of these
#   and of each folder CMake lists files of (a file that came or went changes only its
#   folder's time). Nothing for a build that Ninja does not run, which then has no record.
setup_record_suite_inputs() {
  local build=$1
  [ -f "$build/build.ninja" ] || return 0
  local root build_folder
  root=$(cd "$setup_root" && pwd -P)
  build_folder=$(cd "$build" && pwd -P)
  {
    # Ninja quotes a path as the shell would where it holds a character the shell reads.
    ninja -C "$build" -t inputs zenola_suite | sed "s/^'\(.*\)'\$/\1/" >"$build/zenola-suite.inputs"
    # What the build made on the way (objects, named within it) has the files its compiler
    # read in the log of dependencies.
    grep -v '^[^/.]' "$build/zenola-suite.inputs"
    grep '^[^/.]' "$build/zenola-suite.inputs" | xargs -r -d '\n' ninja -C "$build" -t deps | sed -n 's/^    //p'
    # The build file's own rule names what a change asks CMake to run again for.
    sed -n 's/^build build\.ninja: RERUN_CMAKE [^|]*| //p' "$build/build.ninja" | tr ' ' '\n'
    # The folders CMake lists files of; one named by a pattern holds only tests' cases.
    if [ -f "$build/CMakeFiles/VerifyGlobs.cmake" ]; then
      sed -n 's|^file(GLOB[_A-Z]* NEW_GLOB.*"\([^"*?[]*\)/[^/"]*")$|\1/.|p' "$build/CMakeFiles/VerifyGlobs.cmake"
    fi
  } | (cd "$build_folder" && xargs -r -d '\n' realpath -m --) |
    awk -v root="$root/" -v build="$build_folder/" '
      index($0, root) == 1 && index($0 "/", build) != 1 {
        path = substr($0, length(root) + 1)
        print path
        if (sub("/[^/]*$", "", path)) print path
      }' | sort -u
  rm -f "$build/zenola-suite.inputs"
}

# setup_build_programs BUILD
#   What ./zenola builds: the build folder configured for the programs without the tests
#   where it needs it, then the suite's programs and what is installed with them. The build's
#   progress goes to standard error, without the lines a build prints when it has nothing to
#   do. BUILD/zenola-suite.stamp lists what the programs were built from
#   (setup_record_suite_inputs), and bears the time the build started, so whatever changed
#   after it asks for a build again. Returns 1 when the build fails.
setup_build_programs() {
  local build=$1 stamp=$1/zenola-suite.stamp
  setup_tell_foreign_files "$build" || return 1
  setup_configure_if_needed "$build" -DZENOLA_TESTS=OFF || return 1
  local idle_lines='^(ninja: no work to do\.|\[0/[0-9]+\] Re-checking globbed directories\.\.\.|\[ *[0-9]+%\] Built target .*)$'
  rm -f "$stamp"
  : >"$stamp.new"
  local status=0
  setup_build "$build" --target zenola_suite 2>&1 | { grep --line-buffered -v -E "$idle_lines" || true; } >&2 ||
    status=$?
  if [ "$status" -ne 0 ]; then
    rm -f "$stamp.new"
    echo "$setup_name: the build failed (see above)" >&2
    return 1
  fi
  # A build without a record of its inputs keeps no stamp: each start then asks the build.
  local record
  record=$(setup_record_suite_inputs "$build")
  if [ -z "$record" ]; then
    rm -f "$stamp.new"
    return 0
  fi
  echo "$record" >"$stamp.record"
  touch -r "$stamp.new" "$stamp.record"
  rm -f "$stamp.new"
  mv -f "$stamp.record" "$stamp"
}
