# Sourced: minimal system trees of a Debian release, made with mmdebstrap
# from this machine's own apt entries, for building the package, installing
# it and running the test suites on a release other than the machine's own.
# Needs root (mmdebstrap, chroot, mounts).
#
#   release_sources RELEASE FILE   the machine's Debian entries, the suite renamed
#   make_tree RELEASE ROOT VARIANT [PACKAGE...]
#   cached_tree NAME RELEASE VARIANT [PACKAGE...]   sets tree_root
#   in_tree [--net] [--read-only] [--bind HOST TREE]... ROOT COMMAND...
#
# The releases known here, by the names Debian gives them.
known_releases=(bookworm trixie)

machine_release() { (. /etc/os-release && echo "${VERSION_CODENAME:-}"); }

known_release() {
  local r
  for r in "${known_releases[@]}"; do [ "$r" = "$1" ] && return 0; done
  echo "unknown release '$1' (known: ${known_releases[*]})" >&2
  return 1
}

# The archive this machine installs from, as its own apt source files name
# it: the entries for the machine's own release (its suite and the -updates,
# -security and -backports suites beside it), renamed to RELEASE. Entries of
# other archives are left out: they name no Debian release.
release_sources() {
  local release=$1 out=$2 own file
  own=$(machine_release)
  : >"$out"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    case "$file" in
      *.list)
        sed -n "s/^\([[:space:]]*deb[[:space:]].*[[:space:]]\)$own\([-[:space:]]\)/\1$release\2/p" "$file" >>"$out" ;;
      *.sources)
        # deb822: one paragraph an entry; those whose Suites name the release.
        awk -v own="$own" -v release="$release" '
          BEGIN { RS = ""; ORS = "\n\n" }
          {
            keep = 0; n = split($0, lines, "\n"); text = ""
            for (i = 1; i <= n; i++) {
              line = lines[i]
              if (line ~ /^Suites:/) {
                m = split(substr(line, 8), suites, /[ \t]+/); line = "Suites:"
                for (j = 1; j <= m; j++) {
                  if (suites[j] == "") continue
                  if (suites[j] == own || index(suites[j], own "-") == 1) {
                    keep = 1; suites[j] = release substr(suites[j], length(own) + 1)
                  }
                  line = line " " suites[j]
                }
              }
              text = text line "\n"
            }
            if (keep) printf "%s\n", text
          }' "$file" >>"$out" ;;
    esac
  done
  if ! grep -q . "$out"; then
    echo "no apt entry of this machine names its release '$own'" >&2
    return 1
  fi
}

# A fresh minimal tree of RELEASE in ROOT: mmdebstrap's VARIANT (apt: just
# enough for apt; buildd: build-essential too) and PACKAGE... (mmdebstrap
# installs no recommended package), apt's lists kept for later installs; apt
# in the tree is left as it comes, recommendations and all.
make_tree() {
  local release=$1 root=$2 variant=$3
  shift 3
  known_release "$release" || return 1
  local sources
  sources=$(mktemp "${TMPDIR:-/tmp}/quorvane-sources.XXXXXX")
  release_sources "$release" "$sources" || { rm -f "$sources"; return 1; }
  local include=()
  [ $# -gt 0 ] && include=("--include=$(
    IFS=,
    echo "$*"
  )")
  local status=0
  mmdebstrap --quiet --variant="$variant" --skip=cleanup/apt/lists "${include[@]}" \
    "$release" "$root" "$sources" || status=$?
  rm -f "$sources"
  return "$status"
}

tree_cache() {
  local cache=${QUORVANE_CACHE:-/var/cache/quorvane}
  echo "$cache/trees"
}

# A tree of RELEASE with PACKAGE... installed, kept between runs under
# /var/cache/quorvane/trees/NAME-RELEASE (or $QUORVANE_CACHE/trees): made
# once, brought up to date with the archive on every later use, and the
# packages it lacks installed. Sets tree_root to its path. The tree is
# changed under an exclusive lock, which then becomes a shared one, held by
# the calling shell (not to be called in a subshell) until it ends: others
# may run in the tree at the same time, but nobody changes it meanwhile.
cached_tree() {
  local name=$1 release=$2 variant=$3
  shift 3
  known_release "$release" || return 1
  local cache root
  cache=$(tree_cache)
  root=$cache/$name-$release
  mkdir -p "$cache"
  exec {tree_lock}>"$root.lock"
  flock -x "$tree_lock"
  local started=$SECONDS
  if [ ! -f "$root/.complete" ]; then
    echo "tree: making a minimal $release tree ($variant, $# packages asked for) in $root" >&2
    rm -rf --one-file-system "$root" "$root.new"
    make_tree "$release" "$root.new" "$variant" "$@" >&2 || { rm -rf --one-file-system "$root.new"; return 1; }
    mv "$root.new" "$root"
  else
    echo "tree: bringing $root up to date" >&2
    chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600 update >&2 &&
      chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=600 \
        --no-install-recommends install "$@" >&2 &&
      chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=600 \
        upgrade >&2 || return 1
  fi
  # The font cache as a user's first program would otherwise build it.
  if [ -x "$root/usr/bin/fc-cache" ]; then chroot "$root" fc-cache >&2; fi
  touch "$root/.complete"
  echo "tree: $root ready in $((SECONDS - started)) s ($(chroot "$root" dpkg-query -W -f='.\n' | wc -l) packages)" >&2
  flock -s "$tree_lock"
  tree_root=$root
}

# Runs COMMAND in ROOT as root, in private mount and process namespaces (so
# everything mounted for it, and every process it leaves, goes with it): the
# kernel's file systems, a fresh /tmp and /run, and each HOST folder bound at
# TREE. With --read-only the tree itself cannot be written, only those. Without
# --net it has a network of its own with only a loopback: the X servers and
# compositors of its tests cannot meet those of the machine.
in_tree() {
  local net=(--net) binds=() read_only=0
  while [ $# -gt 0 ]; do
    case "$1" in
      --net) net=(); shift ;;
      --read-only) read_only=1; shift ;;
      --bind) binds+=("$2" "$3"); shift 3 ;;
      *) break ;;
    esac
  done
  local root=$1
  shift
  unshare --mount --pid --fork --kill-child --propagation private "${net[@]}" bash -euc '
    root=$1; read_only=$2; count=$3; shift 3
    binds=("${@:1:count}"); shift "$count"
    for ((i = 0; i < count; i += 2)); do mkdir -p "$root${binds[i + 1]}"; done
    if [ "$read_only" = 1 ]; then
      mount --bind "$root" "$root"
      mount -o remount,bind,ro "$root"
    fi
    for ((i = 0; i < count; i += 2)); do mount --bind "${binds[i]}" "$root${binds[i + 1]}"; done
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys" 2>/dev/null || mount --rbind /sys "$root/sys"
    mount -t tmpfs -o mode=1777 tmp "$root/tmp"
    mount -t tmpfs -o mode=755 run "$root/run"
    ip link set lo up 2>/dev/null || true
    exec chroot "$root" env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
      LC_ALL=C.UTF-8 TERM="${TERM:-dumb}" CI="${CI:-}" "$@"
  ' in_tree "$root" "$read_only" "${#binds[@]}" "${binds[@]}" "$@"
}
