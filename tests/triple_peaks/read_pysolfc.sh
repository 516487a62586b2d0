#!/usr/bin/env bash
# Reads PySolFC's Three Peaks live in each of its twelve French card sets:
# deal 12345 fresh and after a few moves, each at two window sizes, every
# card and the stock's count read as they show (the cards below were read off
# the screen by eye).
#   read_pysolfc.sh SOURCE_DIR TALLOWIN_READ XTEST_CLICK DESKTOP_ACTOR
set -uo pipefail
root="$1" reader="$2" clicker="$3" actor="$4"

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  [ -n "${TALLOWIN_REQUIRE_DISPLAY:-}" ] && { echo "no display" >&2; exit 1; }
  echo "no display: skipped"
  exit 77
fi
work="$(mktemp -d /tmp/tallowin-pysolfc.XXXXXX)"
pids=()
cleanup() {
  pysolfc_stop
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=pysolfc_session.sh
. "$(dirname "$0")/pysolfc_session.sh"
pysolfc_find "$root" || { echo "PySolFC (../shared/games/pysolfc) is not there" >&2; exit 1; }
/usr/bin/python3 -c 'import tkinter, PIL.ImageTk, configobj, attr, random2' 2>/dev/null ||
  { echo "PySolFC's Python modules are not installed (scripts/setup)" >&2; exit 1; }

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The cards of a reading, one word each: ROW,COL:RANK+SUIT, then the waste
# and the count printed under the stock.
cards_of() {
  jq -r '[(.cards | sort_by(.row, .col) | map("\(.row),\(.col):\(.rank)\(.suit)") | .[]),
          "waste:\(.waste.rank // 0)\(.waste.suit // "")", "stock:\(.stock // "none")"] |
         join(" ")' <<<"$1"
}
read_now() {
  "$reader" --live 10 2>/dev/null
}
# Clicks the card of the reading with this rank and suit (or the stock for
# "stock") and waits for PySolFC to draw the move.
click_card() {
  local json="$1" card="$2" x y origin
  if [ "$card" = stock ]; then
    # The stock lies left of the waste, one card step away: the front row's
    # first two cards give the step.
    x=$(jq -r '[.cards[] | select(.row == 0) | .x] | min' <<<"$json")
    y=$(( $(jq -r '[.cards[] | select(.row == 0) | .y] | max' <<<"$json") ))
    local step height
    step=$(jq -r '[.cards[] | select(.row == 0) | .x] | sort | .[1] - .[0]' <<<"$json")
    height=$((step * 3 / 2))
    y=$((y + height))
  else
    x=$(jq -r --arg c "$card" '.cards[] | select("\(.rank)\(.suit)" == $c) | .x' <<<"$json")
    y=$(jq -r --arg c "$card" '.cards[] | select("\(.rank)\(.suit)" == $c) | .y' <<<"$json")
  fi
  [ -n "$x" ] && [ -n "$y" ] || return 1
  read -r ox oy <<<"$(pysolfc_frame_origin)"
  "$clicker" $((ox + x)) $((oy + y)) >/dev/null
  sleep 0.6
}

fresh="0,0:10D 0,1:6H 0,2:3H 0,3:5D 0,4:5H 0,5:1D 0,6:2C 0,7:10H 0,8:13H 0,9:13S waste:3C stock:23"
mid="0,0:10D 0,1:6H 0,2:3H 0,3:5D 0,4:5H 0,7:10H 0,9:13S 1,5:9H waste:1C stock:22"

sets=("Neo" "Standard" "Standard Small" "Dondorf" "Gnome Bonded" "GPL" "Kenney" "Oxymoron"
      "Tuxedo" "xpat2 Original" "Z Minimal" "AisleRiot")
for set in "${sets[@]}"; do
  pysolfc_stop
  if ! pysolfc_start "$set" 0 12345; then
    fail "$set: PySolFC's window did not show"
    continue
  fi
  sleep 1.5
  "$actor" resize "$pysol_window" 760 520 >/dev/null; sleep 1.2
  json="$(read_now)"
  got="$(cards_of "$json")"
  [ "$got" = "$fresh" ] || fail "$set, 760x520, fresh: read $got"
  "$actor" resize "$pysol_window" 1100 800 >/dev/null; sleep 1.2
  json="$(read_now)"
  got="$(cards_of "$json")"
  [ "$got" = "$fresh" ] || fail "$set, 1100x800, fresh: read $got"
  # 2C, AD and KH go onto the waste in turn, turning a card of the
  # row behind face up; then the stock is drawn once.
  for card in 2C 1D 13H stock; do
    click_card "$json" "$card" || fail "$set: no $card to click"
    json="$(read_now)"
  done
  got="$(cards_of "$json")"
  echo "$set mid: $got"
  [ "$got" = "$mid" ] || fail "$set, 1100x800, mid-game: read $got"
  "$actor" resize "$pysol_window" 760 520 >/dev/null; sleep 1.2
  json="$(read_now)"
  got2="$(cards_of "$json")"
  [ "$got2" = "$got" ] || fail "$set, 760x520, mid-game: read $got2, not $got"
  # In the default set, every count the stock shows as it is drawn to the
  # end: each digit in each place, and 0.
  if [ "$set" = Neo ]; then
    for expect in $(seq 21 -1 0); do
      click_card "$json" stock || fail "$set: no stock to click"
      json="$(read_now)"
      count="$(jq -r '.stock // "none"' <<<"$json")"
      [ "$count" = "$expect" ] || fail "$set, 760x520: the stock's count read $count, not $expect"
    done
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS: twelve card sets read fresh and in mid-game at two sizes, the stock's count too"
