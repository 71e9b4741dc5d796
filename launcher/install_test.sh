#!/usr/bin/env bash
# `cmake --install` into a prefix of its own, then a scripted session started from another
# folder: once by the installed command's path, once through a link to it on the PATH. Each
# must give the transcript and tones of the build tree's golden case. The manual page is
# installed beside the command.
# Usage: install_test.sh SOURCE_TREE BUILD_FOLDER
set -euo pipefail
source_tree=$1
build=$2
work=$(mktemp -d -t zenola-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
mkdir "$work/bin" "$work/elsewhere"
ln -s "$work/prefix/bin/zenola" "$work/bin/zenola"
case=$source_tree/launcher/e2e/satellite-tool

for command in "$work/prefix/bin/zenola" zenola; do
  rm -f "$work/screen" "$work/sound"
  status=0
  (cd "$work/elsewhere" && env -u COMSPEC -u ZENOLA_MACHINE -u ZENOLA_PRINTER PATH="$work/bin:$PATH" \
     ZENOLA_KEYS="$case/keys" ZENOLA_SCREEN="$work/screen" ZENOLA_SOUND="$work/sound" \
     ZENOLA_CLOCK="1989-03-07 14:15:00" "$command" </dev/null) || status=$?
  if [ "$status" = 0 ] && cmp -s "$case/expected.screen" "$work/screen" && cmp -s "$case/expected.sound" "$work/sound"; then
    echo "ok   the installed suite started as '$command' runs the session as the build tree does"
    passed=$((passed + 1))
  else
    echo "FAIL the installed suite started as '$command': status $status, transcript or tones differ"
    diff "$case/expected.screen" "$work/screen" | head -20 || true
    failed=$((failed + 1))
  fi
done
page=$work/prefix/share/man/man1/zenola.1.gz
if [ -f "$page" ] && [ "$(MANWIDTH=80 man -l "$page" 2>&1)" = "$(MANWIDTH=80 man -l "$source_tree/launcher/zenola.1" 2>&1)" ]; then
  echo "ok   the manual page is installed as man/man1/zenola.1.gz and reads as its source"
  passed=$((passed + 1))
else
  echo "FAIL the manual page is not installed as man/man1/zenola.1.gz, or reads otherwise than its source"
  failed=$((failed + 1))
fi
# The field command: the installed `zenola angles` reads the model installed beside it (and
# nothing the environment points to) and prints what the build tree's prints.
arguments=(40:30N 90W --date 2026-06-01 --satellite 19.2E=ASTRA --format csv)
expected=$("$build/programs/zenola-angles" "${arguments[@]}")
status=0
got=$(cd "$work/elsewhere" && PATH="$work/bin:$PATH" GEOGRAPHICLIB_MAGNETIC_PATH=/nonexistent GEOGRAPHICLIB_DATA=/nonexistent \
        zenola angles "${arguments[@]}" 2>&1) || status=$?
if [ "$status" = 0 ] && [ "$got" = "$expected" ] && [ -f "$work/prefix/share/zenola/magnetic/wmm2025.wmm.cof" ]; then
  echo "ok   the installed 'zenola angles' finds its model in share/zenola/magnetic and prints as the build tree's"
  passed=$((passed + 1))
else
  echo "FAIL the installed 'zenola angles': status $status, printed: ${got:0:300}"
  failed=$((failed + 1))
fi
# The installed `zenola mount` answers as the build tree's, north and south of the equator.
for site in "45N 7E" "33.87S 151.2E"; do
  read -r -a arguments <<<"$site --format csv"
  expected=$("$build/programs/zenola-mount" "${arguments[@]}")
  status=0
  got=$(cd "$work/elsewhere" && PATH="$work/bin:$PATH" zenola mount "${arguments[@]}" 2>&1) || status=$?
  if [ "$status" = 0 ] && [ "$got" = "$expected" ] && [ -n "$got" ]; then
    echo "ok   the installed 'zenola mount $site' prints as the build tree's"
    passed=$((passed + 1))
  else
    echo "FAIL the installed 'zenola mount $site': status $status, printed: ${got:0:300}"
    failed=$((failed + 1))
  fi
done
# The browser front end, where the build has it: the installed command serves the page. The
# build decides, so a server the install left out fails here.
if [ -x "$build/web/zenola-web" ]; then
  (cd "$work/elsewhere" && exec "$work/prefix/bin/zenola" --web >"$work/web.out" 2>&1) &
  server=$!
  for _ in $(seq 50); do [ -s "$work/web.out" ] && break; sleep 0.1; done
  address=$(head -n 1 "$work/web.out")
  page=$(curl -s "${address%%#*}" 2>/dev/null || python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1]).read().decode())' "${address%%#*}" 2>/dev/null || true)
  kill -TERM "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  if [[ $address =~ ^http://127\.0\.0\.1:[0-9]+/#k=[A-Za-z0-9_-]{43}$ ]] && [[ $page == *"/page.js"* ]]; then
    echo "ok   the installed 'zenola --web' prints its address and serves the page"
    passed=$((passed + 1))
  else
    echo "FAIL the installed 'zenola --web': printed '$address'"
    failed=$((failed + 1))
  fi
fi
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
