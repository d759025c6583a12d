#!/usr/bin/env bash
# install_test.sh DEB BUILD_DIR [RELEASE]: installs the package as a user
# would, with `apt-get install ./file.deb`, into a fresh minimal tree of the
# Debian release RELEASE (this machine's own if not named) made by mmdebstrap
# from this machine's own package archive (as its apt sources name it, the
# suite renamed), starts /usr/bin/quorvane there on a private X server and
# checks that its window shows a frame picture exactly; then removes the
# package and checks that none of its files is left. Needs root (mmdebstrap,
# chroot).
set -uo pipefail
deb=$(realpath "$1")
build_dir=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../release-tree/tree.sh"
suite=${3:-$(machine_release)}
if [ "$(id -u)" -ne 0 ]; then
  echo "install test: needs root, to make the system tree and chroot into it" >&2
  exit 1
fi

work=$(mktemp -d /var/tmp/quorvane-install-test.XXXXXX)
root=$work/root
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

source "$here/checks.sh"
in_root() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }
started=$SECONDS

echo "install test: $(basename "$deb") in a minimal $suite tree"
if ! make_tree "$suite" "$root" apt >"$work/mmdebstrap.log" 2>&1; then
  cat "$work/mmdebstrap.log"
  echo "install test: 0 passed, 1 failed"
  exit 1
fi
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/"
package_file=/tmp/$(basename "$deb")

install_package() { in_root apt-get install -y -q "$package_file" >"$work/install.log" 2>&1; }
check "apt-get install ./$(basename "$deb") in a fresh tree" install_package ||
  tail -30 "$work/install.log"
echo "  $(grep -c '^Setting up' "$work/install.log") packages set up"
check "the package is installed" bash -c 'chroot "$1" dpkg-query -W -f="\${Status}" quorvane | grep -q "install ok installed"' _ "$root"

show_window() {
  "$build_dir/tests/e2e/quorvane_run_under_x" "$build_dir/tests/package/installed_window_check" "$root"
}
check "the installed viewer shows a frame on an X server" show_window

# Everything the package put there goes away with it: its files, and its
# folders unless another package still owns them.
dpkg-deb -c "$deb" | awk '{print $1, $NF}' | sed 's| \./| /|; s|/$||' >"$work/contents"
remove_package() { in_root apt-get purge -y -q quorvane >"$work/remove.log" 2>&1; }
check "apt-get purge quorvane" remove_package || tail -30 "$work/remove.log"
left_over() {
  local kind path left=0
  while read -r kind path; do
    [ -n "$path" ] && [ "$path" != / ] || continue
    if [ "${kind:0:1}" = d ]; then
      [ -d "$root$path" ] && ! chroot "$root" dpkg-query -S "$path" >/dev/null 2>&1 &&
        { echo "  left: $path/"; left=1; }
    elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
      echo "  left: $path"
      left=1
    fi
  done <"$work/contents"
  return "$left"
}
check "no file or folder of the package is left" left_over
check "dpkg no longer knows the package" bash -c '! chroot "$1" dpkg-query -W quorvane >/dev/null 2>&1' _ "$root"

echo "install test ($suite) took $((SECONDS - started)) s"
summary "install test ($suite)"
