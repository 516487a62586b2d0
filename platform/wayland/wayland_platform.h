#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tallowin {

// The desktop of a wlroots compositor, natively: captures through
// screencopy, the pointer through one virtual pointer, Ctrl+0 through a
// virtual keyboard, the windows, the active one and activation from the
// foreign-toplevel list, and the windows' places from sway's IPC ($SWAYSOCK)
// when there is one; without it every window stands for the whole output.
// Null when $WAYLAND_DISPLAY, screencopy, the virtual pointer or both window
// sources are missing; `missing` then says which.
std::unique_ptr<Desktop> OpenWaylandPlatform(std::string* missing = nullptr);

}  // namespace tallowin
