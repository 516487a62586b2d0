#include "platform/portal/picture_guard.h"

#include <gtest/gtest.h>

namespace tallowin::portal {
namespace {

Bitmap Filled(int width, int height, Colour colour) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, colour);
  return b;
}

// The screen as a capture function over one picture at (0, 0).
struct Screen {
  Bitmap picture;
  bool operator()(const Rect& r, Bitmap& out) const {
    out = Bitmap(r.right - r.left + 1, r.bottom - r.top + 1);
    for (int y = r.top; y <= r.bottom; ++y)
      for (int x = r.left; x <= r.right; ++x)
        out.SetPixel(x - r.left, y - r.top, picture.Pixel(x, y));
    return true;
  }
};

constexpr Colour kTable = Rgb(20, 110, 40);

TEST(PictureGuard, APressGoesOutWhileTheGameStillShowsThere) {
  Screen screen{Filled(200, 100, kTable)};
  PictureGuard guard;
  Bitmap region;
  screen({50, 20, 149, 79}, region);
  guard.Remember({50, 20, 149, 79}, region);
  EXPECT_TRUE(guard.StillShows({100, 50}, screen));
  // A hover light on a button changes the colour a little.
  screen.picture = Filled(200, 100, Rgb(50, 140, 70));
  EXPECT_TRUE(guard.StillShows({100, 50}, screen));

  // A window came over the game: the point shows something else.
  for (int y = 30; y < 100; ++y)
    for (int x = 80; x < 200; ++x) screen.picture.SetPixel(x, y, Rgb(30, 30, 30));
  EXPECT_FALSE(guard.StillShows({100, 50}, screen));
  EXPECT_TRUE(guard.StillShows({60, 25}, screen));  // still the table there
}

TEST(PictureGuard, APointNoCaptureHeldIsNeverVouchedFor) {
  Screen screen{Filled(200, 100, kTable)};
  PictureGuard guard;
  EXPECT_FALSE(guard.StillShows({10, 10}, screen));  // nothing read yet
  Bitmap region;
  screen({0, 0, 49, 49}, region);
  guard.Remember({0, 0, 49, 49}, region);
  EXPECT_TRUE(guard.StillShows({49, 49}, screen));   // the corner is inclusive
  EXPECT_FALSE(guard.StillShows({50, 10}, screen));  // outside what was read
  // A capture that cannot be taken vouches for nothing.
  EXPECT_FALSE(guard.StillShows({10, 10}, [](const Rect&, Bitmap&) { return false; }));
}

TEST(PictureGuard, TheNewestCaptureHoldingThePointDecides) {
  Screen screen{Filled(200, 100, kTable)};
  PictureGuard guard;
  Bitmap old = Filled(100, 100, Rgb(200, 0, 0));  // read when something else was there
  guard.Remember({0, 0, 99, 99}, old);
  EXPECT_FALSE(guard.StillShows({10, 10}, screen));
  Bitmap fresh;
  screen({0, 0, 19, 19}, fresh);
  guard.Remember({0, 0, 19, 19}, fresh);
  EXPECT_TRUE(guard.StillShows({10, 10}, screen));
  EXPECT_FALSE(guard.StillShows({50, 50}, screen));  // only the old one holds it
}

}  // namespace
}  // namespace tallowin::portal
