#!/usr/bin/env bash
# Auto-plays PySolFC's Three Peaks for three deals from deal 12345 (the deals
# after it follow in PySolFC's own order): the assistant starts each next
# deal itself (New game on the tool bar once no move is left, then the
# dialog that follows), each deal is counted, every press the witness saw
# landed on one of PySolFC's windows, and PySolFC still runs afterwards.
# Before play, tallowin-read --live reads the fresh deal on the display.
#   play_pysolfc.sh SOURCE_DIR TALLOWIN_PLAY PRESS_WITNESS TALLOWIN_READ XTEST_CLICK
set -uo pipefail
root="$1" player="$2" witness="$3" reader="$4" clicker="$5"

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  [ -n "${TALLOWIN_REQUIRE_DISPLAY:-}" ] && { echo "no display" >&2; exit 1; }
  echo "no display: skipped"
  exit 77
fi
work="$(mktemp -d /tmp/tallowin-pysolfc.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  pysolfc_stop
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- player" >&2; grep -v 'press at' "$work/play.log" | tail -60 >&2 2>/dev/null
  echo "--- witness presses" >&2; grep '"button"' "$work/witness.log" >&2 2>/dev/null
  exit 1
}
# shellcheck source=pysolfc_session.sh
. "$(dirname "$0")/pysolfc_session.sh"
pysolfc_find "$root" || { echo "PySolFC (../shared/games/pysolfc) is not there" >&2; exit 1; }
/usr/bin/python3 -c 'import tkinter, PIL.ImageTk, configobj, attr, random2' 2>/dev/null ||
  { echo "PySolFC's Python modules are not installed (scripts/setup)" >&2; exit 1; }

# As a user has it: its default card set, moves animated, the question
# before a game in play is discarded.
pysolfc_start Neo 1 12345 || fail "PySolFC's window did not show"
sleep 2

# A fresh deal: its ten front cards face up, a waste card, the stock full.
"$reader" --live 15 >"$work/read.json" 2>&1 || fail "tallowin-read --live found no game: $(cat "$work/read.json")"
front=$(jq '[.cards[] | select(.row == 0)] | length' "$work/read.json")
[ "$front" -eq 10 ] || fail "tallowin-read --live read $front front cards: $(cat "$work/read.json")"
jq -e '.waste.rank' "$work/read.json" >/dev/null || fail "tallowin-read --live read no waste: $(cat "$work/read.json")"

"$witness" >"$work/witness.log" 2>&1 &
pids+=("$!")
for _ in $(seq 50); do grep -q '"ready"' "$work/witness.log" && break; sleep 0.1; done

"$player" --auto --game pysolfc --games 3 --speed 2 --timeout 150 --verbose >"$work/play.log" 2>&1
status=$?

[ "$status" -eq 0 ] || fail "tallowin-play ended with status $status"
grep -q 'summary: 3 games counted' "$work/play.log" || fail "three games were not counted"
grep -q '(0 outside the game window)' "$work/play.log" || fail "a press went outside the game"
grep -q 'did not take the move' "$work/play.log" && fail "the game refused a move"
grep -qi "searching for game area" "$work/play.log" && fail "the game was lost from sight"
kill -0 "$pysol_pid" 2>/dev/null || fail "PySolFC is no longer running"
tree="$(xwininfo -root -tree)"
grep -q '"PySol - Three Peaks' <<<"$tree" || fail "PySolFC's window is gone"
presses="$(grep -c '"button"' "$work/witness.log")"
[ "$presses" -gt 0 ] || fail "the witness saw no press"
# PySolFC's windows: its main window, and its dialogs between deals. A press
# that closes a dialog may find it already being taken down, with no class:
# at most one such press per deal.
elsewhere="$(grep '"button"' "$work/witness.log" | grep -v '"class":"pySol/Pysol"' |
  grep -v '"class":"!toplevel[0-9]*/Toplevel","title":"\(New game\|Game won\|Game finished\)"' |
  grep -vc '"class":"","title":""')"
unnamed="$(grep '"button"' "$work/witness.log" | grep -c '"class":"","title":""')"
[ "$elsewhere" -eq 0 ] || fail "$elsewhere presses landed on other windows"
[ "$unnamed" -le 3 ] || fail "$unnamed presses on windows the witness could not name"
echo "ok: 3 deals, $presses presses, all on PySolFC ($unnamed on a closing dialog)"
grep 'finished' "$work/play.log"
