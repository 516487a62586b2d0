#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace tallowin {

// The desktop of KWin on Wayland (KDE Plasma) through KWin's own interfaces:
// captures through org.kde.KWin.ScreenShot2, the pointer and Ctrl+0 through
// KWin's fake input device, and the windows (their places, stacking, the
// active one, activation) from short KWin scripts. KWin offers the first two
// only to a program an installed .desktop file names; null when the session
// is not KWin's, or KWin refuses either, and `missing` then says which.
std::unique_ptr<Desktop> OpenKwinPlatform(std::string* missing = nullptr);

}  // namespace tallowin
