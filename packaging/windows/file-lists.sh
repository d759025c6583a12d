#!/usr/bin/env bash
# file-lists.sh FOLDER OUT: the installer's file list and the uninstaller's,
# both made from FOLDER (the staged program folder the installer ships) when
# the installer is built, so that the uninstaller removes by name exactly
# what the installer writes and cannot drift from it. quorvane.nsi runs it.
#
#   OUT.install     SetOutPath and File lines, folder by folder, and
#                   !define STAGED_KB: the files' size in KiB, each rounded up
#   OUT.uninstall   a Delete line per file, then an RMDir line (without /r: a
#                   folder goes only if it is empty) per folder, deepest first
set -euo pipefail
folder=$(cd "$1" && pwd)
out=$2
cd "$folder"

# A name as NSIS quotes it: '$' doubled; Windows names hold no '"'.
nsis() { printf '%s' "${1//\$/\$\$}"; }
windows() { local path=${1#./}; printf '%s' "${path//\//\\}"; }

if find . -name '*"*' -o -name $'*\n*' | grep -q .; then
  echo "file-lists.sh: a name with a quote or a line break in $folder" >&2
  exit 1
fi

mapfile -t folders < <(find . -mindepth 1 -type d | LC_ALL=C sort)
mapfile -t files < <(find . -type f | LC_ALL=C sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "file-lists.sh: nothing to install in $folder" >&2
  exit 1
fi
if find . ! -type f ! -type d | grep -q .; then
  echo "file-lists.sh: $folder holds something that is neither a file nor a folder" >&2
  exit 1
fi

{
  bytes=0
  for dir in . "${folders[@]}"; do
    if [ "$dir" = . ]; then
      echo 'SetOutPath "$INSTDIR"'
    else
      echo "SetOutPath \"\$INSTDIR\\$(nsis "$(windows "$dir")")\""
    fi
    while IFS= read -r file; do
      echo "File \"$(nsis "$folder/${file#./}")\""
      size=$(stat -c %s "$file")
      bytes=$((bytes + (size + 1023) / 1024 * 1024))
    done < <(find "$dir" -mindepth 1 -maxdepth 1 -type f | LC_ALL=C sort)
  done
  echo 'SetOutPath "$INSTDIR"'
  echo "!define STAGED_KB $((bytes / 1024))"
} >"$out.install"

{
  for file in "${files[@]}"; do
    echo "Delete \"\$INSTDIR\\$(nsis "$(windows "$file")")\""
  done
  for ((i = ${#folders[@]} - 1; i >= 0; i--)); do
    echo "RMDir \"\$INSTDIR\\$(nsis "$(windows "${folders[i]}")")\""
  done
} >"$out.uninstall"
