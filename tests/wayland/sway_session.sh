#!/usr/bin/env bash
# The assistant in a Wayland session, a headless sway with XWayland: DEALS
# deals of the practice table in Chromium on XWayland played through the X11
# backend (TALLOWIN_PLATFORM=x11, tests/table/play_live.js), then DEALS more
# with Chromium on Wayland itself played through the native backend that the
# player chooses at start (tests/wayland/play_native.js), placing the
# windows with sway's IPC, then DEALS more with the player kept from sway's
# IPC (the compositor's window list alone; the game found on the whole
# output); each with the wins and losses of tallowin-solve --play, no
# misclick and no press outside the game window.
#   tests/wayland/sway_session.sh REPOSITORY TALLOWIN_PLAY TALLOWIN_SOLVE [DEALS] [SEED]
#                                 [INTERSTITIAL]
# Every INTERSTITIAL-th deal of the native part ends on a page of the site
# (default 1: every deal, so the second starts from such a page).
# DESKTOP_BENCH=build/bin/bench-desktop runs that benchmark on the native
# backend after the deals (DEALS 0: instead of them), through
# bench/desktop_latency.sh.
# sway refuses to run as root: as root the session runs as an unprivileged
# user made for it (tallowin-sway), in a mount and network namespace of its
# own, so that its X display and sockets meet no other display on the
# machine. Run by another user, it runs as that user. Skipped (status 77)
# when sway, Xwayland or Chromium is missing.
set -euo pipefail

repo=$(cd "$1" && pwd)
player=$(readlink -f "$2")
solver=$(readlink -f "$3")
deals="${4:-2}"
seed="${5:-20}"
interstitial="${6:-1}"
user=tallowin-sway

for program in sway Xwayland chromium node xprop xwininfo; do
  command -v "$program" >/dev/null || { echo "sway_session: no $program: skipped"; exit 77; }
done

if [ "$(id -u)" -eq 0 ] && [ -z "${SWAY_SESSION_INSIDE:-}" ]; then
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  SWAY_SESSION_INSIDE=1 exec unshare --mount --net --propagation private "$0" "$@"
fi

# What the session's user runs is copied where that user can read it (the
# repository may lie under a folder only root may enter).
work=$(mktemp -d /tmp/tallowin-sway.XXXXXX)
chmod 755 "$work"
sway_pid=""
cleanup() {
  if [ -n "$sway_pid" ]; then kill "$sway_pid" 2>/dev/null || true; wait "$sway_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/scripts" "$work/tests/support" "$work/tests/table" "$work/tests/wayland" "$work/bin" "$work/run" \
  "$work/home"
cp -r "$repo/table" "$work/"
cp "$repo/scripts/table" "$repo/scripts/with-display" "$work/scripts/"
cp "$repo/tests/table/driver.js" "$repo/tests/table/play_live.js" "$work/tests/table/"
cp "$repo/tests/wayland/play_native.js" "$work/tests/wayland/"
cp "$repo/tests/support/live_play.js" "$work/tests/support/"
cp "$player" "$solver" "$work/bin/"
if [ -n "${DESKTOP_BENCH:-}" ]; then
  mkdir -p "$work/bench"
  cp "$DESKTOP_BENCH" "$work/bin/"
  cp "$repo/bench/desktop_latency.sh" "$repo/bench/latency.html" "$work/bench/"
fi
chmod -R a+rX "$work"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  # A display directory of this namespace's own, and its loopback.
  [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
  mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
  ip link set lo up 2>/dev/null || true
  chown "$user" "$work/run" "$work/home"
  as_user=(runuser -u "$user" --)
fi
chmod 700 "$work/run"
cat >"$work/sway.conf" <<'EOF'
xwayland enable
output HEADLESS-1 resolution 1280x1024 position 0 0
# Focus moves only when asked: the pointer crossing a window does not
# activate it.
focus_follows_mouse no
for_window [app_id="tallowin-terminal"] floating enable, resize set 400 240, move position 860 760
EOF
chmod 644 "$work/sway.conf"

# XWayland's display is the X socket that sway's start adds.
sockets_before=$(find /tmp/.X11-unix -maxdepth 1 -name 'X*' 2>/dev/null | sort)
session_env=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8
  XDG_RUNTIME_DIR="$work/run")
"${as_user[@]}" "${session_env[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
  WLR_RENDERER=pixman sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
sway_pid=$!

# Ready once sway answers on its socket and XWayland has made its display.
swaysock="" display=""
for _ in $(seq 100); do
  swaysock=$(find "$work/run" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
  if [ -n "$swaysock" ]; then
    # XWayland starts with the first X client; sway makes its socket before.
    x_socket=$(comm -13 <(echo "$sockets_before") \
      <(find /tmp/.X11-unix -maxdepth 1 -name 'X*' 2>/dev/null | sort) | head -n 1)
    [ -n "$x_socket" ] && display=":${x_socket##*/X}" && break
  fi
  sleep 0.1
done
wayland=$(find "$work/run" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' | head -n 1)
if [ -z "$swaysock" ] || [ -z "$display" ] || [ -z "$wayland" ]; then
  echo "sway_session: sway did not start; its log:" >&2
  tail -n 20 "$work/sway.log" >&2
  exit 1
fi
echo "sway_session: sway on ${wayland##*/}, XWayland on $display"

# The browser on XWayland; play_live.js opens the table and runs the player.
status=0
if [ "$deals" -gt 0 ]; then
  "${as_user[@]}" "${session_env[@]}" DISPLAY="$display" WAYLAND_DISPLAY="${wayland##*/}" \
    SWAYSOCK="$swaysock" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway TALLOWIN_PLATFORM=x11 \
    TABLE_BROWSER_FLAGS="--ozone-platform=x11 --no-sandbox" \
    node "$work/tests/table/play_live.js" "$work" "$work/bin/${player##*/}" \
    "$work/bin/${solver##*/}" "$deals" "$seed" 0 || status=1
  [ "$status" -eq 0 ] && echo "sway_session: XWayland: passed"

  # The browser on Wayland, the player on the native backend; no X display.
  native=0
  for windows in sway list; do
    "${as_user[@]}" "${session_env[@]}" WAYLAND_DISPLAY="${wayland##*/}" SWAYSOCK="$swaysock" \
      XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway \
      node "$work/tests/wayland/play_native.js" "$work" "$work/bin/${player##*/}" \
      "$work/bin/${solver##*/}" "$deals" "$seed" "$interstitial" "$windows" || native=1
    [ "$native" -eq 0 ] && echo "sway_session: native Wayland, windows from $windows: passed"
    [ "$native" -eq 0 ] || break
  done
  [ "$native" -eq 0 ] || status=1
fi
if [ -n "${DESKTOP_BENCH:-}" ]; then
  "${as_user[@]}" "${session_env[@]}" WAYLAND_DISPLAY="${wayland##*/}" SWAYSOCK="$swaysock" \
    XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway \
    bash "$work/bench/desktop_latency.sh" "$work/bin/${DESKTOP_BENCH##*/}" || status=1
fi
exit "$status"
