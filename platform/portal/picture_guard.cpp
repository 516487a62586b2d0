/*
 * Decides whether the picture around a point is still the one seen earlier. StillShows cuts the
 * same square out of two stream frames and passes both to SameAround, which counts the pixels that
 * are close in red, green and blue.
 */
#include "platform/portal/picture_guard.h"

#include <cstdlib>

namespace tallowin::portal {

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
  // With radius 8 a full square has 289 pixels; a share of 0.6 asks for 173.4, so 174 must match.
  // Pixels that either capture lacks are not in `both` and do not count against it.
  return both > 0 && same >= share * both;
}

bool StillShows(const StreamFrame& read, const StreamFrame& now, Point point) {
  auto holds = [&](const StreamFrame& f) {
    return f.Valid() && point.x >= 0 && point.y >= 0 && point.x < f.width && point.y < f.height;
  };
  if (!holds(read) || !holds(now)) return false;
  const Rect around{point.x - kGuardRadius, point.y - kGuardRadius, point.x + kGuardRadius,
                    point.y + kGuardRadius};
  Bitmap before, after;
  if (!CopyFrameRegion(read, around, before) || !CopyFrameRegion(now, around, after)) return false;
  // Both cuts start at the same place: for point (100, 50) that is (92, 42), and the point is
  // pixel (8, 8) in each.
  const Point at{around.left, around.top};
  return SameAround(before, at, after, at, point, kGuardRadius, kGuardShare, kGuardTolerance);
}

}  // namespace tallowin::portal
