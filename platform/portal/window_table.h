#pragma once

// The window list of Tallowin's GNOME Shell extension, read from the JSON of
// its ListWindows call, and what is decided from it alone.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"

namespace tallowin::portal {

struct ShellWindow {
  std::uint64_t id = 0;  // mutter's window id, never 0
  std::string title;
  std::string wmClass;  // an X11 window's class; a Wayland window's app id
  std::string appId;    // the application's id, may be empty
  std::int64_t pid = 0;
  Rect rect;  // the frame rectangle, right and bottom exclusive; empty when not told
  bool focus = false;
  bool minimized = false;
  std::string type = "normal";  // "normal", "dialog", "modal_dialog", "utility", ...
  bool xwayland = false;
};

// The windows, front to back as the list gives them; nothing when the text
// is not JSON or not an array. An entry that is not an object or has no
// positive integer id is left out; other missing fields keep their defaults.
std::optional<std::vector<ShellWindow>> ParseWindowList(std::string_view json);

// The class as the browser table names it: an X11 window's class, a native
// window's app id mapped as on wlroots desktops ("Chromium" for a Chromium
// app window), else the application's id.
std::string ClassOf(const ShellWindow& window);

// Windows that never show a game: anything but a normal window or a dialog.
bool IsAuxiliaryType(const std::string& type);

// The frontmost window that is not minimised and holds `point`; nullptr
// where only the desktop's background is.
const ShellWindow* WindowAt(const std::vector<ShellWindow>& windows, Point point);

// The Shell's pointer state: the Clutter modifier mask's button bits.
inline constexpr std::uint32_t kButton1Mask = 1u << 8;   // left
inline constexpr std::uint32_t kButton2Mask = 1u << 9;   // middle
inline constexpr std::uint32_t kButton3Mask = 1u << 10;  // right

}  // namespace tallowin::portal
