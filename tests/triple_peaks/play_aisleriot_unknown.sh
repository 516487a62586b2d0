#!/usr/bin/env bash
# Aisleriot's Triple Peaks played as a TriPeaks Tallowin has no pictures of
# (tallowin-play --game unknown, which reads cards by their outlines and
# corners alone). Each deal is seeded (SEEDED_DEAL_LIBRARY; by default a deal
# lost and a deal won): Aisleriot's own reader plays it first, the
# reference, then Aisleriot deals it again and the unknown game plays it.
# Both make the same moves (the waste shows the same cards in turn) and so
# end alike, won or lost with as many cards left; the unknown game sends as
# many clicks, every one inside the window and taken by the game, and says
# the deal is over.
#   play_aisleriot_unknown.sh TALLOWIN_PLAY SEEDED_DEAL_LIBRARY [SEED ...]
set -uo pipefail
player="$1" seeded="$2"
shift 2
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(11 1)
here="$(dirname "$0")"

# shellcheck source=tests/triple_peaks/aisleriot_session.sh
. "$here/aisleriot_session.sh"
# shellcheck source=tests/triple_peaks/unknown_outcome.sh
. "$here/unknown_outcome.sh"
aisleriot_require

work="$(mktemp -d /tmp/tallowin-aisleriot-unknown.XXXXXX)"
pids=()
sol=""
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$sol" ] && kill "$sol" 2>/dev/null
  wait 2>/dev/null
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

aisleriot_home "$work"
printf '[org/gnome/solitaire/window-state]\nwidth=1024\nheight=768\n' \
  >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"

# Aisleriot dealing the seeded deal, its window in sight; sets sol.
start_sol() {
  dbus-run-session -- env LD_PRELOAD="$seeded" TALLOWIN_DEAL_SEED="$seed" \
    /usr/games/sol -v triple_peaks >>"$work/sol.txt" 2>&1 &
  local runner=$! client=""
  for _ in $(seq 100); do
    client="$(xwininfo -root -tree 2>/dev/null |
      awk '/"Triple Peaks": \("sol" "Sol"\)/ {print $1; exit}')"
    [ -n "$client" ] && break
    sleep 0.2
  done
  sol="$(pgrep -P "$runner" -x sol | head -1)"
  [ -n "$client" ] && [ -n "$sol" ] || fail "Aisleriot's window did not show"
  sleep 2
}
stop_sol() {
  kill "$sol" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$sol" 2>/dev/null || break; sleep 0.1; done
  sol=""
}

for seed in "${seeds[@]}"; do
  start_sol
  "$player" --auto --game aisleriot --games 1 --speed 2 --timeout 150 --verbose \
    >"$work/known$seed.log" 2>&1 || fail "seed $seed: Aisleriot's own reader did not play the deal"
  known="$(sed -n 's/^.*game 1 finished: \(won\|lost\), \([0-9]*\) cards left, \([0-9]*\) clicks$/\1 \2 \3/p' \
    "$work/known$seed.log" | head -1)"
  [ -n "$known" ] || fail "seed $seed: Aisleriot's own reader counted no deal"
  stop_sol

  start_sol
  rm -rf "$work/unknown-data"
  unknown_play "$work/unknown$seed.log" "$player" ||
    fail "seed $seed: the unknown game never said the deal was over"
  unknown_checks "$work/unknown$seed.log" || fail "seed $seed: the unknown game's clicks"
  # The same moves as Aisleriot's reader made: the deal ended as it did.
  read -r want_result want_left want_clicks <<<"$known"
  clicks="$(sed -n 's/^summary: .* \([0-9]*\) clicks sent .*/\1/p' "$work/unknown$seed.log")"
  want_moves="$(waste_sequence "$work/known$seed.log")"
  moves="$(waste_sequence "$work/unknown$seed.log")"
  echo "seed $seed: Aisleriot's reader $want_result, $want_left left, $want_clicks clicks;" \
    "as an unknown game $clicks clicks, the waste $moves"
  [ "$clicks" = "$want_clicks" ] || fail "seed $seed: $clicks clicks, Aisleriot's reader $want_clicks"
  same_moves "$moves" "$want_moves" ||
    fail "seed $seed: other moves than Aisleriot's reader made: $want_moves"
  if [ "$want_result" = lost ]; then
    read -r result left _ <<<"$(unknown_outcome "$work/unknown$seed.log")"
    [ "$left" = "$want_left" ] || fail "seed $seed: $left cards left, Aisleriot's reader left $want_left"
  fi
  kill -0 "$sol" 2>/dev/null || fail "seed $seed: Aisleriot is no longer running"
  stop_sol
done
echo "ok"
