#include "app/layout.h"

namespace tallowin {

std::optional<Point> LargeFontWindowSize(int dpiSum) {
  if (dpiSum < 194) return std::nullopt;
  const double f = dpiSum >= 290 ? 1.39 : dpiSum >= 242 ? 1.21 : 1.18;
  return Point{static_cast<int>(kSkinSize.x * 1.03), static_cast<int>(kSkinSize.y * f)};
}

}  // namespace tallowin
