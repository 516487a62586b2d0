# Shell functions for the PySolFC tests (sourced): PySolFC from its folder
# beside the project's, with a home of its own under $work, one instance at a
# time. Needs $work, $clicker (xtest-click) and an array pids.

pysolfc_dir=""
pysolfc_find() {
  local root="$1"
  for d in "${TALLOWIN_PYSOLFC:-}" "$root/../shared/games/pysolfc"; do
    [ -n "$d" ] && [ -x "$d/run" ] && { pysolfc_dir="$(cd "$d" && pwd)"; return 0; }
  done
  return 1
}

# pysolfc_start CARDSET_NAME ANIMATIONS DEAL [GAME]: starts Three Peaks with
# that card set, closes the card-set warning a first start shows and waits
# for the game's window; sets pysol_pid and pysol_window (the client).
pysolfc_start() {
  local name="$1" animations="$2" deal="$3" game="${4:-Three Peaks}"
  export HOME="$work/home"
  mkdir -p "$HOME/.PySolFC"
  cat >"$HOME/.PySolFC/options.cfg" <<CFG
[general]
splashscreen = False
animations = $animations
confirm = True
[cardsets]
0 = $name, ""
1 = $name, ""
CFG
  setsid "$pysolfc_dir/run" --game "$game" --deal "$deal" --nosound >"$work/pysol.log" 2>&1 &
  pysol_pid=$!
  pids+=("$pysol_pid")
  pysol_window=""
  for _ in $(seq 150); do
    local tree
    tree="$(xwininfo -root -tree 2>/dev/null)"
    if grep -q '"Cardset error"' <<<"$tree"; then
      "$clicker" --key Return >/dev/null 2>&1
      sleep 0.3
    fi
    pysol_window="$(awk '/"PySol - Three Peaks.*": \(".*" "Pysol"\)/ {print $1; exit}' <<<"$tree")"
    [ -n "$pysol_window" ] && break
    sleep 0.2
  done
  [ -n "$pysol_window" ]
}

pysolfc_stop() {
  [ -n "${pysol_pid:-}" ] && kill -- -"$pysol_pid" 2>/dev/null
  [ -n "${pysol_pid:-}" ] && wait "$pysol_pid" 2>/dev/null
  pysol_pid=""
  return 0
}

# The screen position of the window's outer frame: tallowin-read's points are
# relative to it.
pysolfc_frame_origin() {
  local info ax ay rx ry
  info="$(xwininfo -id "$pysol_window")"
  ax=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  ay=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  rx=$(awk '/Relative upper-left X/ {print $4}' <<<"$info")
  ry=$(awk '/Relative upper-left Y/ {print $4}' <<<"$info")
  echo "$((ax - rx)) $((ay - ry))"
}
