#!/usr/bin/env bash
# Renders every screen of the wizard in the page's languages (the real page files in
# headless Chromium with the page tests' fake channel) into <folder>/<code>/ (default
# docs/screens), and fails when a text is cut off, runs out of its box or over another, or a
# control leaves the page, or when a screen breaks a WCAG 2.1 A or AA rule (axe-core).
#
#   scripts/language-screens.sh [folder] [code...]     all ten languages without codes
set -euo pipefail
source "$(dirname "$0")/lib.sh"
out=$(realpath -m "${1:-$root/docs/screens}")
shift $(($# > 0 ? 1 : 0))
npm_packages "$root/html" "$root/tests/page"
cd "$root/tests/page"
KORVANE_SCREENS_OUT=$out KORVANE_SCREENS_LANGUAGES=$(IFS=,; echo "$*") node --test --test-concurrency=1 languages.test.js
