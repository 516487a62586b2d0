#!/usr/bin/env bash
# Auto-plays Aisleriot's Triple Peaks across a change of card theme: a deal
# in bonded, then Aisleriot is closed, its setting changed to anglo and it is
# started again; the assistant follows the new theme and plays on until two
# deals are counted, with no deal left unread ("Cards not read").
#   play_aisleriot_theme_change.sh TALLOWIN_PLAY
set -uo pipefail
player="$1"

if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  [ -n "${TALLOWIN_REQUIRE_DISPLAY:-}" ] && { echo "no display" >&2; exit 1; }
  echo "no display: skipped"
  exit 77
fi
[ -x /usr/games/sol ] || { echo "Aisleriot (/usr/games/sol) is not installed" >&2; exit 1; }
[ -f /usr/share/aisleriot/cards/anglo.svgz ] ||
  { echo "gnome-cards-data is not installed (scripts/setup)" >&2; exit 1; }

work="$(mktemp -d /tmp/tallowin-theme-change.XXXXXX)"
sol="" player_pid=""
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
  [ -n "$sol" ] && kill "$sol" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- player (readings left out)" >&2
  grep -v -e 'press at' -e '  read ' "$work/play.log" | tail -60 >&2 2>/dev/null
  exit 1
}

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/state"
export XDG_RUNTIME_DIR="$work/run" GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings" "$XDG_CONFIG_HOME/gnome-games" "$XDG_STATE_HOME" \
  "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[org/gnome/solitaire/window-state]\nwidth=1024\nheight=768\n' \
  >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"

start_sol() {
  printf '[Aisleriot Config]\nTheme=svg:%s\n' "$1" >"$XDG_CONFIG_HOME/gnome-games/aisleriot"
  dbus-run-session -- /usr/games/sol -v triple_peaks >>"$work/sol.log" 2>&1 &
  local runner=$! client=""
  for _ in $(seq 100); do
    client="$(xwininfo -root -tree 2>/dev/null |
      awk '/"Triple Peaks": \("sol" "Sol"\)/ {print $1; exit}')"
    [ -n "$client" ] && break
    sleep 0.2
  done
  sol="$(pgrep -P "$runner" -x sol | head -1)"
  [ -n "$client" ] && [ -n "$sol" ]
}

start_sol bonded.svgz || fail "Aisleriot's window did not show"
sleep 1
"$player" --auto --game aisleriot --games 2 --speed 2 --timeout 150 --verbose >"$work/play.log" 2>&1 &
player_pid=$!

# The first deal counted: Aisleriot closes and comes back in another theme.
for _ in $(seq 1500); do grep -q 'finished' "$work/play.log" && break; sleep 0.2; done
grep -q 'finished' "$work/play.log" || fail "the first deal was not counted"
kill "$sol"
sol=""
sleep 1
start_sol anglo.svgz || fail "Aisleriot's window did not show again"
before="$(wc -l <"$work/play.log")"

wait "$player_pid"
status=$?
player_pid=""
[ "$status" -eq 0 ] || fail "tallowin-play ended with status $status"
grep -q 'summary: 2 games counted' "$work/play.log" || fail "two games were not counted"
tail -n +"$before" "$work/play.log" | grep -q 'Cards not read' && fail "the new theme's cards were not read"
kill -0 "$sol" 2>/dev/null || fail "Aisleriot is no longer running"
echo "ok: a deal in bonded, Aisleriot restarted in anglo, the second deal played in it"
grep 'finished' "$work/play.log"
