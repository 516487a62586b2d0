#pragma once

#include <memory>

#include "platform/platform.h"

namespace tallowin {

// The desktop of an X11 server: the window manager's frames are the
// top-level windows, input goes through XTest and captures through XShm.
// Null when the display cannot be opened (`displayName` null means
// $DISPLAY). X errors of its connection are counted, never fatal; open it
// after the GUI toolkit has connected, so that the toolkit's own X error
// handler stays in place behind it for the toolkit's connection.
//
// Captures read the root window. An XWayland server shows nothing there (its
// root reads all black, or not at all): once a root capture comes out black
// where a mapped window shows something of its own, captures are put
// together from the top-level windows instead, each read with its own
// visual and depth. kWindows starts that way (for tests).
enum class X11Capture { kAuto, kWindows };
std::unique_ptr<Desktop> OpenX11Platform(const char* displayName = nullptr,
                                         X11Capture capture = X11Capture::kAuto);

}  // namespace tallowin
