// Clicks through the whole input path on a live X display.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/input.h"
#include "platform/random.h"
#include "platform/x11/x11_platform.h"
#include "x11_test_window.h"

namespace tallowin::x11 {
namespace {

// The platform installed, and a connection of the test's own for its
// windows. Without a display the tests are skipped, unless the run requires
// one (TALLOWIN_REQUIRE_DISPLAY set).
class X11Click : public testing::Test {
 protected:
  void SetUp() override {
    platform_ = OpenX11Platform();
    connection_ = OpenTrappedDisplay(nullptr);
    if (!platform_ || !connection_) {
      if (std::getenv("TALLOWIN_REQUIRE_DISPLAY")) FAIL() << "no X display";
      GTEST_SKIP() << "no X display";
    }
    scope_.emplace(*platform_);
  }

  Display* display() { return connection_.get(); }

  // The frame around `table` once the manager lists the table, the table is
  // shown, the top of its ancestry is listed (a manager that is still
  // starting may take the window over late) and the manager has made it the
  // active window; kNoWindow after five seconds. The top is looked up again
  // while waiting for the activation: xfwm4 may list a window before it puts
  // its frame around it.
  WindowId ActiveFrame(const TestWindow& table, const char* className) {
    WindowId frame = kNoWindow;
    const bool shown = WaitFor([&] {
      frame = platform_->Windows().TopLevelOf(table.id());
      XWindowAttributes attributes;
      const auto tops = platform_->Windows().TopLevelWindows();
      return Managed(display(), table.id()) &&
             XGetWindowAttributes(display(), table.id(), &attributes) &&
             attributes.map_state == IsViewable &&
             std::find(tops.begin(), tops.end(), frame) != tops.end() &&
             platform_->Windows().WindowClass(frame) == className;
    });
    if (!shown) return kNoWindow;
    platform_->Windows().SetForegroundWindow(frame);
    return WaitFor([&] {
      if (platform_->Windows().TopLevelOf(table.id()) != frame) {
        frame = platform_->Windows().TopLevelOf(table.id());
        platform_->Windows().SetForegroundWindow(frame);
      }
      return platform_->Windows().ForegroundWindow() == frame;
    })
               ? frame
               : kNoWindow;
  }

  // The top-level window under a screen point.
  WindowId TopLevelAt(Point screen) { return platform_->Windows().TopLevelAt(screen); }

