/*
 * Picks the backend for the session and opens it, falling back to the next candidate where the
 * choice allows that. ChooseBackend decides from the values it is given alone, while
 * OpenDesktopPlatform reads the environment, tries the backends in order and words the note. The
 * reasons for failed attempts gather in one string, so that a fallback to X11 can say why the
 * others were passed over.
 */
#include "platform/desktop/desktop_platform.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/x11/x11_platform.h"
#ifdef TALLOWIN_HAS_WAYLAND
#include "platform/wayland/wayland_platform.h"
#endif
#ifdef TALLOWIN_HAS_PORTAL
#include "platform/portal/portal_platform.h"
#endif

namespace tallowin {

namespace {

// Whether a desktop names list ("ubuntu:GNOME", "KDE") names GNOME or KDE.
bool NamesGnomeOrKde(const char* names) {
  // An unset environment variable arrives here as null and names no desktop.
  if (!names) return false;
  std::string lower(names);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("gnome") != std::string::npos || lower.find("kde") != std::string::npos;
}

// The comparison is exact, so "Wayland" with a capital counts as unknown, just as ChooseBackend
// takes it for no wish at all.
bool IsKnownValue(std::string_view value) {
  return value == "x11" || value == "wayland" || value == "portal";
}

// Null with the reason in `why` when the backend is not built in; `why` must then point to a
// string, as it is written without a check.
std::unique_ptr<Desktop> OpenPortal(std::string* why) {
#ifdef TALLOWIN_HAS_PORTAL
  return OpenPortalPlatform(why);
#else
  *why = "built without the desktop portal backend";
  return nullptr;
#endif
}

}  // namespace

BackendChoice ChooseBackend(const char* platformVariable, const char* waylandDisplay,
                            const char* currentDesktop, const char* sessionDesktop) {
  const std::string_view wanted = platformVariable ? platformVariable : "";
  if (wanted == "x11") return BackendChoice::kX11;
  if (wanted == "wayland") return BackendChoice::kNative;
  if (wanted == "portal") return BackendChoice::kPortal;
  // An explicit wish has been answered above, so "wayland" holds even without a Wayland display.
  // From here an empty variable counts like an unset one.
  if (!waylandDisplay || !*waylandDisplay) return BackendChoice::kX11;
  return NamesGnomeOrKde(currentDesktop) || NamesGnomeOrKde(sessionDesktop)
             ? BackendChoice::kNativePortalOrX11
             : BackendChoice::kNativeOrX11;
}

DesktopPlatform OpenDesktopPlatform() {
  const char* variable = std::getenv("TALLOWIN_PLATFORM");
  const BackendChoice choice =
      ChooseBackend(variable, std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_CURRENT_DESKTOP"),
                    std::getenv("XDG_SESSION_DESKTOP"));
  DesktopPlatform desktop;
  // A misspelt value is said, not silently taken for the automatic choice.
  std::string unknown;
  // The text starts with a semicolon because it is added to the end of whichever note is chosen
  // below. An empty variable is not reported.
  if (variable && *variable && !IsKnownValue(variable))
    unknown = "; TALLOWIN_PLATFORM is x11, wayland or portal, not " + std::string(variable);
  std::string why;
  // A forced portal returns here with or without a platform, so its failure never leads to another
  // backend.
  if (choice == BackendChoice::kPortal) {
    desktop.platform = OpenPortal(&why);
    desktop.note =
        desktop.platform
            ? "desktop portal backend"
            : "TALLOWIN_PLATFORM=portal, but the desktop portal backend cannot start: " + why;
    return desktop;
  }
  // The three remaining choices all begin with the native backend. In a build without it the
  // platform stays null and control goes on as after a failed start.
  if (choice != BackendChoice::kX11) {
#ifdef TALLOWIN_HAS_WAYLAND
    desktop.platform = OpenWaylandPlatform(&why);
#else
    why = "built without the Wayland backend";
#endif
    if (desktop.platform) {
      desktop.note = "native Wayland backend" + unknown;
      return desktop;
    }
    // Asked for by name, so there is no fallback; the automatic choices go on below with `why`
    // filled in.
    if (choice == BackendChoice::kNative) {
      desktop.note =
          "TALLOWIN_PLATFORM=wayland, but the native Wayland backend cannot start: " + why;
      return desktop;
    }
  }
  if (choice == BackendChoice::kNativePortalOrX11) {
    std::string portalWhy;
    desktop.platform = OpenPortal(&portalWhy);
    if (desktop.platform) {
      desktop.note =
          "desktop portal backend (the compositor offers no wlroots protocols)" + unknown;
      return desktop;
    }
    // Both reasons are kept, since the X11 note further down quotes them together.
    why += "; the desktop portal backend cannot start: " + portalWhy;
  }
  desktop.platform = OpenX11Platform();
  if (!desktop.platform) {
    desktop.note = "cannot open the X display";
    return desktop;
  }
  // An X11 desktop taken as usual goes without saying.
  const bool asUsual = choice == BackendChoice::kX11 && !(variable && *variable);
  // Any non-empty variable ends the silence, even a misspelt one: "x12" without a Wayland display
  // gives "X11 backend" followed by the text in `unknown`.
  desktop.note = asUsual                         ? ""
                 : choice == BackendChoice::kX11 ? "X11 backend"
                                                 : "X11 backend (the compositor offers no native "
                                                   "input and capture: " +
                                                       why + ")";
  desktop.note += unknown;
  return desktop;
}

}  // namespace tallowin
