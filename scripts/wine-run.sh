#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, in the build's own Wine prefix
# (WINEPREFIX, default build-windows/wine), without Wine's debug output.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export WINEPREFIX=${WINEPREFIX:-$windows_build/wine}
export WINEDEBUG=-all
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine) \
  || { echo "no wine64 or wine: run scripts/setup.sh --windows" >&2; exit 1; }
exec "$wine" "$@"
