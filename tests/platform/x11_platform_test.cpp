#include "platform/x11/x11_platform.h"

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/x11/x11_capture.h"
#include "x11_desktop_test.h"

namespace tallowin::x11 {
namespace {

bool Contains(const std::vector<WindowId>& list, WindowId window) {
  return std::find(list.begin(), list.end(), window) != list.end();
}

class X11PlatformTest : public X11DesktopTest {
 protected:
  // Presses or releases a physical button as the user's hand would, through
  // the test's own connection.
  void HoldButton(unsigned physical, bool down) {
    XTestFakeButtonEvent(connection(), physical, down ? True : False, CurrentTime);
    XSync(connection(), False);
  }

  // The manager's frame around a test window once it is shown and not
  // minimised; kNoWindow after five seconds.
  WindowId FrameOf(const TestWindow& window) {
    return ShownFrame(window,
                      [&](WindowId frame) { return !platform_->Windows().IsMinimised(frame); });
  }

  // Captures `area` until the screen shows each mark's colour at its point
  // (bitmap coordinates): a compositing manager paints a window's new
  // contents in its own time. False after five seconds.
  struct Mark {
    int x, y;
    Colour colour;
  };
  bool CaptureOnceShown(const Rect& area, std::initializer_list<Mark> marks, Bitmap& shot) {
    return WaitFor([&] {
      if (!platform_->Capture().CaptureScreen(area, shot)) return false;
      return std::all_of(marks.begin(), marks.end(),
                         [&](const Mark& m) { return shot.Pixel(m.x, m.y) == m.colour; });
    });
  }

  // Waits for one event of `type` on the window; false after five seconds.
  bool NextEvent(Window window, int type, XEvent& event) {
    return WaitFor([&] { return XCheckTypedWindowEvent(connection(), window, type, &event); });
  }
};

TEST_F(X11PlatformTest, ListsFramesFrontToBackWithClassTitleAndOuterRectangle) {
  TestWindow a(connection(), {"TallowinTestA", "Table \u2660 \u00fc A", {100, 120, 500, 420}});
  const WindowId frameA = FrameOf(a);
  TestWindow b(connection(), {"TallowinTestB", "Table B", {300, 200, 800, 600}});
  const WindowId frameB = FrameOf(b);
  ASSERT_NE(frameA, kNoWindow);
  ASSERT_NE(frameB, kNoWindow);

  // Mapped later, so in front once the manager has restacked the two.
  std::vector<WindowId> windows;
  EXPECT_TRUE(WaitFor([&] {
    windows = platform_->Windows().TopLevelWindows();
    const auto posA = std::find(windows.begin(), windows.end(), frameA);
    const auto posB = std::find(windows.begin(), windows.end(), frameB);
    return posA != windows.end() && posB != windows.end() && posB < posA;
  })) << testing::PrintToString(windows)
      << " A " << frameA << " B " << frameB;

  EXPECT_EQ(platform_->Windows().WindowClass(frameA), "TallowinTestA");
  EXPECT_EQ(platform_->Windows().WindowClass(a.id()), "TallowinTestA");
  EXPECT_EQ(platform_->Windows().WindowTitle(frameA), "Table \u2660 \u00fc A");
  EXPECT_EQ(platform_->Windows().WindowTitle(frameB), "Table B");
  EXPECT_EQ(platform_->Windows().TopLevelOf(frameA), frameA);
  EXPECT_EQ(platform_->Windows().TopLevelOf(a.id()), frameA);

  // The outer rectangle is the client area plus the decorations that the
  // window manager reports.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  ASSERT_EQ(XGetWindowProperty(connection(), a.id(),
                               XInternAtom(connection(), "_NET_FRAME_EXTENTS", False), 0, 4, False,
                               XA_CARDINAL, &type, &format, &count, &after, &raw),
            Success);
  XMemory<unsigned char> data(raw);
  ASSERT_EQ(count, 4u);
  const auto* extents = reinterpret_cast<const long*>(data.get());
  const Point origin = a.ClientOrigin();
  const Rect expected{
      origin.x - static_cast<int>(extents[0]), origin.y - static_cast<int>(extents[2]),
      origin.x + 400 + static_cast<int>(extents[1]), origin.y + 300 + static_cast<int>(extents[3])};
  Rect outer;
  ASSERT_TRUE(platform_->Windows().GetWindowRect(frameA, outer));
  EXPECT_EQ(outer, expected);
  EXPECT_GT(extents[2], 0);  // the manager draws a title bar
}

