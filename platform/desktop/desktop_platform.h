#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tallowin {

// Which backend a run asks for, from TALLOWIN_PLATFORM, WAYLAND_DISPLAY and
// the session's desktop names.
enum class BackendChoice {
  kX11,          // an X display (XWayland too)
  kNativeOrX11,  // the native Wayland backend when the compositor offers it, else X11
  kNative,       // the native Wayland backend or nothing
  // A GNOME or KDE session: the native backend when the compositor offers
  // the wlroots protocols, else the desktop portal, else X11.
  kNativePortalOrX11,
  kPortal,  // the desktop portal backend or nothing
};

// "x11" forces X11, "wayland" the native backend and "portal" the desktop
// portal; anything else (or nothing) lets a Wayland session
// ($WAYLAND_DISPLAY) try the native backend first, and a GNOME or KDE one
// ($XDG_CURRENT_DESKTOP or $XDG_SESSION_DESKTOP naming either, in any case)
// the portal next. Any value may be null.
BackendChoice ChooseBackend(const char* platformVariable, const char* waylandDisplay,
                            const char* currentDesktop = nullptr,
                            const char* sessionDesktop = nullptr);

struct DesktopPlatform {
  std::unique_ptr<Desktop> platform;  // null when nothing could be opened
  // Which backend was taken and why, in a line for the user (empty for X11
  // on a desktop with no Wayland and no TALLOWIN_PLATFORM); with no
  // platform, why none could be opened.
  std::string note;
};

// The desktop the process runs on, as ChooseBackend says
// from the process's environment.
DesktopPlatform OpenDesktopPlatform();

}  // namespace tallowin
