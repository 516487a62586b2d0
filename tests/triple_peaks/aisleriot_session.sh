# Shell functions for the live Aisleriot tests (sourced).

# Ends the test as skipped (77) when there is no display, or as failed when
# the display is required or Aisleriot is not installed.
aisleriot_require() {
  if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    [ -n "${TALLOWIN_REQUIRE_DISPLAY:-}" ] && { echo "no display" >&2; exit 1; }
    echo "no display: skipped"
    exit 77
  fi
  [ -x /usr/games/sol ] || { echo "Aisleriot (/usr/games/sol) is not installed" >&2; exit 1; }
}

# aisleriot_home WORK: Aisleriot (and the assistant) with a home of their own
# under WORK, its settings in a key file, no dialogs left over from another
# run, and no accessibility bus (it would outlive the test's session bus).
aisleriot_home() {
  local work="$1"
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/state"
  export XDG_RUNTIME_DIR="$work/run" GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1
  mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings" "$XDG_CONFIG_HOME/gnome-games" "$XDG_STATE_HOME" \
    "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}
