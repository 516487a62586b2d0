#include "platform/portal/screen_window.h"

#include <gtest/gtest.h>

namespace tallowin::portal {
namespace {

TEST(ScreenWindow, TheWholeScreenIsOneWindowInFront) {
  ScreenWindow screen({0, 0, 1280, 1024});
  ASSERT_EQ(screen.TopLevelWindows(), std::vector<WindowId>{ScreenWindow::kScreen});
  Rect rect;
  ASSERT_TRUE(screen.GetWindowRect(ScreenWindow::kScreen, rect));
  EXPECT_EQ(rect, (Rect{0, 0, 1280, 1024}));
  EXPECT_EQ(screen.ForegroundWindow(), ScreenWindow::kScreen);
  EXPECT_EQ(screen.TopLevelAt({1279, 1023}), ScreenWindow::kScreen);
  EXPECT_EQ(screen.TopLevelAt({1280, 10}), kNoWindow);
  EXPECT_FALSE(screen.IsWindow(7));
  EXPECT_FALSE(screen.GetWindowRect(7, rect));
  // No class: no browser set-up goes to whatever program is active.
  EXPECT_EQ(screen.WindowClass(ScreenWindow::kScreen), "");
  // Before the first frame there is no size, and so no window to search.
  ScreenWindow unknown({0, 0, 0, 0});
  EXPECT_FALSE(unknown.GetWindowRect(ScreenWindow::kScreen, rect));
}

TEST(ScreenWindow, ThePointerIsKeptOutOfTheHotCorner) {
  const Rect screen{0, 0, 1280, 1024};
  struct Case {
    Point in, out;
  };
  const Case cases[] = {
      {{0, 0}, {8, 8}},          // the corner itself
      {{7, 3}, {8, 8}},          // near it
      {{8, 0}, {8, 0}},          // along the top edge, past the corner
      {{0, 8}, {0, 8}},          // along the left edge
      {{640, 500}, {640, 500}},  // anywhere else
  };
  for (const Case& c : cases)
    EXPECT_EQ(OffHotCorner(c.in, screen), c.out) << c.in.x << "," << c.in.y;
  // A monitor placed elsewhere has its corner at its own top left.
  EXPECT_EQ(OffHotCorner({1282, 2}, {1280, 0, 2560, 1024}), (Point{1288, 8}));
}

}  // namespace
}  // namespace tallowin::portal
