#!/bin/sh
# wine_run.sh [PROGRAM [ARGS...]]: runs a Windows program under Wine (Debian's
# 64-bit wine64) in the prefix WINEPREFIX, quietly and without asking for
# Mono or Gecko, and without Wine's menu builder, which would turn the
# Start-menu shortcuts a test makes into Linux desktop entries in the home
# folder. With no arguments it runs QUORVANE_WINE_PROGRAM, so that a
# harness that starts a program by its path alone can start one under Wine.
set -e
: "${WINEPREFIX:?set WINEPREFIX}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ $# -eq 0 ]; then
  exec "$wine" "${QUORVANE_WINE_PROGRAM:?set QUORVANE_WINE_PROGRAM}"
fi
exec "$wine" "$@"
