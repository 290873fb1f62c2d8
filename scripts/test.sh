#!/usr/bin/env bash
# Sets everything up, builds and runs every test.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
# The Windows cross build's packages too (MinGW-w64, Wine): its tests are among them.
"$root/scripts/setup.sh" --windows
# The Windows libraries are built once from Debian's sources (cached afterwards): on a
# machine without them that is the longest step, so it starts first and runs beside the
# build and the other tests; the Windows tests wait for it.
mkdir -p "$korvane_cache"
deps_log=$korvane_cache/windows-deps.log
"$root/scripts/windows-deps.sh" >"$deps_log" 2>&1 &
"$root/scripts/build.sh"
npm_packages "$root/tests/e2e" "$root/tests/page" "$root/tests/deploy"
status=0
ctest --test-dir "$default_build" --output-on-failure -j"$(nproc)" || status=$?
# The Windows entry has reported whatever the libraries' build did (it waits for it).
wait || true
exit "$status"