  std::unique_ptr<Desktop> platform_;
  DisplayHandle connection_;
  std::optional<ScopedDesktop> scope_;
};

TEST_F(X11Click, ClickInRectHitsTheWindowPointAndPutsTheCursorBack) {
  TestWindow table(display(), {"TallowinTable",
                               "Table",
                               {150, 120, 998, 720},
                               0x008000,
                               nullptr,
                               ButtonPressMask | ButtonReleaseMask});
  const WindowId frame = ActiveFrame(table, "TallowinTable");
  ASSERT_NE(frame, kNoWindow) << "table " << table.id();

  // A one-pixel rectangle in game-window coordinates (from the frame's
  // corner) over the client point (37, 41).
  Rect outer;
  ASSERT_TRUE(platform_->Windows().GetWindowRect(frame, outer));
  const Point client = table.ClientOrigin();
  const int x = client.x + 37 - outer.left, y = client.y + 41 - outer.top;
  MoveCursorAbsolute(3, 4);
  SeedRandom(5);
  ASSERT_TRUE(ClickInRect(frame, x, y, x + 1, y + 1, {.restoreDelayMs = 20}));

  XEvent press{}, release{};
  ASSERT_TRUE(
      WaitFor([&] { return XCheckTypedWindowEvent(display(), table.id(), ButtonPress, &press); }));
  ASSERT_TRUE(WaitFor(
      [&] { return XCheckTypedWindowEvent(display(), table.id(), ButtonRelease, &release); }));
  EXPECT_EQ(press.xbutton.button, 1u);
  EXPECT_EQ(press.xbutton.x, 37);
  EXPECT_EQ(press.xbutton.y, 41);
  EXPECT_GE(release.xbutton.time - press.xbutton.time, 8u);  // the press is held
  EXPECT_EQ(platform_->Pointer().CursorPosition(), (Point{3, 4}));
  EXPECT_FALSE(IsPrimaryButtonDown());
}

// A window over the game's point takes no press, be it another program's
// window or an input-only one that shows nothing: the click is refused and
// the cursor goes home. A click on an uncovered point comes next; events
// come in order, so its press being the game's first shows that the refused
// click pressed nowhere.
TEST_F(X11Click, NoPressReachesAWindowOverTheGameNorAnInputOnlyOne) {
  TestWindow table(display(), {"TallowinTable",
                               "Table",
                               {150, 120, 998, 720},
                               0x008000,
                               nullptr,
                               ButtonPressMask | ButtonReleaseMask});
  const WindowId frame = ActiveFrame(table, "TallowinTable");
  ASSERT_NE(frame, kNoWindow) << "table " << table.id();
  Rect outer;
  ASSERT_TRUE(platform_->Windows().GetWindowRect(frame, outer));
  const Point client = table.ClientOrigin();
  // Client points: one under the cover, one beside it.
  const Point covered{300, 200}, open{30, 400};
  const Rect cover{client.x + 250, client.y + 150, client.x + 400, client.y + 260};
  auto gamePoint = [&](Point p) {
    return Point{client.x + p.x - outer.left, client.y + p.y - outer.top};
  };

  for (const bool inputOnly : {false, true}) {
    const char* what = inputOnly ? "an input-only window" : "another program's window";
    std::optional<TestWindow> shown;
    std::optional<InputOnlyWindow> hidden;
    if (inputOnly) {
      hidden.emplace(display(), cover, ButtonPressMask);
    } else {
      shown.emplace(display(), TestWindow::Options{"TallowinNotice", "Notice", cover, 0xC00000,
                                                   nullptr, ButtonPressMask});
    }
    const Window coverId = inputOnly ? hidden->id() : shown->id();
    const Point screenCovered{client.x + covered.x, client.y + covered.y};
    ASSERT_TRUE(WaitFor([&] {
      const WindowId top = TopLevelAt(screenCovered);
      return top != frame && top != kNoWindow;
    })) << what;

    MoveCursorAbsolute(3, 4);
    const Point c = gamePoint(covered);
    EXPECT_FALSE(ClickInRect(frame, c.x, c.y, c.x + 1, c.y + 1)) << what;
    EXPECT_EQ(platform_->Pointer().CursorPosition(), (Point{3, 4})) << what;
    EXPECT_EQ(platform_->Pointer().ClickAt({.game = frame, .screen = screenCovered}),
              ClickResult::kOtherWindow)
        << what;

    const Point o = gamePoint(open);
    ASSERT_TRUE(ClickInRect(frame, o.x, o.y, o.x + 1, o.y + 1)) << what;
    XEvent press{};
    ASSERT_TRUE(WaitFor([&] {
      return XCheckTypedWindowEvent(display(), table.id(), ButtonPress, &press);
    })) << what;
    EXPECT_EQ((Point{press.xbutton.x, press.xbutton.y}), open) << what;
    EXPECT_FALSE(XCheckTypedWindowEvent(display(), coverId, ButtonPress, &press)) << what;
    EXPECT_FALSE(XCheckTypedWindowEvent(display(), table.id(), ButtonPress, &press)) << what;
  }

  // A game window that has gone gets no click, and nothing fails.
  Window gone = None;
  {
    InputOnlyWindow passing(display(), {0, 0, 10, 10}, 0);
    gone = passing.id();
  }
  EXPECT_EQ(platform_->Pointer().ClickAt({.game = gone, .screen = {5, 5}}),
            ClickResult::kWindowGone);
}

}  // namespace
}  // namespace tallowin::x11
