#!/usr/bin/env bash
# Runs bench-desktop inside a session (an X display, or a Wayland one with
# WAYLAND_DISPLAY) with the page it clicks on: Chromium shows
# bench/latency.html as an app window (on Wayland natively, unless
# LATENCY_OZONE names another platform), and the benchmark's arguments follow.
#   bench/desktop_latency.sh BENCH_DESKTOP [BENCHMARK_ARGS...]
# e.g. scripts/with-display bench/desktop_latency.sh build/bin/bench-desktop
set -euo pipefail
bench=$(readlink -f "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
browser=""
cleanup() {
  if [ -n "$browser" ]; then
    kill -- "-$browser" 2>/dev/null || kill "$browser" 2>/dev/null || true
    # Chromium's helpers write into the profile while they end.
    for _ in $(seq 50); do kill -0 -- "-$browser" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$scratch" 2>/dev/null || { sleep 1; rm -rf "$scratch"; }
}
trap cleanup EXIT
cp "$here/latency.html" "$scratch/"
ozone="${LATENCY_OZONE:-}"
[ -n "$ozone" ] || { [ -n "${WAYLAND_DISPLAY:-}" ] && ozone=wayland || ozone=x11; }
setsid chromium --ozone-platform="$ozone" --app="file://$scratch/latency.html" --test-type \
  --force-device-scale-factor=1 --window-position=100,100 --window-size=900,700 --no-first-run \
  --no-default-browser-check --password-store=basic --disable-background-networking \
  --user-data-dir="$scratch/profile" --no-sandbox >/dev/null 2>&1 &
browser=$!
"$bench" "$@"
