#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "platform/wayland/sway_ipc.h"
#include "platform/wayland/toplevel_list.h"

namespace tallowin::wayland {

// A window as the backend reports it, from whatever the compositor tells.
struct WindowView {
  std::uint64_t id = 0;  // a toplevel's number, or sway's container id without the list
  std::string title;
  std::string appId;
  std::string xClass;   // an XWayland window's class, when sway's tree tells it
  Rect rect;            // the window's content on the output; empty when unknown
  bool placed = false;  // the rectangle is the window's own (sway's tree)
  bool focused = false;
  bool visible = false;
  bool minimised = false;  // the list says so
};

// The windows of the foreign-toplevel list placed by sway's tree: the tree's
// order, rectangles and visibility, the list's ids, names and activation.
// A window is found in the tree by its title and app_id (or XWayland class),
// then, while titles change under the two readings, by its app_id alone.
// Windows of the list missing from the tree come last, unplaced and unseen.
std::vector<WindowView> PlacedViews(const std::vector<Toplevel>& toplevels,
                                    const std::vector<SwayView>& tree);

// The windows of the foreign-toplevel list when nothing tells where they are:
// each stands for the whole output (the game is found on it by its
// pictures), the active one in front, then the others, newest first.
// Minimised windows are not shown.
std::vector<WindowView> UnplacedViews(const std::vector<Toplevel>& toplevels, const Rect& output);

// The windows of sway's tree alone (a compositor without the list).
std::vector<WindowView> TreeViews(const std::vector<SwayView>& tree);

// Chromium's app windows (--app=URL) on Wayland say app_id
// "chrome-<page>-<profile>"; a window with tabs says "chromium".
bool IsChromiumAppId(const std::string& appId);

// The window's class as the X11 backend would give it, so that the finder and
// the browser set-up take it alike: "Chromium" for a Chromium app window, an
// XWayland window's own class, a browser's app_id ("google-chrome") as that
// browser's class ("Google-chrome"), else the app_id.
std::string ClassOf(const WindowView& view);

// A window of a program that can show the game: a browser or Aisleriot.
bool MayShowGame(const std::string& className);

}  // namespace tallowin::wayland
