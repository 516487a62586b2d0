#!/usr/bin/env bash
# Auto-plays Aisleriot's Triple Peaks for three deals: the assistant starts
# each next deal from the end dialog, the window is resized in mid-game, and
# afterwards Aisleriot still runs, the game took every click (play never
# stopped for a refused move) and every press the witness saw landed on one
# of Aisleriot's windows.
# Before play, tallowin-read --live reads the fresh deal on the display.
#   play_aisleriot.sh TALLOWIN_PLAY PRESS_WITNESS DESKTOP_ACTOR TALLOWIN_READ
set -uo pipefail
player="$1" witness="$2" actor="$3" reader="$4"

# shellcheck source=tests/triple_peaks/aisleriot_session.sh
. "$(dirname "$0")/aisleriot_session.sh"
aisleriot_require

work="$(mktemp -d /tmp/tallowin-aisleriot.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- player" >&2; grep -v 'press at' "$work/play.log" | tail -60 >&2 2>/dev/null
  echo "--- witness presses" >&2; grep '"button"' "$work/witness.log" >&2 2>/dev/null
  exit 1
}

# Aisleriot with a home of its own: its window size from its settings.
aisleriot_home "$work"
printf '[org/gnome/solitaire/window-state]\nwidth=1024\nheight=768\n' \
  >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"

# A session bus of its own that ends with Aisleriot: nothing is left behind.
dbus-run-session -- /usr/games/sol -v triple_peaks >"$work/sol.log" 2>&1 &
pids+=("$!")
runner=$!
client=""
for _ in $(seq 100); do
  client="$(xwininfo -root -tree 2>/dev/null | awk '/"Triple Peaks": \("sol" "Sol"\)/ {print $1; exit}')"
  [ -n "$client" ] && break
  sleep 0.2
done
[ -n "$client" ] || fail "Aisleriot's window did not show"
sol="$(pgrep -P "$runner" -x sol | head -1)"
[ -n "$sol" ] || fail "Aisleriot's process was not found"
pids=("$sol" "${pids[@]}")
sleep 1

# A fresh deal: its ten front cards face up, a waste card, the stock full.
"$reader" --live 10 >"$work/read.json" 2>&1 || fail "tallowin-read --live found no game: $(cat "$work/read.json")"
front=$(grep -o '"row":0' "$work/read.json" | wc -l)
[ "$front" -eq 10 ] || fail "tallowin-read --live read $front front cards: $(cat "$work/read.json")"
grep -q '"waste":{"rank":' "$work/read.json" || fail "tallowin-read --live read no waste: $(cat "$work/read.json")"

"$witness" >"$work/witness.log" 2>&1 &
pids+=("$!")
for _ in $(seq 50); do grep -q '"ready"' "$work/witness.log" && break; sleep 0.1; done

"$player" --auto --game aisleriot --games 3 --speed 2 --timeout 120 --verbose >"$work/play.log" 2>&1 &
player_pid=$!
pids+=("$player_pid")

# Mid-game (the first deal under way): the window gets smaller.
for _ in $(seq 100); do grep -q 'Playing' "$work/play.log" && break; sleep 0.2; done
sleep 6
"$actor" resize "$client" 900 700 || fail "the window could not be resized"

wait "$player_pid"
status=$?
size="$(xwininfo -id "$client" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"

[ "$status" -eq 0 ] || fail "tallowin-play ended with status $status"
grep -q 'summary: 3 games counted' "$work/play.log" || fail "three games were not counted"
grep -q '(0 outside the game window)' "$work/play.log" || fail "a press went outside the game"
grep -q 'did not take the move' "$work/play.log" && fail "the game refused a move"
grep -qi "searching for game area" "$work/play.log" && fail "the game was lost from sight"
grep -q "Click the game window once" "$work/play.log" && fail "the end dialog was taken for another program's window"
kill -0 "$sol" 2>/dev/null || fail "Aisleriot is no longer running"
[ "$size" = "900x700" ] || fail "the window is $size, not resized"
presses="$(grep -c '"button"' "$work/witness.log")"
[ "$presses" -gt 0 ] || fail "the witness saw no press"
# The witness names a press's window after the press: a press on New Game
# closes the end dialog at once, and the witness then finds only the
# dialog's frame, being taken down, with no class. One such press per deal
# ended is the dialog's; any other press must be on Aisleriot's window.
elsewhere="$(grep '"button"' "$work/witness.log" | grep -v '"class":"sol/Sol"' | grep -vc '"class":"","title":""')"
unnamed="$(grep '"button"' "$work/witness.log" | grep -c '"class":"","title":""')"
[ "$elsewhere" -eq 0 ] || fail "$elsewhere presses landed on other windows"
[ "$unnamed" -le 3 ] || fail "$unnamed presses on windows the witness could not name"
echo "ok: 3 deals, $presses presses, all on Aisleriot ($unnamed on a closing end dialog); resized to $size"
grep 'finished' "$work/play.log"
