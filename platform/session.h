#pragma once

#include <string>

namespace tallowin {

// What the environment tells of the desktop session the program runs in.
struct SessionFacts {
  std::string sessionType;      // $XDG_SESSION_TYPE: "x11", "wayland", ...
  std::string currentDesktop;   // $XDG_CURRENT_DESKTOP: "GNOME", "KDE", "sway", ...
  bool waylandDisplay = false;  // $WAYLAND_DISPLAY is set
  bool xwayland = false;        // the X display is an XWayland server
};

SessionFacts SessionFromEnvironment(bool xwayland);

bool IsWaylandSession(const SessionFacts& session);

// The status text for a session whose own windows the X11 backend cannot
// see, said in place of "Game Not Found": the game may be open in a window
// that is not an X11 one. Empty on an X11 desktop.
std::string UnsupportedSessionText(const SessionFacts& session);

}  // namespace tallowin
