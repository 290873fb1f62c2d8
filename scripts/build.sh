#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $BUILD_DIR, with
# $BUILD_TYPE). Arguments go to cmake --build (for example --target NAME).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The page's libraries, at the versions html/package-lock.json pins, with the packages.
build_prerequisites
configure_and_build "$default_build" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -- "$@"
