/*
 * Computes the main window's large-font size and a free spot beside another window; an empty
 * result means no change or no room.
 */
#include "app/layout.h"

#include <algorithm>

namespace tallowin {

std::optional<Point> LargeFontWindowSize(int dpiSum) {
  if (dpiSum < 194) return std::nullopt;
  const double f = dpiSum >= 290 ? 1.39 : dpiSum >= 242 ? 1.21 : 1.18;
  // A sum of 240 gives 233 by 387, fractions cut off.
  return Point{static_cast<int>(kSkinSize.x * 1.03), static_cast<int>(kSkinSize.y * f)};
}

std::optional<Point> PlaceBeside(const Rect& other, Point size, const Rect& screen) {
  constexpr int kGap = 8;
  const int lowest = screen.bottom - size.y;
  // std::clamp needs its lower bound not above its upper one, so a window taller than the screen
  // ends here.
  if (lowest < screen.top) return std::nullopt;
  const int top = std::clamp(other.top, screen.top, lowest);
  if (other.right + kGap + size.x <= screen.right) return Point{other.right + kGap, top};
  if (other.left - kGap - size.x >= screen.left) return Point{other.left - kGap - size.x, top};
  return std::nullopt;
}

}  // namespace tallowin
