#!/usr/bin/env bash
# check_package.sh BUILD_DIR SOURCE_DIR
# Builds the Debian package from the existing build into a scratch folder, unpacks
# it into a scratch root and checks it there. Needs dpkg-deb, desktop-file-validate
# and appstreamcli (tools/debian-packages.txt).
set -uo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null 2>&1 || { echo "FAIL: $1 is missing (Debian package $2)" >&2; exit 1; }; }
need cpack cmake
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need groff groff-base

# ---- the package ---------------------------------------------------------------
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: expected one .deb, found: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "package: $(basename "$deb") ($(du -h "$deb" | cut -f1))"
case "$(basename "$deb")" in
  "tarnwell_${version}_$(dpkg --print-architecture).deb") ;;
  *) fail "package file name $(basename "$deb")" ;;
esac

[ "$(dpkg-deb -f "$deb" Package)" = tarnwell ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
has_dep() { tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }' | grep -qxF -- "$1"; }
for dep in libqt6widgets6 qt6-qpa-plugins; do has_dep "$dep" || fail "Depends lacks $dep"; done

dpkg-deb -c "$deb" | awk '{ p = $6; sub(/^\.\//, "/", p); print p }' | sort >"$work/contents"
expect=(
  /usr/bin/tarnwell /usr/bin/duoscan
  /usr/lib/tarnwell/tarnwell /usr/lib/tarnwell/duoscan /usr/lib/tarnwell/duoscan_window.so
  /usr/lib/tarnwell/metainf /usr/lib/tarnwell/Config/ /usr/lib/tarnwell/Documentation.pdf
  /usr/share/applications/tarnwell.desktop /usr/share/applications/duoscan.desktop
  /usr/share/metainfo/org.example.tarnwell.Tarnwell.metainfo.xml
  /usr/share/metainfo/org.example.tarnwell.Duoscan.metainfo.xml
  /usr/share/man/man1/tarnwell.1.gz /usr/share/man/man1/duoscan.1.gz
  /usr/share/doc/tarnwell/README.md
)
for t in "$source"/data/runtime/Data/defaults/*; do expect+=("/usr/lib/tarnwell/Data/defaults/$(basename "$t")"); done
for app in tarnwell duoscan; do
  expect+=("/usr/share/icons/hicolor/scalable/apps/$app.svg")
  for size in 16 22 24 32 48 64 128 256; do expect+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app.png"); done
done
for path in "${expect[@]}"; do
  grep -qxF -- "$path" "$work/contents" || fail "missing from the package: $path"
done
# Nothing but the program folder, the start links and shared data outside /usr.
if grep -v -e '^/$' -e '^/usr/$' -e '^/usr/bin/' -e '^/usr/lib/$' -e '^/usr/lib/tarnwell/' -e '^/usr/share/' "$work/contents"; then
  fail "files outside the expected folders (above)"
fi
# Tests, benchmarks and sample tools stay out.
if grep -E '/(tst_|bench_|make_sample|tw_)[^/]*$' "$work/contents"; then fail "build-only programs in the package (above)"; fi

# ---- unpacked into a scratch root ------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x" >&2; exit 1; }

# Every library the packaged binaries load comes from a package named in Depends.
for elf in "$root"/usr/lib/tarnwell/tarnwell "$root"/usr/lib/tarnwell/duoscan "$root"/usr/lib/tarnwell/duoscan_window.so; do
  for lib in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldconfig -p | awk -v l="$lib" '$1 == l { print $NF; exit }')
    [ -n "$path" ] || { fail "$(basename "$elf") needs $lib, which is not installed here"; continue; }
    owner=
    for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "$(readlink -f "$path" | sed 's#^/usr##')"; do
      owner=$(dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1) && [ -n "$owner" ] && break
    done
    [ -n "$owner" ] || { fail "no package owns $path ($lib)"; continue; }
    has_dep "$owner" || fail "$(basename "$elf") needs $lib from $owner, which Depends lacks"
  done
done

for f in "$root"/usr/share/applications/*.desktop; do
  out=$(desktop-file-validate "$f" 2>&1) || fail "desktop-file-validate $(basename "$f"): $out"
  grep -qi -e error -e warning <<<"$out" && fail "desktop-file-validate $(basename "$f"): $out"
  exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$f")
  [ -x "$root/usr/bin/$exec_cmd" ] || fail "$(basename "$f"): Exec=$exec_cmd is not in /usr/bin"
  icon=$(sed -n 's/^Icon=//p' "$f")
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$(basename "$f"): no icon $icon"
done
grep -q '^Exec=duoscan %F$' "$root/usr/share/applications/duoscan.desktop" || fail "duoscan.desktop must take two files or folders (%F)"
out=$(appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml 2>&1) || fail "appstreamcli validate: $out"
for id in Tarnwell Duoscan; do
  grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.example.tarnwell.$id.metainfo.xml" \
    || fail "$id metainfo does not name release $version"
done
# Each PNG icon is as large as the folder it sits in says (width and height from
# the PNG header).
for png in "$root"/usr/share/icons/hicolor/*x*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  actual="$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 ))x$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))"
  [ "$actual" = "$size" ] || fail "$png is $actual"
done

# Without a display: the programs' command lines from the installed copy.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
bin=$root/usr/bin
for app in tarnwell duoscan; do
  out=$("${headless[@]}" "$bin/$app" --version 2>&1); rc=$?
  [ $rc -eq 0 ] || fail "$app --version exited $rc: $out"
  grep -qF "$version" <<<"$out" || fail "$app --version printed: $out"
  "${headless[@]}" "$bin/$app" --help >"$work/$app.help" 2>&1; rc=$?
  [ $rc -eq 0 ] || fail "$app --help exited $rc: $(cat "$work/$app.help")"

  # The manual page renders cleanly and names every option the program knows.
  zcat "$root/usr/share/man/man1/$app.1.gz" >"$work/$app.1"
  warnings=$(groff -man -Tutf8 -ww -z "$work/$app.1" 2>&1)
  [ -z "$warnings" ] || fail "$app.1: $warnings"
  groff -man -Tascii -rLL=300n -rHY=0 -P-cbou "$work/$app.1" 2>/dev/null >"$work/$app.man"
  for section in SYNOPSIS OPTIONS "EXIT STATUS" FILES; do
    grep -q "^$section" "$work/$app.man" || fail "$app.1 has no $section section"
  done
  # Options as the usage lines and the option list of --help name them.
  for option in $(grep -E -- "^(Usage:)? *($app |-)" "$work/$app.help" | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
    grep -q -- "$option" "$work/$app.man" || fail "$app.1 does not describe $option"
  done
done

# The installed duoscan writes a difference report.
printf 'one\ntwo\nthree\n' >"$work/a.txt"
printf 'one\n2\nthree\n' >"$work/b.txt"
"${headless[@]}" "$bin/duoscan" --report "$work/report.txt" "$work/a.txt" "$work/b.txt"; rc=$?
[ $rc -eq 1 ] || fail "duoscan --report on different files exited $rc"
grep -q 'two' "$work/report.txt" 2>/dev/null || fail "duoscan report lacks the changed line"
"${headless[@]}" "$bin/duoscan" --report - "$work/a.txt" "$work/a.txt" >/dev/null; rc=$?
[ $rc -eq 0 ] || fail "duoscan --report on equal files exited $rc"

# The installed tarnwell reads a project with its installed files.
out=$("${headless[@]}" "$bin/tarnwell" --check "$source/examples/sample" 2>&1); rc=$?
[ $rc -eq 0 ] || fail "tarnwell --check on the sample exited $rc: $out"

if [ $failures -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checks passed"
