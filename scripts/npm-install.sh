#!/usr/bin/env bash
# Installs the npm packages pinned in each folder's package-lock.json (npm ci), unless
# they are in place already and the lock file has not changed since.
#
#   scripts/npm-install.sh FOLDER...
set -euo pipefail
source "$(dirname "$0")/lib.sh"
npm_packages "$@"
