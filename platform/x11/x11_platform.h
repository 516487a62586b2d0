#pragma once

#include <memory>

#include "platform/platform.h"

namespace tallowin {

// The platform of an X11 desktop: the window manager's frames are the
// top-level windows, input goes through XTest and captures through XShm.
// Null when the display cannot be opened (`displayName` null means
// $DISPLAY). X errors of its connection are counted, never fatal; open it
// after the GUI toolkit has connected, so that the toolkit's own X error
// handler stays in place behind it for the toolkit's connection.
std::unique_ptr<Platform> OpenX11Platform(const char* displayName = nullptr);

}  // namespace tallowin
