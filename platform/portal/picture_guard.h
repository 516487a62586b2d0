#pragma once

#include <deque>
#include <functional>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin::portal {

// Where nothing tells which window is under a point, a press goes out only
// while the screen still shows there what the program last read there: a
// window that came over the game since changes the picture under the point.
class PictureGuard {
 public:
  // Keeps a capture the program took (its inclusive screen rectangle).
  void Remember(const Rect& inclusive, const Bitmap& capture);
  // Whether a capture taken now (through `capture`, screen coordinates)
  // shows around `point` what the newest kept capture holding the point
  // showed; false when no kept capture holds it.
  bool StillShows(Point point, const std::function<bool(const Rect&, Bitmap&)>& capture) const;

  // The square around the point that is compared, and how alike it must
  // be: a hover effect (a button lit under the pointer) keeps most pixels
  // close, another window changes nearly all of them.
  static constexpr int kRadius = 8;
  static constexpr double kShare = 0.6;
  static constexpr int kTolerance = 40;
  static constexpr std::size_t kKept = 4;

 private:
  struct Kept {
    Rect inclusive;
    Bitmap capture;
  };
  std::deque<Kept> kept_;  // newest first
};

// Whether the square of `radius` around `point` (screen coordinates) looks
// alike in two captures placed at `earlierAt` and `nowAt`: at least `share`
// of the pixels both hold within `tolerance` in every channel. A point
// outside either never does.
bool SameAround(const Bitmap& earlier, Point earlierAt, const Bitmap& now, Point nowAt, Point point,
                int radius, double share, int tolerance);

}  // namespace tallowin::portal
