#!/usr/bin/env bash
# PySolFC's Three Peaks played as a TriPeaks Tallowin has no pictures of
# (tallowin-play --game unknown, which reads cards by their outlines and
# corners alone): deals whose outcome the simulation knows, each started
# with --deal N in a PySolFC of its own, its window enlarged so that the
# cards follow it (auto-scaled, as PySolFC does by default). Each deal ends
# as pysolfc-simulate plays it (won, or lost with as many cards left), every
# click inside the window and taken by the game; the unknown game says a
# lost deal is over, PySolFC says a won one was won.
#   play_pysolfc_unknown.sh SOURCE_DIR TALLOWIN_PLAY PYSOLFC_SIMULATE XTEST_CLICK DESKTOP_ACTOR
#                           [CARDSET [DEAL ...]]
set -uo pipefail
root="$1" player="$2" simulate="$3" clicker="$4" actor="$5"
cardset="${6:-Dondorf}"
shift $(($# < 6 ? $# : 6))
deals=("$@")
[ ${#deals[@]} -gt 0 ] || deals=(1 4)
here="$(dirname "$0")"

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  [ -n "${TALLOWIN_REQUIRE_DISPLAY:-}" ] && { echo "no display" >&2; exit 1; }
  echo "no display: skipped"
  exit 77
fi
work="$(mktemp -d /tmp/tallowin-pysolfc-unknown.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  pysolfc_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do
    echo "--- $(basename "$log") (readings left out)" >&2
    grep -v -e 'press at' -e '  read ' "$log" | tail -30 >&2 2>/dev/null
  done
  exit 1
}
# shellcheck source=pysolfc_session.sh
. "$here/pysolfc_session.sh"
# shellcheck source=unknown_outcome.sh
. "$here/unknown_outcome.sh"
pysolfc_find "$root" || { echo "PySolFC (../shared/games/pysolfc) is not there" >&2; exit 1; }
/usr/bin/python3 -c 'import tkinter, PIL.ImageTk, configobj, attr, random2' 2>/dev/null ||
  { echo "PySolFC's Python modules are not installed (scripts/setup)" >&2; exit 1; }

for deal in "${deals[@]}"; do
  want="$(/usr/bin/python3 "$here/pysolfc_deals.py" "$pysolfc_dir" "$deal" "$deal" | "$simulate" |
    sed -n 's/^deal [0-9]*: \(won\|lost\), \([0-9]*\) cards left.*/\1 \2/p')"
  [ -n "$want" ] || fail "the simulation did not play deal $deal"
  pysolfc_start "$cardset" 1 "$deal" || fail "PySolFC's window did not show"
  "$actor" resize "$pysol_window" 1100 750 || fail "PySolFC's window could not be resized"
  sleep 3
  rm -rf "$work/unknown-data"
  unknown_play "$work/deal$deal.log" "$player" "Game won" || fail "deal $deal: the unknown game never said the deal was over"
  unknown_checks "$work/deal$deal.log" || fail "deal $deal: the unknown game's clicks"
  read -r want_result want_left <<<"$want"
  read -r result left clicks <<<"$(unknown_outcome "$work/deal$deal.log" "$game_won")"
  echo "deal $deal: simulated $want_result, $want_left left; as an unknown game $result, $left left, $clicks clicks"
  [ "$result" = "$want_result" ] || fail "deal $deal: $result, simulated $want_result"
  [ "$left" = "$want_left" ] || fail "deal $deal: $left cards left, simulated $want_left"
  kill -0 "$pysol_pid" 2>/dev/null || fail "PySolFC is no longer running"
  pysolfc_stop
done
echo "ok"
