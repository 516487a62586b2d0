#!/usr/bin/env bash
# Inside the session's own D-Bus session (dbus-run-session, from
# gnome_session.sh): PipeWire and WirePlumber, the user's settings, then a
# headless gnome-shell on Wayland with the Overview closed; then COMMAND,
# whose status is this script's.
#   gnome_user_session.sh WORK COMMAND [ARGUMENT...]
set -uo pipefail
# The session bus logs each service it starts to the stderr it was given
# (a file); this script's own messages go to the terminal.
exec 2>&1
work=$1
shift
pids=()
# shellcheck disable=SC2317  # run by the trap
stop() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop EXIT
show_log() {
  echo "gnome_session: $1; the last of $2:" >&2
  tail -n 30 "$work/logs/$2" >&2
}

pipewire >"$work/logs/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/pipewire-0" ] || { show_log "PipeWire did not start" pipewire.log; exit 1; }
wireplumber >"$work/logs/wireplumber.log" 2>&1 &
pids+=($!)

# Both extensions on; no animation, no lock, no welcome tour.
gsettings set org.gnome.shell disable-user-extensions false
gsettings set org.gnome.shell enabled-extensions \
  "['tallowin@tallowin.github.io', 'tallowin-test@tallowin.github.io']"
gsettings set org.gnome.shell welcome-dialog-last-shown-version '999'
gsettings set org.gnome.desktop.interface enable-animations false
gsettings set org.gnome.desktop.session idle-delay 0
gsettings set org.gnome.desktop.screensaver lock-enabled false

gnome-shell --headless --wayland --no-x11 --wayland-display "$WAYLAND_DISPLAY" \
  --virtual-monitor 1280x1024 >"$work/logs/gnome-shell.log" 2>&1 &
pids+=($!)
if ! gdbus wait --session --timeout 90 org.tallowin.ShellTest ||
  ! gdbus wait --session --timeout 10 org.tallowin.Shell; then
  show_log "gnome-shell did not start with the extensions" gnome-shell.log
  exit 1
fi
# The shell starts in the Overview; the test extension closes it.
ready=""
for _ in $(seq 100); do
  ready=$(gdbus call --session --dest org.tallowin.ShellTest --object-path /org/tallowin/ShellTest \
    --method org.tallowin.ShellTest.Ready 2>/dev/null) || true
  [ "$ready" = "(true,)" ] && break
  sleep 0.1
done
[ "$ready" = "(true,)" ] || { show_log "gnome-shell's Overview did not close" gnome-shell.log; exit 1; }
echo "gnome_session: $(gnome-shell --version) on $WAYLAND_DISPLAY"

"$@"
status=$?
[ "$status" -eq 0 ] || show_log "the test failed" gnome-shell.log
exit "$status"
