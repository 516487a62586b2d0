#pragma once

#include <memory>

#include "platform/platform.h"

namespace tallowin {

// The platform of a wlroots compositor, natively: captures through
// screencopy, the pointer through one virtual pointer, and the windows, their
// places and the focus from sway's IPC ($SWAYSOCK). Null when any of them is
// missing. Not chosen by default yet: tallowin-play takes it when
// TALLOWIN_PLATFORM=wayland (see docs/wayland.md for what is still missing).
std::unique_ptr<Platform> OpenWaylandPlatform();

}  // namespace tallowin
