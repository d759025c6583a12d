#!/usr/bin/env bash
# check_package.sh SOURCE_DIR: builds the Debian package from the source tree
# the Debian way (packaging/build-deb: dpkg-buildpackage -us -uc, source and
# binary) and checks it with Debian's own tools: lintian on the .changes
# finds no error and no warning in the source or the binary packages; the
# installed program has every hardening feature the release's toolchain gives;
# its debug symbols are in quorvane-dbgsym under the program's build id; the
# desktop entry and the metainfo validate; the package holds the files a
# desktop program needs, icons at every size included, names no homepage, and
# depends on run-time libraries only. Its version names the Debian release it
# is built on (1.0~deb12u1 on Debian 12, 1.0~deb13u1 on Debian 13).
set -uo pipefail
source_dir=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/checks.sh"

if ! deb=$("$source_dir/packaging/build-deb" "$source_dir" "$work/out" 2>"$work/build.log" | tail -n 1) ||
  [ ! -f "$deb" ]; then
  tail -n 60 "$work/build.log"
  echo "FAILED: dpkg-buildpackage made no package"
  exit 1
fi
out=$work/out
changes=("$out"/quorvane_*.changes)
dbgsym=("$out"/quorvane-dbgsym_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
release_number=$(. /etc/os-release && echo "${VERSION_ID:-}")
upstream=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
check "the version names Debian $release_number: $upstream~deb${release_number}u1" \
  test "$(dpkg-deb -f "$deb" Version)" = "$upstream~deb${release_number}u1"
check "the build made a source package and a .changes" \
  test -f "${changes[0]}" -a -f "$(ls "$out"/quorvane_*.dsc 2>/dev/null | head -n 1)"
check "the build made quorvane-dbgsym" test -f "${dbgsym[0]}"
check "the binary was built without the tests" \
  bash -c '! grep -q "BUILD_TESTING=ON\|enable_testing\|GTest" "$1"' _ "$work/build.log"

# Lintian's verdict on the source and the binary packages together: an error
# or a warning fails; everything it says is shown.
lint() {
  # lintian leaves its mldbm-elf-* files in TMPDIR: the work folder, removed at the end.
  TMPDIR="$work" lintian --display-info --fail-on error,warning "${changes[0]}" 2>&1 |
    grep -v 'running with root privileges'
  return "${PIPESTATUS[0]}"
}
echo "--- lintian"
check "lintian reports no error or warning on the .changes (source and binaries)" lint
echo "---"

mkdir "$work/tree" "$work/dbgsym"
dpkg-deb -x "$deb" "$work/tree"
dpkg-deb -x "${dbgsym[0]}" "$work/dbgsym"
program=$work/tree/usr/bin/quorvane

# Control-flow protection is compiled in, but the linker can mark the program
# with it only if every object it links is marked, and the C start-up files
# (crt1.o, crti.o) of Debian 12 and 13 are not: that one line of
# hardening-check stays "no". Debian 13's hardening-check also asks for
# branch protection, which is arm64's (on x86-64 the control-flow landing
# pads, checked below, are its counterpart).
echo "--- hardening-check"
hardening-check "$program" | tee "$work/hardening"
echo "---"
ignored=(--nocfprotection)
if [ "$(dpkg-architecture -qDEB_HOST_ARCH)" != arm64 ] &&
  [[ "$(hardening-check --help 2>&1)" == *--nobranchprotection* ]]; then
  ignored+=(--nobranchprotection)
fi
check "hardening-check: yes to all but the control-flow marking" \
  hardening-check "${ignored[@]}" --quiet "$program"
for feature in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
  'Read-only relocations' 'Immediate binding' 'Stack clash protection'; do
  check "hardening-check: $feature: yes" grep -q "^ $feature: yes" "$work/hardening"
done
check "the program carries no .comment section" \
  bash -c '! readelf -S "$1" | grep -q "\.comment"' _ "$program"

# The debug symbols: the dbgsym package holds them under the program's build id.
build_id=$(readelf -n "$program" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
echo "build id: $build_id"
debug_file=$work/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
check "the program has a build id" test -n "$build_id"
check "quorvane-dbgsym holds .build-id/${build_id:0:2}/${build_id:2}.debug" test -f "$debug_file"
same_build_id() {
  [ "$(readelf -n "$debug_file" 2>/dev/null | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')" = "$build_id" ]
}
check "the debug file's build id is the program's" same_build_id
check "the debug file holds the program's debug information" \
  bash -c 'readelf -S "$1" 2>/dev/null | grep -q "\.debug_info"' _ "$debug_file"
# main, found through the debug file's symbols, starts with the landing pad
# that -fcf-protection puts where an indirect call or jump may arrive.
entry_of_main() {
  local address
  address=$(nm "$debug_file" 2>/dev/null | awk '$2 == "T" && $3 == "main" {print $1}')
  [ -n "$address" ] || return 1
  objdump -d --no-show-raw-insn --start-address="0x$address" --stop-address="$((0x$address + 4))" \
    "$program" | grep -q endbr64
}
check "the program's own code carries the control-flow landing pads (endbr64 at main)" entry_of_main
check "the program names its debug file (.gnu_debuglink)" \
  bash -c 'readelf -S "$1" | grep -q "\.gnu_debuglink"' _ "$program"

check "desktop-file-validate passes" \
  desktop-file-validate "$work/tree/usr/share/applications/quorvane.desktop"
metainfo=("$work"/tree/usr/share/metainfo/*.metainfo.xml)
# AppStream 1.0 (Debian 13) warns that the metainfo names no homepage: that
# warning alone is let pass, until the project has one.
validate_metainfo() {
  local options=(--no-net)
  if [ "$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\).*/\1/p')" -ge 1 ]; then
    options+=(--override=url-homepage-missing=info)
  fi
  appstreamcli validate "${options[@]}" "$@"
}
check "appstreamcli validate --no-net passes" validate_metainfo "${metainfo[@]}"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
holds() { grep -qx "$1" "$work/contents"; }
for file in \
  /usr/bin/quorvane \
  /usr/share/applications/quorvane.desktop \
  /usr/share/metainfo/io.github.quorvane.Quorvane.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/quorvane.svg \
  /usr/share/man/man1/quorvane.1.gz \
  /usr/share/doc/quorvane/copyright \
  /usr/share/doc/quorvane/changelog.gz; do
  check "holds $file" holds "$file"
done
check "holds no .ico" bash -c '! grep -q "\.ico$" "$1"' _ "$work/contents"
# The theme icons, 22 and 24 px for panels among them, each its own size.
for size in 16 22 24 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/quorvane.png
  check "holds a ${size} x ${size} icon" \
    bash -c 'file "$1" | grep -q "PNG image data, $2 x $2,"' _ "$work/tree$icon" "$size"
done

# The metainfo names the desktop entry it launches, a licence and a content
# rating; the man page covers keys, mouse and exit status. Until the project
# has a public home, nothing names a homepage or a screenshot address.
has() { grep -q -- "$2" "$1"; }
for part in '<launchable type="desktop-id">quorvane.desktop</launchable>' \
  '<project_license>MIT</project_license>' '<content_rating ' '<summary>' '<description>'; do
  check "metainfo has $part" has "${metainfo[0]}" "$part"
done
for part in '<url ' '<screenshot' 'http'; do
  check "metainfo has no $part" bash -c '! grep -q -- "$2" "$1"' _ "${metainfo[0]}" "$part"
done
check "the package names no homepage" test -z "$(dpkg-deb -f "$deb" Homepage)"
check "the copyright names MIT and no source address" \
  bash -c 'grep -qx "License: MIT" "$1" && ! grep -q "^Source:" "$1"' _ \
  "$work/tree/usr/share/doc/quorvane/copyright"
zcat "$work/tree/usr/share/man/man1/quorvane.1.gz" >"$work/quorvane.1"
for section in NAME DESCRIPTION KEYS MOUSE 'EXIT STATUS'; do
  check "man page has $section" has "$work/quorvane.1" "^\.SH $section\$"
done
check "man page names no address" bash -c '! grep -q "http" "$1"' _ "$work/quorvane.1"
check "man page renders without warnings" \
  bash -c '[ -z "$(man --warnings -l "$1" 2>&1 >/dev/null)" ]' _ "$work/quorvane.1"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
names() { tr ',|' '\n\n' <<<"$1" | sed 's/(.*//; s/ //g' | grep -v '^$'; }
check "dependencies name no -dev package" bash -c '! grep -q -- "-dev$" <<<"$1"' _ "$(names "$depends")"
check "depends on the Qt widgets library" bash -c 'grep -qx "libqt6widgets6" <<<"$1"' _ "$(names "$depends")"
check "recommends qt6-wayland" test "$recommends" = qt6-wayland

summary "package test"
