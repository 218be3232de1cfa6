#!/usr/bin/env bash
# The manual page renders without a warning, has its sections, and documents every switch that
# --help lists.  Usage: man_page_test.sh PAGE PROGRAM
set -uo pipefail
page="$1" program="$2"
fail=0
say() { echo "FAIL: $*"; fail=1; }

warnings="$(groff -ww -man -Tutf8 -z "$page" 2>&1 >/dev/null)" || say "groff failed"
[ -z "$warnings" ] || say "groff -ww: $warnings"
warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)" || say "man -l failed"
[ -z "$warnings" ] || say "man --warnings: $warnings"

text="$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)"
for section in NAME SYNOPSIS DESCRIPTION ACTIONS SWITCHES "EXIT STATUS" FILES EXAMPLES; do
  grep -qx "$section" <<<"$text" || say "no section $section"
done
grep -q 'dorvalin \[SOURCE \[TARGET \[EXCLUDE\]\]\] \[SWITCHES\]' <<<"$text" || say "no synopsis"
grep -q '/usr/local/bin/dorvalin .* --run --hide' <<<"$text" || say "no cron example"

# Every switch of the help text, in the page's lower-case spelling.
switches="$(HOME="$(mktemp -d)" "$program" --help | grep -o '^--[A-Za-z-]*' | tr 'A-Z' 'a-z')"
[ -n "$switches" ] || say "--help listed no switch"
for s in $switches; do
  grep -qe "^ *$s\b" <<<"$text" || grep -qe "^ *.*, *$s\b" <<<"$text" || grep -qe "^ *$s," <<<"$text" \
    || say "switch $s is not documented"
done
# Every switch the README's command-line section names.
readme="$(dirname "$page")/../README.md"
section="$(sed -n '/^## The command line/,/^## /p' "$readme")"
[ -n "$section" ] || say "no command-line section in $readme"
for s in $(grep -o -- '--[a-z][a-z-]*' <<<"$section" | sort -u); do
  grep -qe "^ *$s\b" <<<"$text" || grep -qe "^ *.*, *$s\b" <<<"$text" || grep -qe "^ *$s," <<<"$text" \
    || say "switch $s of the README is not documented"
done
exit $fail
