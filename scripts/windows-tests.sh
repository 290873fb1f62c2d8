#!/usr/bin/env bash
# Builds for Windows (scripts/build-windows.sh) and runs the Windows tests under Wine, in a
# Wine prefix of the build's own (build-windows/wine, made on first use).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$windows_build
export WINEPREFIX=$build/wine

"$root/scripts/build-windows.sh"
status=0
# Wine makes windows only on an X display, and the program has one of its own (hidden) to
# hear of the end of the session: without a display, the tests get one from Xvfb.
display=()
if [ -z "${DISPLAY:-}" ]; then
  display=(xvfb-run -a -s "-screen 0 1024x768x24")
fi
"${display[@]}" ctest --test-dir "$build" --output-on-failure || status=$?
# The prefix's server would otherwise outlive the run for a few seconds.
wineserver -k 2>/dev/null || true
exit "$status"
