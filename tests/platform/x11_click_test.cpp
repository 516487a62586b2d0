// Clicks through the whole input path on a live X display.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/input.h"
#include "platform/random.h"
#include "platform/x11/x11_platform.h"
#include "x11_desktop_test.h"

namespace tallowin::x11 {
namespace {

// The platform installed for the input path.
class X11Click : public X11DesktopTest {
 protected:
  void SetUp() override { X11DesktopTest::SetUp(); }

  // The frame around `table` once it is shown with the class `className`
  // and the manager has made it the active window; kNoWindow after five
  // seconds. The top is looked up again while waiting for the activation:
  // xfwm4 may list a window before it puts its frame around it.
  WindowId ActiveFrame(const TestWindow& table, const char* className) {
    WindowId frame = ShownFrame(
        table, [&](WindowId top) { return platform_->Windows().WindowClass(top) == className; });
    if (frame == kNoWindow) return kNoWindow;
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

  RandomSource random_{1};
};

TEST_F(X11Click, ClickInRectHitsTheWindowPointAndPutsTheCursorBack) {
  TestWindow table(connection(), {"TallowinTable",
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
  MoveCursorAbsolute(*platform_, 3, 4);
  random_ = RandomSource(5);
  ASSERT_EQ(ClickInRect(*platform_, random_, frame, x, y, x + 1, y + 1, {.restoreDelayMs = 20}),
            ClickResult::kPressed);

  XEvent press{}, release{};
  ASSERT_TRUE(WaitFor(
      [&] { return XCheckTypedWindowEvent(connection(), table.id(), ButtonPress, &press); }));
  ASSERT_TRUE(WaitFor(
      [&] { return XCheckTypedWindowEvent(connection(), table.id(), ButtonRelease, &release); }));
  EXPECT_EQ(press.xbutton.button, 1u);
  EXPECT_EQ(press.xbutton.x, 37);
  EXPECT_EQ(press.xbutton.y, 41);
  EXPECT_GE(release.xbutton.time - press.xbutton.time, 8u);  // the press is held
  EXPECT_EQ(platform_->Pointer().CursorPosition(), (Point{3, 4}));
  EXPECT_FALSE(IsPrimaryButtonDown(*platform_));
}

// A window over the game's point takes no press, be it another program's
// window or an input-only one that shows nothing: the click is refused and
// the cursor goes home. A click on an uncovered point comes next; events
// come in order, so its press being the game's first shows that the refused
// click pressed nowhere.
TEST_F(X11Click, NoPressReachesAWindowOverTheGameNorAnInputOnlyOne) {
  TestWindow table(connection(), {"TallowinTable",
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
      hidden.emplace(connection(), cover, ButtonPressMask);
    } else {
      shown.emplace(connection(), TestWindow::Options{"TallowinNotice", "Notice", cover, 0xC00000,
                                                      nullptr, ButtonPressMask});
    }
    const Window coverId = inputOnly ? hidden->id() : shown->id();
    const Point screenCovered{client.x + covered.x, client.y + covered.y};
    ASSERT_TRUE(WaitFor([&] {
      const WindowId top = TopLevelAt(screenCovered);
      return top != frame && top != kNoWindow;
    })) << what;

    MoveCursorAbsolute(*platform_, 3, 4);
    const Point c = gamePoint(covered);
    EXPECT_NE(ClickInRect(*platform_, random_, frame, c.x, c.y, c.x + 1, c.y + 1),
              ClickResult::kPressed)
        << what;
    EXPECT_EQ(platform_->Pointer().CursorPosition(), (Point{3, 4})) << what;
    EXPECT_EQ(platform_->Pointer().ClickAt({.game = frame, .screen = screenCovered}),
              ClickResult::kOtherWindow)
        << what;

    const Point o = gamePoint(open);
    ASSERT_EQ(ClickInRect(*platform_, random_, frame, o.x, o.y, o.x + 1, o.y + 1),
              ClickResult::kPressed)
        << what;
    XEvent press{};
    ASSERT_TRUE(WaitFor([&] {
      return XCheckTypedWindowEvent(connection(), table.id(), ButtonPress, &press);
    })) << what;
    EXPECT_EQ((Point{press.xbutton.x, press.xbutton.y}), open) << what;
    EXPECT_FALSE(XCheckTypedWindowEvent(connection(), coverId, ButtonPress, &press)) << what;
    EXPECT_FALSE(XCheckTypedWindowEvent(connection(), table.id(), ButtonPress, &press)) << what;
  }

  // A game window that has gone gets no click, and nothing fails.
  Window gone = None;
  {
    InputOnlyWindow passing(connection(), {0, 0, 10, 10}, 0);
    gone = passing.id();
  }
  EXPECT_EQ(platform_->Pointer().ClickAt({.game = gone, .screen = {5, 5}}),
            ClickResult::kWindowGone);
}

// The button events a window got, read from its client's connection: core
// ones, or the input extension's (XI2) that browsers and GTK read instead.
struct ButtonsSeen {
  bool pressed = false;
  bool released = false;
  Point releasedAt;  // on the screen
};

// Reads what has come for `window` on `display` into `seen`; other events
// are dropped.
void ReadButtons(Display* display, Window window, ButtonsSeen& seen) {
  while (XPending(display)) {
    XEvent event{};
    XNextEvent(display, &event);
    if (event.type == GenericEvent && XGetEventData(display, &event.xcookie)) {
      const auto* device = static_cast<const XIDeviceEvent*>(event.xcookie.data);
      if (device->event == window && device->evtype == XI_ButtonPress) seen.pressed = true;
      if (device->event == window && device->evtype == XI_ButtonRelease) {
        seen.released = true;
        seen.releasedAt = {static_cast<int>(device->root_x), static_cast<int>(device->root_y)};
      }
      XFreeEventData(display, &event.xcookie);
    } else if (event.xany.window == window && event.type == ButtonPress) {
      seen.pressed = true;
    } else if (event.xany.window == window && event.type == ButtonRelease) {
      seen.released = true;
      seen.releasedAt = {event.xbutton.x_root, event.xbutton.y_root};
    }
  }
}

// Swaps the first and third buttons of the pointer mapping while it lives,
// as a left-handed user's desktop does.
class LeftHanded {
 public:
  explicit LeftHanded(Display* display) : display_(display) {
    count_ = XGetPointerMapping(display_, saved_, sizeof saved_);
    unsigned char swapped[32] = {};
    std::copy(saved_, saved_ + count_, swapped);
    std::swap(swapped[0], swapped[2]);
    XSetPointerMapping(display_, swapped, count_);
    XSync(display_, False);
  }
  ~LeftHanded() {
    XSetPointerMapping(display_, saved_, count_);
    XSync(display_, False);
  }
  LeftHanded(const LeftHanded&) = delete;
  LeftHanded& operator=(const LeftHanded&) = delete;

 private:
  Display* display_;
  unsigned char saved_[32] = {};
  int count_ = 0;
};

// Another program maps a window under the pointer while the press is on its
// way: its map request waits out the click's server grab and may then come
// before a window manager's replay of the press, which the new window gets
// (openbox and xfwm4 hold such a grab on every window they manage; which
// request the server takes first varies). Each time, the click tells where
// the press went, and a window that got it sees the release off itself: no
// completed click. A press the game got is the game's. So for windows that
// read core events, for those that read the input extension's, and with the
// buttons swapped (the press then goes out on the physical right button and
// arrives as button 1).
TEST_F(X11Click, APressReplayedToAWindowThatCameUpIsFollowedThere) {
  struct Case {
    const char* name;
    bool inputExtension;  // both windows read XI2 events instead of core ones
    bool leftHanded;
  };
  const Case cases[] = {
      {"core events", false, false},
      {"input extension events", true, false},
      {"core events, buttons swapped", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<LeftHanded> leftHanded;
    if (c.leftHanded) leftHanded.emplace(connection());
    const DisplayHandle gameConnection = OpenTrappedDisplay(nullptr);
    ASSERT_TRUE(gameConnection);
    TestWindow table(gameConnection.get(),
                     {"TallowinTable",
                      "Table",
                      {150, 120, 998, 720},
                      0x008000,
                      nullptr,
                      c.inputExtension ? 0 : ButtonPressMask | ButtonReleaseMask});
    if (c.inputExtension) SelectInputExtensionButtons(gameConnection.get(), table.id());
    const WindowId frame = ActiveFrame(table, "TallowinTable");
    ASSERT_NE(frame, kNoWindow) << "table " << table.id();
    const DisplayHandle other = OpenTrappedDisplay(nullptr);
    ASSERT_TRUE(other);
    const Point at{table.ClientOrigin().x + 200, table.ClientOrigin().y + 150};
    const Rect popupRect{at.x - 50, at.y - 20, at.x + 50, at.y + 20};
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = c.inputExtension ? 0 : ButtonPressMask | ButtonReleaseMask;
    attributes.background_pixel = 0xC00000;
    const MouseButton button = c.leftHanded ? MouseButton::kRight : MouseButton::kLeft;

    int elsewhere = 0;
    for (int attempt = 0; attempt < 20 && elsewhere == 0; ++attempt) {
      SCOPED_TRACE(attempt);
      const Window popup = XCreateWindow(
          other.get(), DefaultRootWindow(other.get()), popupRect.left, popupRect.top,
          static_cast<unsigned>(popupRect.Width()), static_cast<unsigned>(popupRect.Height()), 0,
          CopyFromParent, InputOutput, CopyFromParent,
          CWOverrideRedirect | CWEventMask | CWBackPixel, &attributes);
      if (c.inputExtension) SelectInputExtensionButtons(other.get(), popup);
      XSync(other.get(), False);
      const ClickResult result = platform_->Pointer().ClickAt(
          {.game = frame, .screen = at, .button = button, .holdMs = 8, .beforePress = [&] {
             XMapRaised(other.get(), popup);
             XFlush(other.get());
           }});
      XSync(other.get(), False);

      ButtonsSeen onPopup, onTable;
      WaitFor([&] {
        ReadButtons(other.get(), popup, onPopup);
        ReadButtons(gameConnection.get(), table.id(), onTable);
        return onPopup.released || (result == ClickResult::kPressed && onTable.released);
      });
      if (result == ClickResult::kPressedElsewhere) {
        ++elsewhere;
        EXPECT_TRUE(onPopup.pressed);
        ASSERT_TRUE(onPopup.released);
        const Point r = onPopup.releasedAt;
        EXPECT_FALSE(r.x >= popupRect.left && r.x < popupRect.right && r.y >= popupRect.top &&
                     r.y < popupRect.bottom)
            << "released at " << r.x << "," << r.y;
      } else {
        EXPECT_EQ(result, ClickResult::kPressed) << ClickResultName(result);
        EXPECT_FALSE(onPopup.pressed);
        EXPECT_TRUE(onTable.pressed);
      }
      XDestroyWindow(other.get(), popup);
      XSync(other.get(), False);
    }
    const char* wm = std::getenv("TALLOWIN_WM");
    if (wm == nullptr || std::string(wm) == "openbox") {
      EXPECT_GT(elsewhere, 0) << "openbox never gave a press to the new window";
    }
  }
}

}  // namespace
}  // namespace tallowin::x11
