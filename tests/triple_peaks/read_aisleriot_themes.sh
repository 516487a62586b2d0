#!/usr/bin/env bash
# Reads Aisleriot's Triple Peaks live in every installed card theme, and with
# no theme set (the game's default): the same seeded deal, fresh, at three
# window sizes, and in mid-game (a card played, the stock drawn) at the same
# three sizes. Every theme must be read exactly (the cards below were read
# off the screen by eye) in every position: a position not read (a card the
# reader was not sure of) fails as a misread does, each reported apart.
#   read_aisleriot_themes.sh TALLOWIN_READ DESKTOP_ACTOR XTEST_CLICK SEEDED_DEAL_LIBRARY
set -uo pipefail
reader="$1" actor="$2" clicker="$3" seeded="$4"

# shellcheck source=tests/triple_peaks/aisleriot_session.sh
. "$(dirname "$0")/aisleriot_session.sh"
aisleriot_require
[ -f /usr/share/aisleriot/cards/gnomangelo_bitmap.svgz ] ||
  { echo "gnome-cards-data is not installed (scripts/setup)" >&2; exit 1; }

work="$(mktemp -d /tmp/tallowin-themes.XXXXXX)"
sol=""
stop_sol() {
  [ -n "$sol" ] && kill "$sol" 2>/dev/null
  wait 2>/dev/null
  sol=""
}
cleanup() {
  stop_sol
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

aisleriot_home "$work"

# Starts Aisleriot with this Theme setting (none for "-") and the seeded deal.
client=""
start_sol() {
  local setting="$1" runner
  rm -f "$XDG_CONFIG_HOME/gnome-games/aisleriot"
  [ "$setting" != - ] &&
    printf '[Aisleriot Config]\nTheme=%s\n' "$setting" >"$XDG_CONFIG_HOME/gnome-games/aisleriot"
  printf '[org/gnome/solitaire/window-state]\nwidth=1024\nheight=768\n' \
    >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
  dbus-run-session -- env LD_PRELOAD="$seeded" TALLOWIN_DEAL_SEED=7 \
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
  [ -n "$client" ] && [ -n "$sol" ]
}
# Clicks the card of this reading with this rank and suit, or the stock, and
# waits for Aisleriot to draw the move.
click_on() {
  local json="$1" card="$2" x y ox oy
  if [ "$card" = stock ]; then
    # The stock: left of the waste by the waste's distance from the front
    # row's second card to its first, in the band of the waste.
    x=$(jq -r '[.cards[] | select(.row == 0) | .x] | min' <<<"$json")
    local step
    step=$(jq -r '[.cards[] | select(.row == 0) | .x] | sort | .[1] - .[0]' <<<"$json")
    x=$((x - step / 2))
    y=$(jq -r '.origin[1]' <<<"$json")
    y=$((y + step))
  else
    x=$(jq -r --arg c "$card" '.cards[] | select("\(.rank)\(.suit)" == $c) | .x' <<<"$json")
    y=$(jq -r --arg c "$card" '.cards[] | select("\(.rank)\(.suit)" == $c) | .y' <<<"$json")
  fi
  [ -n "$x" ] && [ -n "$y" ] || return 1
  read -r ox oy <<<"$(xwininfo -id "$client" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')"
  "$clicker" $((ox + x)) $((oy + y)) >/dev/null
  sleep 0.6
}
cards_of() {
  jq -r '[(.cards // [] | sort_by(.row, .col) | map("\(.row),\(.col):\(.rank)\(.suit)") | .[]),
          "waste:\(.waste.rank // 0)\(.waste.suit // "")"] | join(" ")' <<<"$1" 2>/dev/null
}

fresh="0,0:5C 0,1:2D 0,2:12S 0,3:1S 0,4:1C 0,5:8S 0,6:4H 0,7:13S 0,8:10D 0,9:8C waste:5D"
mid="${AISLERIOT_MID:-0,0:5C 0,1:2D 0,2:12S 0,3:1S 0,4:1C 0,5:8S 0,7:13S 0,8:10D 0,9:8C waste:2H}"
unread="waste:0"
exact=0 unread_count=0 misread=0 total=0
# judge WHAT GOT WANT: counts one position read, and fails it unless exact.
judge() {
  total=$((total + 1))
  [ "$2" = "$3" ] && return 0
  theme_exact=0
  if [ "$2" = "$unread" ]; then
    unread_count=$((unread_count + 1))
    fail "$1: not read (a card not sure of)"
  else
    misread=$((misread + 1))
    fail "$1: misread as $2"
  fi
  return 1
}
themes=("-")
for file in /usr/share/aisleriot/cards/*.svgz; do themes+=("svg:$(basename "$file")"); done
[ -n "${AISLERIOT_THEMES:-}" ] && read -r -a themes <<<"$AISLERIOT_THEMES"
# AISLERIOT_SHOTS=FOLDER keeps a picture of each position read.
shot() {
  [ -n "${AISLERIOT_SHOTS:-}" ] &&
    import -window "$client" "$AISLERIOT_SHOTS/${theme#svg:}-$1.png" 2>/dev/null
}
for theme in "${themes[@]}"; do
  stop_sol
  start_sol "$theme" || { fail "$theme: Aisleriot's window did not show"; continue; }
  # A moment to draw the deal; --live then reads until two polls agree.
  sleep 0.5
  theme_exact=1
  for size in "1024 768" "800 600" "1200 900"; do
    read -r w h <<<"$size"
    [ "$size" != "1024 768" ] && { "$actor" resize "$client" "$w" "$h" >/dev/null; sleep 0.5; }
    json="$("$reader" --live 5 2>/dev/null)"
    shot "${w}x${h}"
    judge "$theme ${w}x${h}" "$(cards_of "$json")" "$fresh"
  done
  # Mid-game, from the reading at the last size: 4H onto the waste's 5D,
  # then the stock drawn once.
  if [ "$(cards_of "$json")" = "$fresh" ] && click_on "$json" 4H && click_on "$json" stock; then
    for size in "1200 900" "800 600" "1024 768"; do
      read -r w h <<<"$size"
      [ "$size" != "1200 900" ] && { "$actor" resize "$client" "$w" "$h" >/dev/null; sleep 0.5; }
      json="$("$reader" --live 5 2>/dev/null)"
      shot "${w}x${h}-mid"
      judge "$theme ${w}x${h} mid-game" "$(cards_of "$json")" "$mid"
    done
  else
    theme_exact=0
    fail "$theme: no mid-game position (the fresh deal was not read at 1200x900 or not played)"
  fi
  [ "$theme_exact" -eq 1 ] && exact=$((exact + 1))
done
echo "themes read exactly at every size: $exact of ${#themes[@]};" \
  "positions not read: $unread_count, misread: $misread, of $total"
[ "$failures" -eq 0 ] || exit 1
echo "PASS: every theme read exactly in every position"
