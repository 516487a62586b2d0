#pragma once

#include "base/bitmap.h"
#include "base/geometry.h"
#include "platform/portal/stream_frame.h"

namespace tallowin::portal {

// Where nothing tells which window is under a point, a press goes out only
// while the screen still shows there what it showed when the program last
// read it: a window that came over the game since changes the picture under
// the point. `read` is the frame the last capture was cut from, `now` the
// newest; `point` is in frame coordinates. False where either frame does not
// hold the point.
bool StillShows(const StreamFrame& read, const StreamFrame& now, Point point);

// The square around the point that is compared, and how alike it must be: a
// hover effect (a button lit under the pointer) keeps most pixels close,
// another window changes nearly all of them.
inline constexpr int kGuardRadius = 8;
inline constexpr double kGuardShare = 0.6;
inline constexpr int kGuardTolerance = 40;

// Whether the square of `radius` around `point` (screen coordinates) looks
// alike in two captures placed at `earlierAt` and `nowAt`: at least `share`
// of the pixels both hold within `tolerance` in every channel. A point
// outside either never does.
bool SameAround(const Bitmap& earlier, Point earlierAt, const Bitmap& now, Point nowAt, Point point,
                int radius, double share, int tolerance);

}  // namespace tallowin::portal
