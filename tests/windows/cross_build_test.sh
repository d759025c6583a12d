#!/usr/bin/env bash
# cross_build_test.sh SOURCE NAME: runs ./dev windows in the source tree and
# checks that its last two lines name the zip and the installer, that both
# exist, and that the zip unpacks into the one folder NAME holding the program.
set -uo pipefail
source_dir=$1
name=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
started=$(date +%s)
if ! "$source_dir/dev" windows >"$out"; then
  echo "./dev windows failed"
  exit 1
fi
echo "./dev windows took $(($(date +%s) - started)) s"
zip=$(tail -2 "$out" | head -1)
installer=$(tail -1 "$out")
failed=0
check() {
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
check "the last line but one is the zip" test "$zip" = "$source_dir/build/windows/$name.zip" -a -f "$zip"
check "the last line is the installer" test "$installer" = "$source_dir/build/windows/$name-setup.exe" -a -f "$installer"
top=$(unzip -Z1 "$zip" | cut -d/ -f1 | sort -u)
check "the zip holds one folder, $name" test "$top" = "$name"
check "the folder holds the program" bash -c 'unzip -Z1 "$1" | grep -qx "$2/quorvane.exe"' _ "$zip" "$name"
check "the folder holds the Windows platform plugin" bash -c 'unzip -Z1 "$1" | grep -qx "$2/platforms/qwindows.dll"' _ "$zip" "$name"
check "the folder says where Qt's source is" bash -c 'unzip -p "$1" "$2/licences/qt/source-package" | grep -q "^qt6-base "' _ "$zip" "$name"
ls -l "$zip" "$installer" | awk '{print "size:", $5, $NF}'
exit "$failed"
