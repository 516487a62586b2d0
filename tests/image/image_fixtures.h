#pragma once

#include <initializer_list>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin::testing {

inline constexpr Colour kGrey = Rgb(128, 128, 128);
// A point that a failed search must leave as it was.
inline constexpr Point kUntouched{77, 77};

inline Bitmap Filled(int width, int height, Colour colour) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, colour);
  }
  return bitmap;
}

inline void Paint(Bitmap& canvas, Point at, const Bitmap& picture) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      canvas.SetPixel(at.x + x, at.y + y, picture.Pixel(x, y));
    }
  }
}

// A picture whose neighbouring pixels differ by at least 29 in some channel,
// so that a copy shifted by a pixel does not match even with a tolerance.
inline Bitmap Distinct(int width, int height, int seed = 0) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bitmap.SetPixel(x, y,
                      Rgb(40 + 67 * x + 13 * y + seed, 90 + 29 * x + 59 * y, 200 - 41 * (x + y)));
    }
  }
  return bitmap;
}

inline Bitmap WithPixels(int width, int height, Colour background, Colour ink,
                         std::initializer_list<Point> points) {
  Bitmap bitmap = Filled(width, height, background);
  for (Point p : points) bitmap.SetPixel(p.x, p.y, ink);
  return bitmap;
}

}  // namespace tallowin::testing
