#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"

namespace tallowin::kwin {

// A window as the listing script reports it from KWin's workspace.
struct KwinWindow {
  std::string uuid;  // KWin's internalId, the window's name in every request
  std::string caption;
  std::string resourceClass;  // a Wayland window's app_id, an X11 window's class
  std::string desktopFileName;
  long pid = 0;
  Rect frame;   // with KWin's decoration; right and bottom exclusive
  Rect client;  // the window's own content
  bool active = false;
  bool minimised = false;
  bool shown = true;        // on the current desktop and not hidden
  bool auxiliary = false;   // a dock, desktop, menu, tooltip, notification...
  bool background = false;  // the desktop's own window, under everything
};

// What a script reports: the windows, front to back, and the size of the
// screen (all outputs together, from (0, 0)).
struct WindowReport {
  unsigned sequence = 0;  // the number of the script that sent it
  std::vector<KwinWindow> windows;
  int screenWidth = 0;
  int screenHeight = 0;
};

// The script that lists the windows, front to back, and hands the list to
// `service` (this program's unique bus name) as one JSON text through
// callDBus, numbered `sequence` so that a late answer of an earlier script is
// told apart. Empty when the name is not a unique bus name (":1.42"), which
// keeps the text put into the script to digits, dots and a colon.
std::string ListingScript(std::string_view service, unsigned sequence);

// The script that activates the window with KWin's internalId `uuid` and then
// reports like ListingScript. Empty for a malformed name or id.
std::string ActivationScript(std::string_view service, unsigned sequence, std::string_view uuid);

// The script that moves the window with KWin's internalId `uuid`, its frame's
// top-left corner to `topLeft`, only when that window is of the process
// `pid` (this program: the backend never moves another program's window),
// and then reports like ListingScript. Empty for a malformed name or id, a
// pid that is no process's, or a place off any screen KWin could have.
std::string MoveScript(std::string_view service, unsigned sequence, std::string_view uuid, long pid,
                       Point topLeft);

// The report of the listing script's JSON text; nullopt for text that is not
// such a report or names no screen size. A window without an id or with a broken
// rectangle is left out, and so are later duplicates of an id.
std::optional<WindowReport> ParseWindowList(std::string_view json);

// The windows of the process `pid` in a report, front to back (this
// program's own, for its process id): the list knows a Wayland client's
// windows by the process on the other end of its socket. None for a pid of
// no process (a window KWin does not know the process of has pid 0).
std::vector<const KwinWindow*> WindowsOfProcess(const WindowReport& report, long pid);

// The path and interface the scripts call back on, and the method name.
inline constexpr const char* kCallbackPath = "/org/tallowin/KWinWindows";
inline constexpr const char* kCallbackInterface = "org.tallowin.KWinWindows";
inline constexpr const char* kCallbackMethod = "Windows";

}  // namespace tallowin::kwin
