#!/usr/bin/env bash
# The manual page zenola(1): man renders it without a warning, both as lintian renders a
# package's pages and as `man --warnings` does by default, and it tells of every option and
# setting that `zenola --help` names.
# Usage: manual_page_test.sh SOURCE_TREE
set -euo pipefail
source_tree=$1
page=$source_tree/launcher/zenola.1
command -v man >/dev/null || { echo "skipped: man is not installed"; exit 77; }
passed=0
failed=0
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
    passed=$((passed + 1))
  else
    echo "FAIL $what"
    failed=$((failed + 1))
  fi
}

lintian_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
check "no warning when rendered as lintian does: $lintian_warnings" test -z "$lintian_warnings"
man_warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
check "no warning from man --warnings -l: $man_warnings" test -z "$man_warnings"

text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
check "the page is named zenola in section 1" grep -q '^ZENOLA(1)' <<<"$text"
names=$(ZENOLA_BUILD=/nonexistent "$source_tree/zenola" --help | grep -oE -- '--[a-z-]+|\b(ZENOLA|XDG)_[A-Z_]+' | sort -u)
for name in $names; do
  check "the page tells of $name" grep -qF -- "$name" <<<"$text"
done
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
