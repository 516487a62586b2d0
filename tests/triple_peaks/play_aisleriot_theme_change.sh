#!/usr/bin/env bash
# A card theme changed between two deals of one Aisleriot session: a deal
# played in bonded, then New Game and View > Card Style > Ancient French from
# Aisleriot's own menu (which keeps the choice to itself until Aisleriot
# quits: its settings file still names bonded), and the next deal played in
# ancient_french, read without "Cards not read", every press on its windows.
# The deals are seeded (SEEDED_DEAL_LIBRARY), the same every run.
#   play_aisleriot_theme_change.sh TALLOWIN_PLAY XTEST_CLICK SEEDED_DEAL_LIBRARY
set -uo pipefail
player="$1" clicker="$2" seeded="$3"

# shellcheck source=tests/triple_peaks/aisleriot_session.sh
. "$(dirname "$0")/aisleriot_session.sh"
aisleriot_require
[ -f /usr/share/aisleriot/cards/ancient_french.svgz ] ||
  { echo "gnome-cards-data is not installed (scripts/setup)" >&2; exit 1; }

work="$(mktemp -d /tmp/tallowin-theme-change.XXXXXX)"
sol=""
cleanup() {
  [ -n "$sol" ] && kill "$sol" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  # AISLERIOT_SHOTS=FOLDER keeps a picture of the screen at a failure.
  [ -n "${AISLERIOT_SHOTS:-}" ] && import -window root "$AISLERIOT_SHOTS/theme-change-fail.png" 2>/dev/null
  for log in "$work"/play*.log; do
    echo "--- $(basename "$log") (readings left out)" >&2
    grep -v -e 'press at' -e '  read ' "$log" | tail -40 >&2 2>/dev/null
  done
  exit 1
}

aisleriot_home "$work"
printf '[org/gnome/solitaire/window-state]\nwidth=1024\nheight=768\n' \
  >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
printf '[Aisleriot Config]\nTheme=svg:bonded.svgz\n' >"$XDG_CONFIG_HOME/gnome-games/aisleriot"

dbus-run-session -- env LD_PRELOAD="$seeded" TALLOWIN_DEAL_SEED=11 \
  /usr/games/sol -v triple_peaks >"$work/sol.log" 2>&1 &
runner=$!
client=""
for _ in $(seq 100); do
  client="$(xwininfo -root -tree 2>/dev/null |
    awk '/"Triple Peaks": \("sol" "Sol"\)/ {print $1; exit}')"
  [ -n "$client" ] && break
  sleep 0.2
done
sol="$(pgrep -P "$runner" -x sol | head -1)"
[ -n "$client" ] && [ -n "$sol" ] || fail "Aisleriot's window did not show"
sleep 1
origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

"$player" --auto --game aisleriot --games 1 --speed 2 --timeout 150 --verbose \
  >"$work/play1.log" 2>&1 || fail "the first deal was not played"

# The assistant may have pressed the end dialog's New Game before it ended;
# else it is pressed here, where the assistant presses it.
dialog=""
for _ in $(seq 15); do
  dialog="$(xwininfo -root -tree 2>/dev/null |
    awk '/\(has no name\): \("sol" "Sol"\)/ {print $1; exit}')"
  [ -n "$dialog" ] && break
  sleep 0.2
done
if [ -n "$dialog" ]; then
  sleep 1
  read -r dx dy dw dh <<<"$(origin "$dialog")"
  "$clicker" $((dx + dw - dw / 8)) $((dy + dh - 20)) >/dev/null
fi
sleep 1.5

# View > Card Style > Ancient French, the first theme of the list.
read -r ox oy _ _ <<<"$(origin "$client")"
"$clicker" $((ox + 78)) $((oy + 12)) >/dev/null
sleep 1.5
for key in Up Right Return; do
  "$clicker" --key "$key" >/dev/null
  sleep 0.8
done
sleep 1
grep -q 'Theme=svg:bonded.svgz' "$XDG_CONFIG_HOME/gnome-games/aisleriot" ||
  fail "Aisleriot wrote its settings at once: the test no longer shows what it is for"

"$player" --auto --game aisleriot --games 1 --speed 2 --timeout "${PLAY_TIMEOUT:-150}" --verbose \
  >"$work/play2.log" 2>&1 || fail "the deal in ancient_french was not played"
grep -q 'Cards not read' "$work/play2.log" && fail "the cards of ancient_french were not read"
grep -q '(0 outside the game window)' "$work/play2.log" || fail "a press went outside the game"
kill -0 "$sol" 2>/dev/null || fail "Aisleriot is no longer running"
echo "ok: a deal in bonded, the theme changed in Aisleriot's menu, a deal in ancient_french"
grep -h 'finished' "$work"/play*.log
