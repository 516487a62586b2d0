# Shell functions for the tests that play a known game as an unknown one
# (sourced). Needs $work and an array pids.

# unknown_play LOG TALLOWIN_PLAY [WON_TITLE]: plays the game on the display
# as an unknown TriPeaks (tallowin-play --game unknown, what it learns kept
# under $work) until it says the deal is over, the game shows a window
# titled WON_TITLE (its own word that the deal was won: a game that shows it
# at once, and animates its cards behind it, leaves no still table to read),
# or 300 s pass; then stops the player, which prints its summary. Sets
# game_won to 1 when the game said so. False when neither came.
unknown_play() {
  local log="$1" player="$2" won_title="${3:-}"
  game_won=0
  # Its auto-play lock is its own, beside other live tests' players.
  mkdir -p "$work/unknown-run"
  chmod 700 "$work/unknown-run"
  XDG_DATA_HOME="$work/unknown-data" XDG_RUNTIME_DIR="$work/unknown-run" \
    "$player" --auto --game unknown --speed 2 --verbose >"$log" 2>&1 &
  local pid=$!
  pids+=("$pid")
  local over=1
  for _ in $(seq 1200); do
    grep -q 'The deal is over' "$log" && { over=0; break; }
    # The tree taken whole: grep -q ending early would fail the pipe.
    if [ -n "$won_title" ] && grep -qF "\"$won_title\"" <<<"$(xwininfo -root -tree 2>/dev/null)"; then
      game_won=1
      over=0
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return "$over"
}

# unknown_outcome LOG [GAME_WON]: "won 0" or "lost N" (N cards left on the
# tableau), as the unknown game played it, and the clicks it sent, on one
# line. Every click played a card or drew one (a click the game did not take
# stops play and fails the test): a deal lost with its stock spent took 23
# draws, so 28 - (clicks - 23) cards stay. A deal is won when the game said
# so (GAME_WON 1) after the unknown game's last reading held one tableau
# card, or when that reading held none.
unknown_outcome() {
  local log="$1" said="${2:-0}" clicks last
  clicks="$(sed -n 's/^summary: .* \([0-9]*\) clicks sent .*/\1/p' "$log")"
  # The last reading before the deal was over: its tableau cards, then "/"
  # and the waste.
  last="$(sed -n '/The deal is over/q; s/^ *[0-9.]*s  read [^ ]* \(.*\)\/.*$/\1/p' "$log" | tail -1)"
  local cards
  read -r -a cards <<<"$last"
  if [ "${#cards[@]}" -eq 0 ] || { [ "$said" = 1 ] && [ "${#cards[@]}" -eq 1 ]; }; then
    echo "won 0 $clicks"
  else
    echo "lost $((51 - clicks)) $clicks"
  fi
}

# unknown_checks LOG: fails (with its reason on standard error) unless the
# player sent every click inside the game window and the game took each.
unknown_checks() {
  local log="$1"
  grep -q '(0 outside the game window)' "$log" || { echo "a click went outside the game window" >&2; return 1; }
  if grep -q 'did not take the move' "$log"; then
    echo "the game did not take a click's move: a misread" >&2
    return 1
  fi
  return 0
}

# waste_sequence LOG: the waste's cards one after another as the player's
# readings saw them, one word each. Each click puts a card on the waste, so
# two runs of a deal that show the same sequence made the same moves.
waste_sequence() {
  sed -n 's/^ *[0-9.]*s  read .*\/ \([^ ]*\)$/\1/p' "$1" | uniq | tr '\n' ' '
}

# same_moves A B: whether the waste sequences A and B are alike, but for a
# last card that one of them did not read (the game's end dialog may hide
# it).
same_moves() {
  local a="$1" b="$2"
  [ "$a" = "$b" ] && return 0
  local -a x y
  read -r -a x <<<"$a"
  read -r -a y <<<"$b"
  [ ${#x[@]} -gt ${#y[@]} ] && { local -a t=("${x[@]}"); x=("${y[@]}"); y=("${t[@]}"); }
  [ $((${#y[@]} - ${#x[@]})) -eq 1 ] && [ "${x[*]}" = "${y[*]:0:${#x[@]}}" ]
}
