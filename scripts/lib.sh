# What the scripts share, sourced by each of them (`source "$(dirname "$0")/lib.sh"`):
# the repository's root folder, the packages and the npm packages a build needs, and a
# build folder configured and built.
# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The build of scripts/build.sh, which the run, test and screenshot scripts use, and the
# Windows build of scripts/build-windows.sh.
default_build=${BUILD_DIR:-$root/build}
windows_build=${WINDOWS_BUILD_DIR:-$root/build-windows}
# What is kept between builds and clones: the Windows libraries and their build's log.
korvane_cache=${XDG_CACHE_HOME:-$HOME/.cache}/korvane

# Installs the npm packages pinned in each folder's package-lock.json (npm ci), unless
# they are in place already and the lock file has not changed since. One install at a
# time per folder: scripts that run side by side on a fresh clone wait for each other.
npm_packages() {
  local folder lock
  for folder in "$@"; do
    exec {lock}<"$folder"
    flock "$lock"
    if ! [ "$folder/node_modules/.package-lock.json" -nt "$folder/package-lock.json" ]; then
      npm ci --prefix "$folder" --no-audit --no-fund --loglevel=error
    fi
    exec {lock}<&-
  done
}

# The Debian packages (scripts/setup.sh), and the page's npm packages, which any build
# with the window library bundles.
build_prerequisites() {
  "$root/scripts/setup.sh"
  npm_packages "$root/html"
}

# Configures FOLDER from the source tree with the CMake options given, then builds it
# with the arguments after `--` (targets, for example), on every core.
#
#   configure_and_build FOLDER [cmake option...] [-- cmake --build argument...]
configure_and_build() {
  local folder=$1
  shift
  local options=()
  while (($#)) && [ "$1" != -- ]; do
    options+=("$1")
    shift
  done
  (($#)) && shift
  cmake -S "$root" -B "$folder" "${options[@]}" >/dev/null
  cmake --build "$folder" -j"$(nproc)" "$@"
}
