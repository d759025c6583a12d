#!/usr/bin/env bash
# program_file_test.sh PROGRAM.exe ICON.ico VERSION ZIP LICENSE: the Windows
# program file is a windowed (GUI subsystem) program, carries exactly the
# images of the committed icon as its icon group, and has a version resource
# naming the product, its version, what it is and the licence's copyright
# line; the zip it ships in holds the licence texts it is shipped under.
set -uo pipefail
exe=$1
ico=$2
version=$3
zip=$4
licence=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}

check "the GUI subsystem: no console window" \
  bash -c 'x86_64-w64-mingw32-objdump -p "$1" | grep -Eq "^Subsystem[[:space:]]+0*2[[:space:]]+\(Windows GUI\)"' _ "$exe"

# The icon group as the shell reads it, put back together as an .ico file,
# and each of its images decoded, beside the committed icon's.
mkdir -p "$work/exe" "$work/ico" "$work/exe-images" "$work/ico-images"
wrestool -x -t 14 -o "$work/exe" "$exe"
groups=("$work"/exe/*.ico)
check "one icon group" test -f "${groups[0]}" -a "${#groups[@]}" -eq 1
icotool -l "$ico" | sed 's/--index=[0-9]* //' >"$work/ico.list"
icotool -l "${groups[0]}" | sed 's/--index=[0-9]* //' >"$work/exe.list" 2>/dev/null
echo "the committed icon's images:"
sed 's/^/  /' "$work/ico.list"
check "three images in the committed icon" test "$(wc -l <"$work/ico.list")" -eq 3
check "the program file's icon has the same images, in the same order" cmp -s "$work/ico.list" "$work/exe.list"
icotool -x -o "$work/ico-images" "$ico"
icotool -x -o "$work/exe-images" "${groups[0]}" 2>/dev/null
same_pixels() {
  local n=0 a b
  for a in "$work"/ico-images/*.png; do
    b="$work/exe-images/$(basename "${groups[0]}" .ico)${a#"$work/ico-images/$(basename "$ico" .ico)"}"
    cmp -s "$a" "$b" || { echo "  differs: $(basename "$a")"; return 1; }
    n=$((n + 1))
  done
  [ "$n" -eq 3 ] && [ "$(ls "$work/exe-images" | wc -l)" -eq 3 ]
}
check "each image decodes to the committed icon's pixels" same_pixels

wrestool -x --raw -t 16 "$exe" >"$work/version.res"
strings -el -n 2 "$work/version.res" >"$work/version.txt"
value_of() { grep -x -A1 "$1" "$work/version.txt" | sed -n 2p; }
check "a version resource" test -s "$work/version.res"
check "ProductName Quorvane" test "$(value_of ProductName)" = "Quorvane"
check "ProductVersion $version" test "$(value_of ProductVersion)" = "$version"
check "FileVersion $version" test "$(value_of FileVersion)" = "$version"
check "a FileDescription" bash -c '[[ "$1" == *viewer* ]]' _ "$(value_of FileDescription)"
copyright=$(grep -m1 '^Copyright ' "$licence")
check "LegalCopyright is the licence's line, \"$copyright\"" test "$(value_of LegalCopyright)" = "$copyright"

# Qt is shipped under the LGPL and the GCC runtime under the GPL with its
# runtime library exception: the texts are in the zip, beside the program.
folder=$(unzip -Z1 "$zip" | head -1 | cut -d/ -f1)
unzip -q "$zip" "$folder/licences/*" "$folder/LICENSE.txt" -d "$work/zip"
licences=$work/zip/$folder/licences
check "Qt's LGPL 3 text" grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$licences/qt/LGPL-3.0-only.txt"
check "the GPL 3 text the LGPL builds on" grep -q "GNU GENERAL PUBLIC LICENSE" "$licences/qt/GPL-3.0-only.txt"
check "where Qt's source is" grep -q "^qt6-base " "$licences/qt/source-package"
check "the GCC runtime's licence and its exception" \
  grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$licences/gcc-runtime/copyright.txt"
check "MinGW-w64's licence" grep -qi "copyright" "$licences/mingw-w64/copyright.txt"
check "the program's own licence" cmp -s "$licence" "$work/zip/$folder/LICENSE.txt"
exit "$failed"
