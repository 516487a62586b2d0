#include "app/layout.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

TEST(LargeFontTest, WindowSizeByDotsPerInch) {
  struct Case {
    int dpi;
    std::optional<Point> size;
  };
  const Case cases[] = {
      {96, std::nullopt},                        // the standard: the template's size
      {97, {{233, 387}}},                        // s = 194, the first large setting
      {120, {{233, 387}}},                       // f = 1.18
      {121, {{233, 396}}},                       // s = 242: f = 1.21
      {144, {{233, 396}}}, {145, {{233, 455}}},  // s = 290: f = 1.39
      {192, {{233, 455}}},
  };
  for (const Case& c : cases) EXPECT_EQ(LargeFontWindowSize(2 * c.dpi), c.size) << c.dpi;
}

// The window beside the game, and the practice table beside the window, on
// a 1280 x 1024 screen.
TEST(PlaceBesideTest, RightElseLeftElseNowhere) {
  const Rect screen{0, 0, 1280, 1024};
  const Point window{227, 380};
  struct Case {
    const char* what;
    Rect other;
    Point size;
    std::optional<Point> place;
  };
  const Case cases[] = {
      {"room on the right", {40, 40, 888, 640}, window, {{896, 40}}},
      {"only room on the left", {400, 100, 1200, 700}, window, {{165, 100}}},
      {"kept on the screen below", {600, 900, 1000, 1020}, window, {{1008, 644}}},
      {"kept on the screen above", {0, -50, 900, 600}, window, {{908, 0}}},
      {"no room either side", {100, 0, 1180, 1024}, window, std::nullopt},
      {"taller than the screen", {0, 0, 100, 100}, {200, 2000}, std::nullopt},
      {"the table right of the window", {20, 20, 247, 400}, kTableWindowSize, {{255, 20}}},
      {"the table left of the window", {1000, 20, 1227, 400}, kTableWindowSize, {{144, 20}}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceBeside(c.other, c.size, screen), c.place) << c.what;
}

}  // namespace
}  // namespace tallowin
