#!/usr/bin/env bash
# build-qt.sh JOBS: builds the trimmed Qt for 64-bit Windows (Core, Gui, Widgets and
# the windows platform plugin) from Debian's own source package of qtbase, once, into
# a cache outside the clone. Prints the install prefix as its last line. A second run
# with the same Qt version and configure line finds it there and builds nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${1:-8}
cache=${QUORVANE_CACHE:-/var/cache/quorvane}
[ -w "$(dirname "$cache")" ] || [ -w "$cache" ] 2>/dev/null || cache=${XDG_CACHE_HOME:-$HOME/.cache}/quorvane
mkdir -p "$cache"

# The trimmed configure line: what the program uses and nothing else.
# The +dfsg tarball lacks src/3rdparty/wintab, hence -no-feature-tabletevent.
configure_args=(
  -xplatform win32-g++ -qt-host-path /usr -release -shared
  -nomake tests -nomake examples
  -no-opengl -no-dbus -no-icu
  -qt-zlib -qt-libpng -qt-pcre -qt-libjpeg -qt-harfbuzz -qt-freetype
  -no-feature-sql -no-feature-network -no-feature-testlib -no-feature-printsupport
  -no-feature-concurrent -no-feature-xml -no-feature-tabletevent -no-feature-vulkan
)

# A private apt configuration whose source entries are this machine's own, turned
# into deb-src entries; the archive's address is read from them at run time.
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d"
rm -f "$apt_dir/sources.list.d/"*
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  case "$file" in
    *.list) sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$apt_dir/sources.list.d/$(basename "$file")" ;;
    *.sources) sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")" ;;
  esac
done
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
mkdir -p "$apt_dir/cache/archives/partial"

version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
key=$(printf '%s\n' "$version" "${configure_args[*]}" "$(cat "$here/mingw-toolchain.cmake")" | sha256sum | cut -c1-12)
prefix=$cache/qt-$version-mingw64-$key
prefix=${prefix//[:+~]/_}
# One build at a time: a second caller (CI starts the build early, and the
# Windows build test asks for it later) waits for the first and then finds it.
exec {lock}>"$cache/qt-$key.lock"
flock "$lock"
if [ -f "$prefix/.complete" ]; then
  echo "Qt for Windows: cached in $prefix" >&2
  echo "$prefix"
  exit 0
fi

work=$cache/work-$key
rm -rf "$work"
mkdir -p "$work"
echo "Qt for Windows: fetching Debian's source package qt6-base $version" >&2
apt-get "${apt_opts[@]}" update >&2
(cd "$work" && apt-get "${apt_opts[@]}" source --download-only "qt6-base=$version" >&2)
dsc=$(ls "$work"/qt6-base_*.dsc)
dpkg-source --no-check -x "$dsc" "$work/src" >&2
# Qt is shipped under the LGPL: without its text (and Debian's list of Qt's
# parts and licences) there is nothing to ship, so say so before building.
compgen -G "$work/src/LICENSES/LGPL-3*" >/dev/null ||
  { echo "Qt's source has no LGPL 3 text in LICENSES/" >&2; exit 1; }
[ -f "$work/src/debian/copyright" ] || { echo "Qt's source has no debian/copyright" >&2; exit 1; }

echo "Qt for Windows: configuring and building at -j$jobs" >&2
mkdir -p "$work/build"
cd "$work/build"
"$work/src/configure" -prefix "$prefix" "${configure_args[@]}" -- -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1 ||
  { tail -40 "$work/configure.log" >&2; exit 1; }
cmake --build . --parallel "$jobs" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log" >&2; exit 1; }
cmake --install . >"$work/install.log" 2>&1 || { tail -40 "$work/install.log" >&2; exit 1; }
# Where Qt's source is and under which licences it is shipped, for the zip.
licences=$prefix/share/quorvane-licences
mkdir -p "$licences"
cp "$work/src/LICENSES/"* "$licences/"
cp "$work/src/debian/copyright" "$licences/debian-copyright"
echo "$(basename "$dsc" .dsc | sed 's/_/ /')" >"$licences/source-package"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
