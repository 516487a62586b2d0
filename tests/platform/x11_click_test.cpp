// One click through the whole input path on a live X display.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>

#include "platform/input.h"
#include "platform/random.h"
#include "platform/x11/x11_platform.h"
#include "x11_test_window.h"

namespace tallowin::x11 {
namespace {

TEST(X11Click, ClickInRectHitsTheWindowPointAndPutsTheCursorBack) {
  std::unique_ptr<Platform> platform = OpenX11Platform();
  DisplayHandle connection = OpenTrappedDisplay(nullptr);
  if (!platform || !connection) {
    if (std::getenv("TALLOWIN_REQUIRE_DISPLAY")) FAIL() << "no X display";
    GTEST_SKIP() << "no X display";
  }
  ScopedPlatform scope(*platform);
  Display* display = connection.get();
  TestWindow table(display, {"TallowinTable",
                             "Table",
                             {150, 120, 998, 720},
                             0x008000,
                             nullptr,
                             ButtonPressMask | ButtonReleaseMask});
  // The frame: the top of the table's ancestry once the manager lists the
  // table, the table is shown and that top is listed (a manager that is
  // still starting may take the window over late).
  WindowId frame = kNoWindow;
  ASSERT_TRUE(WaitFor([&] {
    frame = table.id();
    while (platform->ParentWindow(frame) != kNoWindow) frame = platform->ParentWindow(frame);
    XWindowAttributes attributes;
    const auto tops = platform->TopLevelWindows();
    return Managed(display, table.id()) && XGetWindowAttributes(display, table.id(), &attributes) &&
           attributes.map_state == IsViewable &&
           std::find(tops.begin(), tops.end(), frame) != tops.end() &&
           platform->WindowClass(frame) == "TallowinTable";
  })) << "table "
      << table.id() << " top " << frame;
  // The click goes to the table once the manager has made it the active
  // window.
  platform->SetForegroundWindow(frame);
  ASSERT_TRUE(WaitFor([&] { return platform->ForegroundWindow() == frame; }))
      << "active " << platform->ForegroundWindow() << " frame " << frame;

  // A one-pixel rectangle in game-window coordinates (from the frame's
  // corner) over the client point (37, 41).
  Rect outer;
  ASSERT_TRUE(platform->GetWindowRect(frame, outer));
  const Point client = table.ClientOrigin();
  const int x = client.x + 37 - outer.left, y = client.y + 41 - outer.top;
  MoveCursorAbsolute(3, 4);
  SeedRandom(5);
  ASSERT_TRUE(ClickInRect(frame, x, y, x + 1, y + 1, {.restoreDelayMs = 20}));

  XEvent press{}, release{};
  ASSERT_TRUE(
      WaitFor([&] { return XCheckTypedWindowEvent(display, table.id(), ButtonPress, &press); }));
  ASSERT_TRUE(WaitFor(
      [&] { return XCheckTypedWindowEvent(display, table.id(), ButtonRelease, &release); }));
  EXPECT_EQ(press.xbutton.button, 1u);
  EXPECT_EQ(press.xbutton.x, 37);
  EXPECT_EQ(press.xbutton.y, 41);
  EXPECT_GE(release.xbutton.time - press.xbutton.time, 8u);  // the press is held
  EXPECT_EQ(platform->CursorPosition(), (Point{3, 4}));
  EXPECT_FALSE(IsPrimaryButtonDown());
}

}  // namespace
}  // namespace tallowin::x11
