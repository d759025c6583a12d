#!/usr/bin/env bash
# build.sh OUT [JOBS]: the Windows build, into the folder OUT: the program
# cross-built against the Qt for Windows that build-qt.sh keeps in its cache
# (built there first if it is not), the program folder staged in OUT/stage,
# and beside it the zip, the installer and SHA256SUMS (the two files' sums,
# as `sha256sum -c` reads them). Prints the zip's and the installer's paths
# last. Installs nothing: the packages come from `./dev deps`. JOBS defaults
# to CMAKE_BUILD_PARALLEL_LEVEL, else the machine's processors, at most 8.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
jobs=${2:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}}
[ "$jobs" -gt 8 ] && jobs=8

for tool in x86_64-w64-mingw32-g++-posix ninja makensis zip sha256sum; do
  command -v "$tool" >/dev/null || { echo "build.sh: no $tool; ./dev deps installs it" >&2; exit 1; }
done

qt=$(bash "$source_dir/packaging/windows/build-qt.sh" "$jobs" | tail -1)
cmake -S "$source_dir" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/packaging/windows/mingw-toolchain.cmake" \
  -DQUORVANE_QT_PREFIX="$qt" -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2
cmake --build "$out/build" -j "$jobs" >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")
name=quorvane-$version-win64
rm -rf "$out/stage" "$out/$name.zip" "$out/$name-setup.exe" "$out/SHA256SUMS"
cmake --install "$out/build" --strip --prefix "$out/stage/$name" >&2
# Qt's and the compiler's DLLs without their debugging symbols: a third of the size.
find "$out/stage/$name" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
(cd "$out/stage" && zip -q -r -X "../$name.zip" "$name")
makensis -V2 -DVERSION="$version" -DSOURCE="$out/stage/$name" \
  -DICON="$source_dir/app/icon/quorvane.ico" -DOUTFILE="$out/$name-setup.exe" \
  "$source_dir/packaging/windows/quorvane.nsi" >&2
(cd "$out" && sha256sum "$name.zip" "$name-setup.exe" >SHA256SUMS)
echo "$out/$name.zip"
echo "$out/$name-setup.exe"