// A frame window that reaches beyond what the manager draws (as with
// invisible resize borders): the outer rectangle is the client plus the
// reported extents, not the frame window. Made by the test itself, out of
// the running manager's hands.
TEST_F(X11PlatformTest, OuterRectangleFollowsTheReportedExtentsNotTheFrameWindow) {
  Display* d = connection();
  XSetWindowAttributes unmanaged{};
  unmanaged.override_redirect = True;
  const Window frame = XCreateWindow(d, DefaultRootWindow(d), 200, 100, 460, 400, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect, &unmanaged);
  const Window client = XCreateSimpleWindow(d, frame, 30, 40, 400, 300, 0, 0, 0);
  const long state[2] = {1, 0};  // WM_STATE NormalState: the client
  const Atom wmState = XInternAtom(d, "WM_STATE", False);
  XChangeProperty(d, client, wmState, wmState, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(state), 2);
  const long extents[4] = {2, 3, 25, 4};  // left, right, top, bottom
  XChangeProperty(d, client, XInternAtom(d, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(extents), 4);
  XMapWindow(d, client);
  XMapWindow(d, frame);
  XSync(d, False);

  Rect outer;
  EXPECT_TRUE(platform_->Windows().GetWindowRect(frame, outer));
  EXPECT_EQ(outer, (Rect{230 - 2, 140 - 25, 630 + 3, 440 + 4}));
  // The client inside is measured as it is.
  EXPECT_TRUE(platform_->Windows().GetWindowRect(client, outer));
  EXPECT_EQ(outer, (Rect{230, 140, 630, 440}));

  // Without reported extents, the frame window itself.
  XDeleteProperty(d, client, XInternAtom(d, "_NET_FRAME_EXTENTS", False));
  XSync(d, False);
  EXPECT_TRUE(platform_->Windows().GetWindowRect(frame, outer));
  EXPECT_EQ(outer, (Rect{200, 100, 660, 500}));
  XDestroyWindow(d, frame);
  XSync(d, False);
}

TEST_F(X11PlatformTest, ReportsMinimisedAuxiliaryAndForegroundWindows) {
  TestWindow a(connection(), {"TallowinTestA", "A", {100, 100, 600, 500}});
  TestWindow b(connection(), {"TallowinTestB", "B", {200, 150, 700, 550}});
  TestWindow tool(connection(),
                  {"TallowinTool", "Tool", {50, 50, 200, 200}, 0, "_NET_WM_WINDOW_TYPE_UTILITY"});
  const WindowId frameA = FrameOf(a), frameB = FrameOf(b), frameTool = FrameOf(tool);
  ASSERT_NE(frameA, kNoWindow);
  ASSERT_NE(frameB, kNoWindow);
  ASSERT_NE(frameTool, kNoWindow);

  EXPECT_TRUE(platform_->Windows().IsAuxiliaryWindow(frameTool));
  EXPECT_FALSE(platform_->Windows().IsAuxiliaryWindow(frameA));

  for (WindowId frame : {frameA, frameB, frameA}) {
    platform_->Windows().SetForegroundWindow(frame);
    EXPECT_TRUE(WaitFor([&] { return platform_->Windows().ForegroundWindow() == frame; }));
  }

  EXPECT_FALSE(platform_->Windows().IsMinimised(frameB));
  XIconifyWindow(connection(), b.id(), DefaultScreen(connection()));
  XSync(connection(), False);
  EXPECT_TRUE(WaitFor([&] { return platform_->Windows().IsMinimised(frameB); }));
  EXPECT_TRUE(platform_->Windows().IsWindowVisible(frameB));  // minimised still counts as shown
  EXPECT_TRUE(Contains(platform_->Windows().TopLevelWindows(), frameB));
}

TEST_F(X11PlatformTest, WindowUnderAPointIsItsFrame) {
  TestWindow a(connection(), {"TallowinTestA", "A", {100, 100, 500, 400}});
  const WindowId frame = FrameOf(a);
  ASSERT_NE(frame, kNoWindow);
  const Point origin = a.ClientOrigin();

  EXPECT_EQ(platform_->Windows().TopLevelAt({origin.x + 200, origin.y + 150}), frame);
  EXPECT_EQ(platform_->Windows().TopLevelAt({1270, 1015}), kNoWindow);
}

TEST_F(X11PlatformTest, VanishedWindowsGiveEmptyAnswersAndNoFatalErrors) {
  auto a = std::make_unique<TestWindow>(
      connection(), TestWindow::Options{"TallowinTestA", "A", {0, 0, 500, 500}});
  const WindowId frame = FrameOf(*a);
  const WindowId client = a->id();
  ASSERT_NE(frame, kNoWindow);
  a.reset();
  ASSERT_TRUE(WaitFor([&] { return !platform_->Windows().IsWindow(client); }));

  for (WindowId gone : {client, WindowId{0x1FFFFFFF}}) {
    Rect rect;
    EXPECT_FALSE(platform_->Windows().GetWindowRect(gone, rect));
    EXPECT_EQ(platform_->Windows().WindowClass(gone), "");
    EXPECT_EQ(platform_->Windows().WindowTitle(gone), "");
    EXPECT_FALSE(platform_->Windows().IsWindowVisible(gone));
    EXPECT_FALSE(platform_->Windows().IsMinimised(gone));
    EXPECT_EQ(platform_->Windows().TopLevelOf(gone), kNoWindow);
    Rect page;
    EXPECT_FALSE(platform_->Windows().PageArea(gone, page));
    EXPECT_FALSE(platform_->Windows().ResizeWindow(gone, 900, 700));
    platform_->Windows().SetForegroundWindow(gone);
  }
  // Errors of the requests above arrive late; the process lives on.
  EXPECT_GT(platform_->Capture().ScreenWidth(), 0);
}

TEST_F(X11PlatformTest, CapturesTheScreenPixelsOfAWindow) {
  TestWindow a(connection(),
               {"TallowinTestA", "A", {200, 150, 1050, 800}, 0xFF0000, nullptr, ExposureMask});
  ASSERT_NE(FrameOf(a), kNoWindow);
  // Draw once the server has shown the window, so that nothing paints over it.
  XEvent exposed{};
  ASSERT_TRUE(WaitFor([&] {
    return XCheckTypedWindowEvent(connection(), a.id(), Expose, &exposed) &&
           exposed.xexpose.count == 0;
  }));
  a.Fill({10, 20, 30, 25}, 0x00FF00);
  a.Fill({849, 649, 850, 650}, 0x0000FF);
  const Point o = a.ClientOrigin();

  // The screen shows both drawings before the pixels around them are read.
  Bitmap shot;
  ASSERT_TRUE(CaptureOnceShown({o.x, o.y, o.x + 849, o.y + 649},
                               {{10, 20, Rgb(0, 255, 0)}, {849, 649, Rgb(0, 0, 255)}}, shot));
  ASSERT_EQ(shot.Width(), 850);
  ASSERT_EQ(shot.Height(), 650);
  EXPECT_EQ(shot.Pixel(0, 0), Rgb(255, 0, 0));
  EXPECT_EQ(shot.Pixel(10, 20), Rgb(0, 255, 0));
  EXPECT_EQ(shot.Pixel(29, 24), Rgb(0, 255, 0));
  EXPECT_EQ(shot.Pixel(30, 24), Rgb(255, 0, 0));
  EXPECT_EQ(shot.Pixel(29, 25), Rgb(255, 0, 0));
  EXPECT_EQ(shot.Pixel(849, 649), Rgb(0, 0, 255));
  EXPECT_EQ(shot.Pixel(848, 649), Rgb(255, 0, 0));

  // Off the screen is black; on it, the same pixels as before.
  ASSERT_TRUE(platform_->Capture().CaptureScreen({o.x - 1281, o.y, o.x + 10, o.y + 20}, shot));
  EXPECT_EQ(shot.Pixel(0, 0), 0u);
  EXPECT_EQ(shot.Pixel(1281 + 10, 20), Rgb(0, 255, 0));
  EXPECT_FALSE(platform_->Capture().CaptureScreen({10, 10, 9, 10}, shot));
  EXPECT_TRUE(shot.Empty());
}

TEST_F(X11PlatformTest, SharedMemoryAndPlainCapturesAgree) {
  TestWindow a(connection(),
               {"TallowinTestA", "A", {300, 200, 700, 500}, 0x336699, nullptr, ExposureMask});
  ASSERT_NE(FrameOf(a), kNoWindow);
  XEvent exposed{};
  ASSERT_TRUE(WaitFor([&] {
    return XCheckTypedWindowEvent(connection(), a.id(), Expose, &exposed) &&
           exposed.xexpose.count == 0;
  }));
  a.Fill({5, 6, 50, 40}, 0xFEDCBA);
  const Point o = a.ClientOrigin();
  const Rect area{o.x - 10, o.y - 10, o.x + 120, o.y + 80};
  Bitmap shown;
  ASSERT_TRUE(CaptureOnceShown(area, {{10 + 5, 10 + 6, Rgb(0xFE, 0xDC, 0xBA)}}, shown));

  ScreenCapturer shared(connection()), plain(connection(), false);
  EXPECT_TRUE(shared.UsesSharedMemory());
  EXPECT_FALSE(plain.UsesSharedMemory());
  Bitmap viaShared, viaPlain;
  ASSERT_TRUE(shared.Capture(area, viaShared));
  ASSERT_TRUE(plain.Capture(area, viaPlain));
  EXPECT_EQ(viaShared.Pixel(10 + 5, 10 + 6), Rgb(0xFE, 0xDC, 0xBA));
  EXPECT_EQ(viaShared.Pixel(10 + 60, 10 + 60), Rgb(0x33, 0x66, 0x99));
  EXPECT_EQ(viaShared, viaPlain);
}

// The capture an XWayland server needs, whose root reads black: each window
// read by itself, in its own depth (32 for a window with an alpha channel),
// the front one over the back one, nothing where no window is.
TEST_F(X11PlatformTest, CapturesPutTogetherFromTheWindows) {
  std::unique_ptr<Desktop> windows = OpenX11Platform(nullptr, X11Capture::kWindows);
  ASSERT_TRUE(windows);
  TestWindow back(connection(),
                  {"TallowinTestA", "A", {300, 200, 700, 500}, 0x336699, nullptr, ExposureMask});
  ASSERT_NE(FrameOf(back), kNoWindow);
  XEvent exposed{};
  ASSERT_TRUE(WaitFor([&] {
    return XCheckTypedWindowEvent(connection(), back.id(), Expose, &exposed) &&
           exposed.xexpose.count == 0;
  }));
  back.Fill({5, 6, 50, 40}, 0xFEDCBA);
  const Point o = back.ClientOrigin();

  // A window of depth 32 over the right half, when the server has a visual
  // for one.
  XVisualInfo info{};
  const bool argb =
      XMatchVisualInfo(connection(), DefaultScreen(connection()), 32, TrueColor, &info) != 0;
  Window front = None;
  Colormap colormap = None;
  if (argb) {
    colormap =
        XCreateColormap(connection(), DefaultRootWindow(connection()), info.visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    attributes.background_pixel = 0xFF00AA00;  // opaque green
    attributes.override_redirect = True;
    front = XCreateWindow(
        connection(), DefaultRootWindow(connection()), o.x + 200, o.y, 100, 100, 0, 32, InputOutput,
        info.visual, CWColormap | CWBorderPixel | CWBackPixel | CWOverrideRedirect, &attributes);
    XMapRaised(connection(), front);
    XSync(connection(), False);
  }
  const Rect area{o.x - 10, o.y - 10, o.x + 399, o.y + 299};
  Bitmap shot;
  const bool shown = WaitFor([&] {
    return windows->Capture().CaptureScreen(area, shot) &&
           shot.Pixel(10 + 5, 10 + 6) == Rgb(0xFE, 0xDC, 0xBA) &&
           (!argb || shot.Pixel(10 + 250, 10 + 50) == Rgb(0, 0xAA, 0));
  });
  if (front != None) XDestroyWindow(connection(), front);
  if (colormap != None) XFreeColormap(connection(), colormap);
  XSync(connection(), False);
  ASSERT_TRUE(shown);
  EXPECT_EQ(shot.Width(), 410);
  EXPECT_EQ(shot.Pixel(10 + 60, 10 + 60), Rgb(0x33, 0x66, 0x99));
  EXPECT_EQ(shot.Pixel(10 + 150, 10 + 150), Rgb(0x33, 0x66, 0x99));
  // Only the window's client is read: above it (the frame, the desktop)
  // stays black.
  EXPECT_EQ(shot.Pixel(5, 5), 0u);
}

TEST_F(X11PlatformTest, DeliversAClickAtTheWindowPoint) {
  TestWindow a(connection(), {"TallowinTestA",
                              "A",
                              {100, 100, 500, 400},
                              0xFFFFFF,
                              nullptr,
                              ButtonPressMask | ButtonReleaseMask});
  ASSERT_NE(FrameOf(a), kNoWindow);
  const Point target{a.ClientOrigin().x + 37, a.ClientOrigin().y + 41};

  EXPECT_EQ(platform_->Pointer().ClickAt({.game = FrameOf(a), .screen = target}),
            ClickResult::kPressed);

  XEvent press{}, release{};
  ASSERT_TRUE(NextEvent(a.id(), ButtonPress, press));
  ASSERT_TRUE(NextEvent(a.id(), ButtonRelease, release));
  EXPECT_EQ(press.xbutton.button, 1u);
  EXPECT_EQ(press.xbutton.x, 37);
  EXPECT_EQ(press.xbutton.y, 41);
  EXPECT_EQ(release.xbutton.x, 37);
  EXPECT_EQ(platform_->Pointer().CursorPosition(), target);
  EXPECT_FALSE(platform_->Pointer().IsButtonDown(MouseButton::kLeft));
}

TEST_F(X11PlatformTest, SwappedButtonsFollowThePointerMapping) {
  unsigned char saved[32] = {};
  const int count = XGetPointerMapping(connection(), saved, sizeof saved);
  ASSERT_GE(count, 3);
  struct Restore {
    Display* display;
    unsigned char* map;
    int count;
    ~Restore() {
      XSetPointerMapping(display, map, count);
      XSync(display, False);
    }
  } restore{connection(), saved, count};

  EXPECT_FALSE(platform_->Pointer().ButtonsSwapped());
  unsigned char swapped[32];
  std::copy(saved, saved + count, swapped);
  std::swap(swapped[0], swapped[2]);
  ASSERT_EQ(XSetPointerMapping(connection(), swapped, count), MappingSuccess);
  XSync(connection(), False);
  EXPECT_TRUE(platform_->Pointer().ButtonsSwapped());

  // The right button is now the primary one: physical state by button, the
  // logical state of the server says button 1.
  HoldButton(3, true);  // the user's hand on the physical right button
  EXPECT_TRUE(platform_->Pointer().IsButtonDown(MouseButton::kRight));
  EXPECT_FALSE(platform_->Pointer().IsButtonDown(MouseButton::kLeft));
  Window root = None, child = None;
  int rx = 0, ry = 0, x = 0, y = 0;
  unsigned int mask = 0;
  XQueryPointer(connection(), DefaultRootWindow(connection()), &root, &child, &rx, &ry, &x, &y,
                &mask);
  EXPECT_TRUE(mask & Button1Mask);
  HoldButton(3, false);
  EXPECT_FALSE(platform_->Pointer().IsButtonDown(MouseButton::kRight));
}

// A test window that has the keyboard focus, for key events.
class X11KeyTest : public X11PlatformTest {
 protected:
  void SetUp() override {
    X11PlatformTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    window_ = std::make_unique<TestWindow>(
        connection(), TestWindow::Options{"TallowinTestA",
                                          "A",
                                          {100, 100, 500, 400},
                                          0xFFFFFF,
                                          nullptr,
                                          KeyPressMask | KeyReleaseMask | FocusChangeMask});
    const WindowId frame = FrameOf(*window_);
    ASSERT_NE(frame, kNoWindow);
    platform_->Windows().SetForegroundWindow(frame);
    XEvent focus{};
    ASSERT_TRUE(NextEvent(window_->id(), FocusIn, focus));
  }

  struct KeyEvent {
    int type;
    KeySym symbol;
    bool control;  // Control held as the event happened
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
    friend std::ostream& operator<<(std::ostream& out, const KeyEvent& e) {
      const char* name = XKeysymToString(e.symbol);
      return out << (e.type == KeyPress ? "press " : "release ") << (name ? name : "?")
                 << (e.control ? " with Control" : "");
    }
  };

  // The next `count` key events of the window; fewer when they stop coming.
  std::vector<KeyEvent> NextKeyEvents(std::size_t count) {
    std::vector<KeyEvent> events;
    XEvent event{};
    while (events.size() < count && WaitFor([&] {
             return XCheckWindowEvent(connection(), window_->id(), KeyPressMask | KeyReleaseMask,
                                      &event);
           }))
      events.push_back(
          {event.type, XLookupKeysym(&event.xkey, 0), (event.xkey.state & ControlMask) != 0});
    return events;
  }

  std::unique_ptr<TestWindow> window_;
};

TEST_F(X11KeyTest, ChordsHoldTheirModifierAroundTheKey) {
  struct Case {
    KeyChord chord;
    std::vector<KeyEvent> expected;
  };
  const Case cases[] = {
      {{.control = true, .key = Key::kDigit0},
       {{KeyPress, XK_Control_L, false},
        {KeyPress, XK_0, true},
        {KeyRelease, XK_0, true},
        {KeyRelease, XK_Control_L, true}}},
      {{.control = true, .key = Key::kPlus},
       {{KeyPress, XK_Control_L, false},
        {KeyPress, XK_equal, true},
        {KeyRelease, XK_equal, true},
        {KeyRelease, XK_Control_L, true}}},
      {{.control = false, .key = Key::kMinus},
       {{KeyPress, XK_minus, false}, {KeyRelease, XK_minus, false}}},
  };
  for (const Case& c : cases) {
    platform_->Keyboard().SendKeyChord(c.chord);
    EXPECT_EQ(NextKeyEvents(c.expected.size()), c.expected) << static_cast<int>(c.chord.key);
  }
}

TEST_F(X11KeyTest, NothingIsTypedWhenTheChordsModifierHasNoKey) {
  // Take Control_L off the keyboard for this test, and put it back after.
  Display* display = connection();
  const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
  ASSERT_NE(control, 0);
  int perCode = 0;
  KeySym* saved = XGetKeyboardMapping(display, control, 1, &perCode);
  ASSERT_NE(saved, nullptr);
  struct Restore {
    Display* display;
    KeyCode code;
    KeySym* symbols;
    int perCode;
    ~Restore() {
      XChangeKeyboardMapping(display, code, perCode, symbols, 1);
      XSync(display, False);
      XFree(symbols);
    }
  } restore{display, control, saved, perCode};
  std::vector<KeySym> none(static_cast<std::size_t>(perCode), NoSymbol);
  XChangeKeyboardMapping(display, control, perCode, none.data(), 1);
  XSync(display, False);

  // A platform opened now reads the keyboard without Control_L: the chord
  // goes nowhere rather than typing a bare 0, and the plain key after it is
  // the first to arrive.
  std::unique_ptr<Desktop> platform = OpenX11Platform();
  ASSERT_NE(platform, nullptr);
  platform->Keyboard().SendKeyChord({.control = true, .key = Key::kDigit0});
  platform->Keyboard().SendKeyChord({.control = false, .key = Key::kMinus});
  const std::vector<KeyEvent> expected{{KeyPress, XK_minus, false}, {KeyRelease, XK_minus, false}};
  EXPECT_EQ(NextKeyEvents(2), expected);
}

TEST_F(X11PlatformTest, ResizesTheOuterRectangleInPlace) {
  TestWindow a(connection(), {"TallowinTestA", "A", {100, 100, 500, 400}});
  const WindowId frame = FrameOf(a);
  ASSERT_NE(frame, kNoWindow);
  Rect before;
  ASSERT_TRUE(platform_->Windows().GetWindowRect(frame, before));
  ASSERT_TRUE(platform_->Windows().ResizeWindow(frame, before.Width() + 48, before.Height() - 20));
  const Rect wanted{before.left, before.top, before.right + 48, before.bottom - 20};
  Rect after;
  EXPECT_TRUE(
      WaitFor([&] { return platform_->Windows().GetWindowRect(frame, after) && after == wanted; }));
  EXPECT_EQ(after, wanted);
}

TEST_F(X11PlatformTest, KnowsTheScreenClockAndProgram) {
  EXPECT_EQ(platform_->Capture().ScreenWidth(),
            DisplayWidth(connection(), DefaultScreen(connection())));
  EXPECT_EQ(platform_->Capture().ScreenHeight(),
            DisplayHeight(connection(), DefaultScreen(connection())));
  const std::uint32_t start = platform_->Host().TickCount();
  platform_->Host().Sleep(20);
  EXPECT_GE(platform_->Host().TickCount() - start, 20u);
  EXPECT_NE(platform_->Host().ProgramPath().find("x11_platform_tests"), std::string::npos);
  int pumped = 0;
  platform_->Host().SetMessagePump([&] { ++pumped; });
  platform_->Host().PumpMessages();
  EXPECT_EQ(pumped, 1);
}

}  // namespace
}  // namespace tallowin::x11
