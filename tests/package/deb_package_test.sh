#!/usr/bin/env bash
# scripts/package makes a .deb that holds the program, its menu entry, icon and manual page and
# depends on the libraries the program links; lintian finds no error in it.
#   Usage: deb_package_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
source_dir="$1" build_dir="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail=0
say() { echo "FAIL: $*"; fail=1; }

deb="$(BUILD="$build_dir" OUT="$scratch/out" JOBS=1 "$source_dir/scripts/package" 2>"$scratch/err")" ||
  { cat "$scratch/err"; say "scripts/package failed"; exit 1; }
[ -f "$deb" ] || { say "no package at '$deb'"; exit 1; }

info="$(dpkg -I "$deb")" || say "dpkg -I failed"
grep -q '^ Package: dorvalin$' <<<"$info" || say "package name: $info"
# The names of the packages the .deb depends on, one a line.
depends="$(sed -n 's/^ Depends: //p' <<<"$info" | tr ',|' '\n\n' | awk '{print $1}')"
# The libraries the program itself links (its NEEDED entries; the libraries they pull in are
# their packages' dependencies), each from the package that holds it.
needed="$(readelf -d "$build_dir/dorvalin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
[ -n "$needed" ] || say "readelf found no library the program links"
while read -r lib path; do
  grep -qxF "$lib" <<<"$needed" || continue
  owner="$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -1 | cut -d: -f1)"
  [ -n "$owner" ] || owner="$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)"
  [ -n "$owner" ] || { say "no package holds $path"; continue; }
  grep -qxF "$owner" <<<"$depends" || say "$lib ($owner) is not in Depends: $depends"
done < <(ldd "$build_dir/dorvalin" | awk '$1 ~ /^lib(Qt6|glib|stdc)/ && $2 == "=>" {print $1, $3}')
[ "$(grep -c . <<<"$depends")" -ge 4 ] || say "too few dependencies: $depends"

root="$scratch/root"
dpkg -x "$deb" "$root" || say "dpkg -x failed"
for file in usr/bin/dorvalin usr/share/applications/dorvalin.desktop \
            usr/share/icons/hicolor/scalable/apps/dorvalin.svg usr/share/man/man1/dorvalin.1.gz \
            usr/share/doc/dorvalin/copyright; do
  [ -f "$root/$file" ] || say "missing $file"
done
[ -x "$root/usr/bin/dorvalin" ] || say "the program is not executable"
version="$(HOME="$scratch" "$root/usr/bin/dorvalin" --version)" || say "the packaged program does not start"
[ "$version" = "Dorvalin 1.0" ] || say "--version printed '$version'"
grep -q '^Exec=dorvalin' "$root/usr/share/applications/dorvalin.desktop" || say "desktop entry's Exec"
warnings="$(zcat "$root/usr/share/man/man1/dorvalin.1.gz" | groff -ww -man -Tutf8 -z 2>&1)"
[ -z "$warnings" ] || say "packaged manual page: $warnings"
# Nothing but the program's files: no tests, no benchmarks, no headers.
extra="$(cd "$root" && find . -type f | grep -v -e '^./usr/bin/dorvalin$' -e '^./usr/share/')"
[ -z "$extra" ] || say "unexpected files: $extra"

if command -v lintian >/dev/null; then
  errors="$(lintian "$deb" 2>/dev/null | grep '^E: ')"
  [ -z "$errors" ] || say "lintian: $errors"
else
  say "lintian is not installed (scripts/setup test installs it)"
fi
exit $fail
