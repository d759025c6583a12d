#!/usr/bin/env bash
# reproducible_build.sh SOURCE_DIR: clones the repository twice, into two
# folders of different names and depths and a few seconds apart (so every
# file of the second clone is younger), builds the binary packages from each
# with packaging/build-deb, and compares the .deb files byte for byte: the
# program's and its -dbgsym package. Both builds take SOURCE_DATE_EPOCH from
# debian/changelog. Skipped (77) where SOURCE_DIR is no git checkout.
set -uo pipefail
source_dir=$(realpath "$1")
if ! git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null; then
  echo "reproducible build: $source_dir is no git checkout with a commit; skipped"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/checks.sh"

build_from_clone() {
  local folder=$1
  git clone --quiet --no-hardlinks "$source_dir" "$folder" &&
    "$folder/packaging/build-deb" "$folder" "$folder.out" -b >"$folder.log" 2>&1 ||
    { tail -n 40 "$folder.log"; return 1; }
}
first=$work/a/quorvane
second=$work/second-place/deeper/quorvane-again
mkdir -p "$(dirname "$first")" "$(dirname "$second")"
check "the package builds from a first clone" build_from_clone "$first"
sleep 2
check "the package builds from a second clone, later and elsewhere" build_from_clone "$second"

for package in quorvane quorvane-dbgsym; do
  a=("$first.out/${package}_"*.deb)
  b=("$second.out/${package}_"*.deb)
  [ -f "${a[0]}" ] && sha256sum "${a[0]}" | sed "s|$work/||"
  [ -f "${b[0]}" ] && sha256sum "${b[0]}" | sed "s|$work/||"
  check "$package: the two .deb files are byte-identical" cmp "${a[0]}" "${b[0]}"
done

summary "reproducible build"
