#!/usr/bin/env bash
# Measures the assistant's win rate on PySolFC's Three Peaks live, beside the
# simulation of the same deals by the same rules. Each deal N of FIRST ..
# FIRST+COUNT-1 is started with `--deal N` in a PySolFC of its own (default
# card set and animations, as a user has them), auto-played to its end by
# tallowin-play, and played again by pysolfc-simulate. JOBS deals run at a
# time, each worker on its own virtual display. Not in CI: 50 deals take
# about a quarter of an hour with four workers.
#   tests/triple_peaks/measure_pysolfc.sh [--expert] [--first N] [--deals COUNT] [--jobs J]
# Prints one line per deal (live, simulated) and the totals; the per-deal
# logs stay in the folder it names.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
bin="${TALLOWIN_BIN:-$root/build/bin}"
expert=0 first=1 count=50 jobs=4
while [ $# -gt 0 ]; do
  case "$1" in
    --expert) expert=1; shift ;;
    --first) first="$2"; shift 2 ;;
    --deals) count="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) echo "usage: $0 [--expert] [--first N] [--deals COUNT] [--jobs J]" >&2; exit 2 ;;
  esac
done
for n in "$first" "$count" "$jobs"; do
  [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -ge 1 ] || { echo "not a positive number: $n" >&2; exit 2; }
done
last=$((first + count - 1))
[ "$last" -lt 32000 ] || { echo "deal numbers end at 31999" >&2; exit 2; }
for tool in tallowin-play pysolfc-simulate xtest-click; do
  [ -x "$bin/$tool" ] || { echo "$bin/$tool is not built (scripts/build)" >&2; exit 1; }
done
# shellcheck source=pysolfc_session.sh
. "$here/pysolfc_session.sh"
pysolfc_find "$root" || { echo "PySolFC (../shared/games/pysolfc) is not there" >&2; exit 1; }

mode=default
[ "$expert" -eq 1 ] && mode=expert
out="$(mktemp -d "/tmp/tallowin-measure-$mode.XXXXXX")"
echo "logs in $out"

# One worker: deals first+job, first+job+jobs, ... on a display of its own.
worker() {
  local job="$1"
  work="$out/worker$job"
  mkdir -p "$work"
  clicker="$bin/xtest-click"
  pids=()
  printf '[GAME]\nExpertPlay:=%d\n' "$expert" >"$work/settings.ini"
  for ((n = first + job; n <= last; n += jobs)); do
    local result=error
    if pysolfc_start Neo 3 "$n"; then
      sleep 2
      "$bin/tallowin-play" --auto --game pysolfc --games 1 --speed 2 --timeout 180 \
        --settings "$work/settings.ini" --verbose >"$out/deal$n.log" 2>&1
      result="$(sed -n 's/^.*game 1 finished: \(won\|lost\).*$/\1/p' "$out/deal$n.log" | head -1)"
      [ -n "$result" ] || result=error
    fi
    pysolfc_stop
    echo "$n $result" >>"$out/live.txt"
  done
}
export -f worker pysolfc_find pysolfc_start pysolfc_stop pysolfc_frame_origin
export out bin expert first last jobs pysolfc_dir
for ((j = 0; j < jobs; ++j)); do
  env -u DISPLAY "$root/scripts/with-display" bash -c "worker $j" &
  # with-display takes the first free display number: one at a time.
  sleep 3
done
wait

python3 "$here/pysolfc_deals.py" "$pysolfc_dir" "$first" "$last" >"$out/deals.txt"
simulate=("$bin/pysolfc-simulate")
[ "$expert" -eq 1 ] && simulate+=(--expert)
"${simulate[@]}" <"$out/deals.txt" >"$out/simulated.txt"

live_won=0 live_lost=0 errors=0 sim_won=0
for ((n = first; n <= last; ++n)); do
  live="$(awk -v n="$n" '$1 == n {print $2}' "$out/live.txt")"
  sim="$(sed -n "s/^deal $n: \(won\|lost\).*/\1/p" "$out/simulated.txt")"
  echo "deal $n: live ${live:-error}, simulated $sim"
  case "$live" in
    won) live_won=$((live_won + 1)) ;;
    lost) live_lost=$((live_lost + 1)) ;;
    *) errors=$((errors + 1)) ;;
  esac
  [ "$sim" = won ] && sim_won=$((sim_won + 1))
done
echo "$mode play, deals $first..$last: live won $live_won of $((live_won + live_lost))" \
  "($errors not finished), simulated won $sim_won of $count"
