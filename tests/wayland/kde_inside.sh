#!/usr/bin/env bash
# kde_session.sh's part on the session bus: starts the headless KWin, waits
# until it is on the bus and its Wayland socket is there, plays, and stops it.
#   kde_inside.sh WORK PLAYER SOLVER DEALS SEED [BENCH]
set -euo pipefail
# Standard error as the caller had it (fd 3); the bus's own went to a log.
exec 2>&3 3>&-
work="$1"
kwin_pid=""
cleanup() {
  if [ -n "$kwin_pid" ]; then kill "$kwin_pid" 2>/dev/null || true; wait "$kwin_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true
# What the test's own scripts print goes to the log.
export QT_LOGGING_RULES="kwin_scripting.debug=true;js.debug=true;qml.debug=true"
"$work/bin/kwin_wayland" --virtual --width 1280 --height 1024 --socket wayland-kde \
  >"$work/logs/kwin.log" 2>&1 &
kwin_pid=$!
# KWin takes its bus name before it puts its scripting object there.
on_bus() {
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.freedesktop.DBus.Introspectable.Introspect 2>/dev/null | grep -q 'loadScript'
}
for _ in $(seq 600); do  # a minute at most, on a loaded machine
  [ -S "$XDG_RUNTIME_DIR/wayland-kde" ] && on_bus && break
  kill -0 "$kwin_pid" 2>/dev/null || break
  sleep 0.1
done
if ! [ -S "$XDG_RUNTIME_DIR/wayland-kde" ] || ! on_bus; then
  echo "kde_session: KWin did not start; its log:" >&2
  tail -n 20 "$work/logs/kwin.log" >&2
  exit 1
fi
echo "kde_session: KWin on wayland-kde"
status=0
if [ "$4" -gt 0 ]; then
  WAYLAND_DISPLAY=wayland-kde KWIN_LOG="$work/logs/kwin.log" \
    node "$work/tests/wayland/play_kde.js" "$work" "$work/bin/$2" "$work/bin/$3" "$4" "$5" || status=1
  [ "$status" -eq 0 ] && echo "kde_session: KWin Wayland: passed"
fi
if [ -n "${6:-}" ]; then
  # A page that turns white, then black again, at each press.
  page="$work/logs/latency.html"
  cat >"$page" <<'PAGE'
<!doctype html><title>tallowin-latency</title>
<body style="margin:0;height:100vh;background:#000"
      onmousedown="this.style.background = this.style.background === 'rgb(255, 255, 255)' ? '#000' : '#fff'">
PAGE
  WAYLAND_DISPLAY=wayland-kde chromium --ozone-platform=wayland --app="file://$page" --test-type \
    --force-device-scale-factor=1 --no-first-run --no-default-browser-check --password-store=basic \
    --user-data-dir="$work/logs/latency-profile" --no-sandbox >/dev/null 2>&1 &
  browser=$!
  WAYLAND_DISPLAY=wayland-kde "$work/bin/$6" || status=1
  kill "$browser" 2>/dev/null || true
fi
if [ "$status" -ne 0 ]; then
  echo "kde_session: the end of KWin's log:" >&2
  tail -n 15 "$work/logs/kwin.log" >&2
  echo "kde_session: the end of the session bus's log:" >&2
  tail -n 15 "$work/logs/bus.log" >&2
fi
exit "$status"
