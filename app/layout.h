#pragma once

#include <optional>

#include "base/geometry.h"

namespace tallowin {

// The main window's layout in client pixels.
inline constexpr int kCollapseOffset = 232;
inline constexpr Point kSkinSize{227, 328};
inline constexpr Rect kDisplayPlace{8, 11, 8 + 212, 11 + 177};
inline constexpr Rect kLargeFontDisplayPlace{8, 11, 8 + 220, 11 + 180};
inline constexpr Point kButtonSize{96, 28};
inline constexpr Point kShowHintPlace{16, 242};
inline constexpr Point kPlayHintPlace{16, 270};
inline constexpr Point kAutoPlayPlace{116, 242};
inline constexpr Point kCollapsePlace{116, 270};

// On a large-font screen (horizontal plus vertical dots per inch `dpiSum`,
// 192 at the standard 96) the window grows: its new size, else nothing.
std::optional<Point> LargeFontWindowSize(int dpiSum);

}  // namespace tallowin
