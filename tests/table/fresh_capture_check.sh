#!/usr/bin/env bash
# Runs the template check on fresh captures of the practice table taken in
# Chromium on the current display, rather than on the committed ones.
#   fresh_capture_check.sh REPOSITORY TEMPLATE_TESTS
set -euo pipefail
repo=$1 tests=$2
captures=$(mktemp -d)
trap 'rm -rf "$captures"' EXIT
"$repo/scripts/cut-templates" --capture "$captures"
TABLE_SCREENS="$captures" "$tests"
