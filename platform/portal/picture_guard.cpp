#include "platform/portal/picture_guard.h"

#include <cstdlib>

namespace tallowin::portal {

namespace {
bool Holds(const Rect& inclusive, Point p) {
  return p.x >= inclusive.left && p.x <= inclusive.right && p.y >= inclusive.top &&
         p.y <= inclusive.bottom;
}
}  // namespace

bool SameAround(const Bitmap& earlier, Point earlierAt, const Bitmap& now, Point nowAt, Point point,
                int radius, double share, int tolerance) {
  if (!earlier.Contains(point.x - earlierAt.x, point.y - earlierAt.y) ||
      !now.Contains(point.x - nowAt.x, point.y - nowAt.y))
    return false;
  int same = 0, both = 0;
  for (int y = point.y - radius; y <= point.y + radius; ++y) {
    for (int x = point.x - radius; x <= point.x + radius; ++x) {
      if (!earlier.Contains(x - earlierAt.x, y - earlierAt.y) ||
          !now.Contains(x - nowAt.x, y - nowAt.y))
        continue;
      ++both;
      const Colour a = earlier.Pixel(x - earlierAt.x, y - earlierAt.y);
      const Colour b = now.Pixel(x - nowAt.x, y - nowAt.y);
      if (std::abs(RedOf(a) - RedOf(b)) <= tolerance &&
          std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
          std::abs(BlueOf(a) - BlueOf(b)) <= tolerance)
        ++same;
    }
  }
  return both > 0 && same >= share * both;
}

void PictureGuard::Remember(const Rect& inclusive, const Bitmap& capture) {
  if (capture.Empty()) return;
  kept_.push_front({inclusive, capture});
  if (kept_.size() > kKept) kept_.pop_back();
}

bool PictureGuard::StillShows(Point point,
                              const std::function<bool(const Rect&, Bitmap&)>& capture) const {
  for (const Kept& kept : kept_) {
    if (!Holds(kept.inclusive, point)) continue;
    const Rect around{point.x - kRadius, point.y - kRadius, point.x + kRadius, point.y + kRadius};
    Bitmap now;
    if (!capture(around, now)) return false;
    return SameAround(kept.capture, {kept.inclusive.left, kept.inclusive.top}, now,
                      {around.left, around.top}, point, kRadius, kShare, kTolerance);
  }
  return false;
}

}  // namespace tallowin::portal
