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

// Where a window of `size` goes beside `other` (outer rectangles, right and
// bottom exclusive) without covering it, inside `screen`: to its right, else
// to its left, level with its top as far as the screen allows. Nothing when
// neither side has the room.
std::optional<Point> PlaceBeside(const Rect& other, Point size, const Rect& screen);

// The practice table's window size (its page fits in it).
inline constexpr Point kTableWindowSize{848, 600};

}  // namespace tallowin
