#pragma once

#include <vector>

#include "platform/platform.h"

class wxWindow;

namespace tallowin {

// Whether the toolkit runs as a Wayland client, whose windows the program
// can neither place nor find on the screen by itself.
bool IsWaylandClient();

// The X window of a shown top-level window; kNoWindow before it is shown.
WindowId NativeWindowId(wxWindow* window);

// The desktop's top-level windows that hold `window` (its own X window and
// the window manager's frame around it), as the platform lists them.
std::vector<WindowId> TopLevelWindowsOf(WindowList& windows, wxWindow* window);

// Gives a window the class and name its X window carries (WM_CLASS), so that
// other programs can tell it apart. Call before the window is shown.
void SetWindowClassName(wxWindow* window, const char* className);

}  // namespace tallowin
