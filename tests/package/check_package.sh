#!/usr/bin/env bash
# check_package.sh BUILD_DIR: makes the Debian package from a release build
# with CPack and checks it with Debian's own tools: lintian finds no error,
# the desktop entry and the metainfo validate, the package holds the files a
# desktop program needs, and its dependencies are run-time libraries only.
set -uo pipefail
build_dir=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-package-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/checks.sh"

if ! cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAILED: CPack made no package"
  exit 1
fi
debs=("$work"/out/quorvane_*.deb)
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Lintian's own verdict: any error tag fails; warnings and notes are shown.
lint() {
  # lintian leaves its mldbm-elf-* files in TMPDIR: the work folder, removed at the end.
  TMPDIR="$work" lintian --display-info --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges'
  return "${PIPESTATUS[0]}"
}
echo "--- lintian"
check "lintian reports no error" lint
echo "---"

mkdir "$work/tree"
dpkg-deb -x "$deb" "$work/tree"
check "desktop-file-validate passes" \
  desktop-file-validate "$work/tree/usr/share/applications/quorvane.desktop"
metainfo=("$work"/tree/usr/share/metainfo/*.metainfo.xml)
check "appstreamcli validate --no-net passes" appstreamcli validate --no-net "${metainfo[@]}"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
holds() { grep -qx "$1" "$work/contents"; }
for file in \
  /usr/bin/quorvane \
  /usr/share/applications/quorvane.desktop \
  /usr/share/metainfo/io.github.quorvane.Quorvane.metainfo.xml \
  /usr/share/icons/hicolor/16x16/apps/quorvane.png \
  /usr/share/icons/hicolor/32x32/apps/quorvane.png \
  /usr/share/icons/hicolor/48x48/apps/quorvane.png \
  /usr/share/icons/hicolor/64x64/apps/quorvane.png \
  /usr/share/icons/hicolor/128x128/apps/quorvane.png \
  /usr/share/icons/hicolor/256x256/apps/quorvane.png \
  /usr/share/icons/hicolor/scalable/apps/quorvane.svg \
  /usr/share/man/man1/quorvane.1.gz \
  /usr/share/doc/quorvane/copyright \
  /usr/share/doc/quorvane/changelog.gz; do
  check "holds $file" holds "$file"
done
check "holds no .ico" bash -c '! grep -q "\.ico$" "$1"' _ "$work/contents"

# The metainfo names the desktop entry it launches, the screenshot, a
# licence and a content rating; the man page covers keys, mouse and exit status.
has() { grep -q -- "$2" "$1"; }
for part in '<launchable type="desktop-id">quorvane.desktop</launchable>' '<screenshot ' \
  '<project_license>' '<content_rating ' '<summary>' '<description>'; do
  check "metainfo has $part" has "${metainfo[0]}" "$part"
done
zcat "$work/tree/usr/share/man/man1/quorvane.1.gz" >"$work/quorvane.1"
for section in NAME DESCRIPTION KEYS MOUSE 'EXIT STATUS'; do
  check "man page has $section" has "$work/quorvane.1" "^\.SH $section\$"
done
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
