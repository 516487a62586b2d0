#!/usr/bin/env bash
# The assistant's desktop on GNOME: a headless gnome-shell on Wayland with
# Tallowin's Shell extension, PipeWire and the GNOME portals, as an
# unprivileged user. In it: tests/wayland/gnome_probe.py checks the
# extension's window list, activation and pointer against Chromium on
# Wayland, takes the screen through the ScreenCast portal (its dialog
# answered once as a user would, with the session's test extension), reads
# frames from PipeWire, measures the time from a click to the frame that
# shows it and starts again with the restore token, with no dialog; then
# tests/wayland/play_gnome.js plays DEALS deals from SEED in Chromium and
# DEALS in Firefox, both on Wayland, with tallowin-play on the desktop portal
# backend, and starts the window, tallowin, with the table: put over it, it
# must move itself beside it and show the board.
#   tests/wayland/gnome_session.sh REPOSITORY TALLOWIN_PLAY TALLOWIN_SOLVE [DEALS] [SEED]
# GNOME_PROBE=0 leaves the probe out; GNOME_BROWSERS (default "chromium
# firefox-esr window") names the runs of play_gnome.js, "" none; the run
# "bench" runs DESKTOP_BENCH (build/bin/bench-desktop) on the portal backend
# against bench/latency.html.
# gnome-shell needs a system bus: as root the session gets one of its own in
# a mount and network namespace (over empty service folders, so that nothing
# of the machine's is started), and runs as a user made for it
# (tallowin-gnome). Run by another user, a system bus must be running.
# Skipped (status 77) when gnome-shell, the portals, PipeWire, the browsers
# or GStreamer for Python are missing.
set -euo pipefail

repo=$(cd "$1" && pwd)
player=$(readlink -f "$2")
solver=$(readlink -f "$3")
deals="${4:-2}"
seed="${5:-20}"
user=tallowin-gnome

for program in gnome-shell dbus-daemon dbus-run-session pipewire wireplumber chromium firefox-esr node gdbus gsettings \
  /usr/bin/python3 /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-gnome; do
  command -v "$program" >/dev/null || { echo "gnome_session: no $program: skipped"; exit 77; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Gst", "1.0"); from gi.repository import Gst' 2>/dev/null ||
  { echo "gnome_session: no GStreamer for Python: skipped"; exit 77; }
shell_major=$(gnome-shell --version | sed -n 's/^GNOME Shell \([0-9]*\).*/\1/p')
if [ "${shell_major:-0}" -ge 45 ]; then
  # The session's test extension is written in the format before ES modules.
  echo "gnome_session: gnome-shell $shell_major: the test extension needs 43 or 44: skipped"
  exit 77
fi

if [ "$(id -u)" -eq 0 ] && [ -z "${GNOME_SESSION_INSIDE:-}" ]; then
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  GNOME_SESSION_INSIDE=1 exec unshare --mount --net --propagation private "$0" "$@"
fi

work=$(mktemp -d /tmp/tallowin-gnome.XXXXXX)
chmod 755 "$work"
system_bus=""
cleanup() {
  if [ -n "$system_bus" ]; then kill "$system_bus" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/tests/wayland" "$work/bin" "$work/run" "$work/home" "$work/logs"
cp -r "$repo/table" "$work/"
mkdir -p "$work/tests/support"
cp "$repo/tests/wayland/gnome_user_session.sh" "$repo/tests/wayland/gnome_probe.py" \
  "$repo/tests/wayland/play_gnome.js" "$work/tests/wayland/"
cp "$repo/tests/support/live_play.js" "$work/tests/support/"
cp "$player" "$solver" "$work/bin/"
# The window, tallowin, is built beside the player.
[ -x "${player%/*}/tallowin" ] && cp "${player%/*}/tallowin" "$work/bin/"
if [ -n "${DESKTOP_BENCH:-}" ]; then
  mkdir -p "$work/bench"
  cp "$DESKTOP_BENCH" "$work/bin/bench-desktop"
  cp "$repo/bench/latency.html" "$work/bench/"
fi
# The extensions as the user installs them: Tallowin's in the format of this
# gnome-shell, and the session's test tools.
extensions="$work/home/.local/share/gnome-shell/extensions"
mkdir -p "$extensions"
format=gnome-43
[ "${shell_major:-0}" -ge 45 ] && format=gnome-45
cp -r "$repo/data/gnome-shell/$format" "$extensions/tallowin@tallowin.github.io"
cp -r "$repo/tests/wayland/gnome/tallowin-test@tallowin.github.io" "$extensions/"
chmod -R a+rX "$work"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  # A system bus of this namespace's own, with no system service to start.
  mount -t tmpfs tmpfs /run/dbus 2>/dev/null || { mkdir -p /run/dbus && mount -t tmpfs tmpfs /run/dbus; }
  mount -t tmpfs tmpfs /usr/share/dbus-1/system-services
  [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
  mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
  ip link set lo up 2>/dev/null || true
  dbus-daemon --system --fork --print-pid >"$work/system-bus.pid"
  system_bus=$(cat "$work/system-bus.pid")
  chown -R "$user" "$work/run" "$work/home" "$work/logs"
  as_user=(runuser -u "$user" --)
elif [ ! -S /run/dbus/system_bus_socket ]; then
  echo "gnome_session: no system bus, and not root to start one: skipped"
  exit 77
fi
chmod 700 "$work/run"

# The checks take their arguments as $1... of their own shell.
# shellcheck disable=SC2016
# The session's environment is set before its bus starts: the portals are
# started by the bus and take this environment (the desktop's name chooses
# the GNOME portal).
"${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
  XDG_RUNTIME_DIR="$work/run" XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland \
  XDG_SESSION_DESKTOP=gnome WAYLAND_DISPLAY=wayland-0 GDK_BACKEND=wayland \
  GNOME_PROBE="${GNOME_PROBE:-1}" GNOME_BROWSERS="${GNOME_BROWSERS-chromium firefox-esr window}" \
  dbus-run-session -- bash "$work/tests/wayland/gnome_user_session.sh" "$work" \
  bash -c '[ "$GNOME_PROBE" = 0 ] || /usr/bin/python3 -u "$1/tests/wayland/gnome_probe.py" "$1" || exit 1
    [ -z "$GNOME_BROWSERS" ] && exit 0
    # shellcheck disable=SC2086
    node "$1/tests/wayland/play_gnome.js" "$1" "$1/bin/$2" "$1/bin/$3" "$4" "$5" $GNOME_BROWSERS' \
  checks "$work" "${player##*/}" "${solver##*/}" "$deals" "$seed" 2>"$work/logs/session-bus.log"
