#!/usr/bin/env bash
# cross_build_test.sh SOURCE OUT NAME: runs the Windows build
# (packaging/windows/build.sh, which ./dev windows runs into build/windows)
# into OUT, a folder of the test's build tree, and checks that its last two
# lines name the zip and the installer, that SHA256SUMS holds both files'
# sums, that the zip unpacks into the one folder NAME holding the program,
# and that the installer starts with its user's rights alone.
set -uo pipefail
source_dir=$1
out=$2
name=$3
log=$(mktemp)
trap 'rm -f "$log"' EXIT
started=$(date +%s)
if ! bash "$source_dir/packaging/windows/build.sh" "$out" >"$log"; then
  echo "the Windows build failed"
  exit 1
fi
echo "the Windows build took $(($(date +%s) - started)) s"
zip=$(tail -2 "$log" | head -1)
installer=$(tail -1 "$log")
failed=0
check() {
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
check "the last line but one is the zip" test "$zip" = "$out/$name.zip" -a -f "$zip"
check "the last line is the installer" test "$installer" = "$out/$name-setup.exe" -a -f "$installer"
check "SHA256SUMS names the zip and the installer" \
  test "$(awk '{print $2}' "$out/SHA256SUMS" | tr '\n' ' ')" = "$name.zip $name-setup.exe "
check "their sums are right" bash -c 'cd "$1" && sha256sum --strict -c SHA256SUMS' _ "$out"
top=$(unzip -Z1 "$zip" | cut -d/ -f1 | sort -u)
check "the zip holds one folder, $name" test "$top" = "$name"
check "the folder holds the program" bash -c 'unzip -Z1 "$1" | grep -qx "$2/quorvane.exe"' _ "$zip" "$name"
check "the folder holds the Windows platform plugin" bash -c 'unzip -Z1 "$1" | grep -qx "$2/platforms/qwindows.dll"' _ "$zip" "$name"
# Windows reads the manifest's level before the installer runs: asInvoker
# starts it with no elevation prompt; it asks only for an install for everyone.
check "the installer's manifest asks for no elevation (asInvoker)" \
  bash -c 'wrestool -x --raw -t 24 "$1" | grep -q "requestedExecutionLevel level=\"asInvoker\""' _ "$installer"
check "the installer's version resource has the licence's copyright line" \
  bash -c 'wrestool -x --raw -t 16 "$1" | strings -el -n 2 | grep -qx "$2"' _ "$installer" \
  "$(grep -m1 '^Copyright ' "$source_dir/LICENSE")"
ls -l "$zip" "$installer" | awk '{print "size:", $5, $NF}'
exit "$failed"
