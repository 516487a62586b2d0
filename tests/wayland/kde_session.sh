#!/usr/bin/env bash
# The assistant in a KDE Plasma Wayland session, a headless KWin with no X
# server: DEALS deals of the practice table in Chromium on Wayland played by
# the player through KWin's own backend, which it chooses at start
# (tests/wayland/play_kde.js), with the wins and losses of tallowin-solve
# --play, no misclick and no press outside the game window; then the window,
# tallowin, put over the table, moves itself beside it.
#   tests/wayland/kde_session.sh REPOSITORY TALLOWIN_PLAY TALLOWIN_SOLVE [DEALS] [SEED] [BENCH]
# With BENCH (build/bin/bench-kwin) the session runs that benchmark after
# the deals (DEALS 0: instead of them), with a browser page that changes
# colour at each press for its click-to-frame figure.
# What the session bus and the services it starts for the browser say goes
# to a log of its own, shown when the test fails.
# KWin lets a program take screenshots and send input only when an installed
# .desktop file names the program: the session gets one of its own, naming
# the copy of the player it runs, in its XDG_DATA_DIRS.
# The packaged kwin_wayland carries a file capability that a container's
# bounding set may not hold, and then will not start: a copy of it (which
# has none) runs instead. As root the session runs as an unprivileged user
# made for it (tallowin-kde), in a mount and network namespace of its own
# (its session bus's abstract socket meets no other). Skipped (status 77)
# when kwin_wayland, Chromium or dbus-run-session is missing.
set -euo pipefail

repo=$(cd "$1" && pwd)
player=$(readlink -f "$2")
solver=$(readlink -f "$3")
deals="${4:-2}"
seed="${5:-20}"
bench=""
[ -n "${6:-}" ] && bench=$(readlink -f "$6")
user=tallowin-kde

for program in kwin_wayland chromium node dbus-run-session dbus-send; do
  command -v "$program" >/dev/null || { echo "kde_session: no $program: skipped"; exit 77; }
done

if [ "$(id -u)" -eq 0 ] && [ -z "${KDE_SESSION_INSIDE:-}" ]; then
  id "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  KDE_SESSION_INSIDE=1 exec unshare --mount --net --propagation private "$0" "$@"
fi

# What the session's user runs is copied where that user can read it.
work=$(mktemp -d /tmp/tallowin-kde.XXXXXX)
chmod 755 "$work"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$work/tests/support" "$work/tests/wayland" "$work/bin" "$work/run" "$work/home" \
  "$work/share/applications" "$work/logs"
cp -r "$repo/table" "$work/"
cp "$repo/tests/wayland/play_kde.js" "$repo/tests/wayland/kde_inside.sh" "$work/tests/wayland/"
cp "$repo/tests/support/live_play.js" "$work/tests/support/"
cp "$player" "$solver" "$work/bin/"
# The window, tallowin, is built beside the player.
[ -x "${player%/*}/tallowin" ] && cp "${player%/*}/tallowin" "$work/bin/"
cp "$(command -v kwin_wayland)" "$work/bin/kwin_wayland"
[ -z "$bench" ] || cp "$bench" "$work/bin/"
# A copy no desktop entry names, which KWin must refuse.
mkdir -p "$work/bin/ungranted" && cp "$player" "$work/bin/ungranted/"
# The keys the package installs, naming these copies of the programs.
for program in "$work/bin/${player##*/}" "$work/bin/tallowin" ${bench:+"$bench"}; do
  [ -e "$program" ] || continue
  cat >"$work/share/applications/tallowin-test-${program##*/}.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=${program##*/} (test)
Exec=$work/bin/${program##*/}
NoDisplay=true
X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
DESKTOP
done
chmod -R a+rX "$work"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  ip link set lo up 2>/dev/null || true
  chown "$user" "$work/run" "$work/home" "$work/logs"
  as_user=(runuser -u "$user" --)
fi
chmod 700 "$work/run"

"${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
  XDG_RUNTIME_DIR="$work/run" XDG_DATA_DIRS="$work/share:/usr/local/share:/usr/share" \
  XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
  dbus-run-session -- bash "$work/tests/wayland/kde_inside.sh" "$work" "${player##*/}" \
  "${solver##*/}" "$deals" "$seed" "${bench##*/}" 3>&2 2>"$work/logs/bus.log"
