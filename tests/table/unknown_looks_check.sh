#!/usr/bin/env bash
# Captures the practice table in other games' looks in Chromium on the
# current display and runs the unknown-game finder's test on the captures.
#   unknown_looks_check.sh REPOSITORY NODE UNKNOWN_GAME_TESTS
set -euo pipefail
repo=$1 node=$2 tests=$3
captures=$(mktemp -d)
trap 'rm -rf "$captures"' EXIT
"$node" "$repo/tests/table/capture_looks.js" "$repo" "$captures"
UNKNOWN_CAPTURES="$captures" "$tests" --gtest_filter='PeaksLayout.*InOtherLooks:UnknownReader.*InOtherLooks'
