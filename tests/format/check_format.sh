#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the tree does not match the
# tree's .clang-format. `check_format.sh SOURCE_DIR`: the files git tracks
# there, or every C++ file below it outside build/ when it is no git checkout.
set -uo pipefail
cd "$1" || exit 2
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "format check: no C++ files found in $1" >&2
  exit 2
fi
unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -ne 0 ]; then
  printf 'not formatted as .clang-format says: %s\n' "${unformatted[@]}"
  echo "format check: ${#unformatted[@]} of ${#files[@]} files differ (clang-format -i FILE fixes one)"
  exit 1
fi
echo "format check: all ${#files[@]} files formatted"
