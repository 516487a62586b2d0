/*
 * Pins down the in-memory desktop that other platform tests run against: its window tree and
 * stacking order, its screen contents, its pointer and keys, and its manual clock. Input calls
 * change the cursor and append to one log, each entry stamped with the clock and the cursor
 * position, so a test can check order, place and time together. Time passes only through calls on
 * the fake, which makes the expected ticks exact. ClickAt joins the parts: it moves, waits, runs a
 * hook, checks pointer and window, and then presses or refuses.
 */
#include "platform/fake/fake_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace tallowin {
namespace {

TEST(FakePlatform, WindowsKeepZOrderParentsAndLookups) {
  FakePlatform fake(800, 600);
  const WindowId back = fake.AddWindow({"Back", "back", {0, 0, 400, 300}});
  const WindowId front = fake.AddWindow({"Front", "front", {100, 100, 500, 400}});
  const WindowId page = fake.AddWindow({"Page", "", {120, 130, 480, 390}}, front);
  const WindowId inner = fake.AddWindow({"Inner", "", {130, 140, 200, 200}}, page);

  // The list runs from the top down, and a newly added window goes on top, so the second one comes
  // first.
  EXPECT_EQ(fake.TopLevelWindows(), (std::vector<WindowId>{front, back}));
  EXPECT_EQ(fake.Children(front), (std::vector<WindowId>{page}));
  EXPECT_EQ(fake.TopLevelOf(inner), front);
  EXPECT_EQ(fake.TopLevelOf(front), front);
  EXPECT_EQ(fake.WindowClass(page), "Page");

  EXPECT_EQ(fake.TopLevelAt({150, 150}), front);
  // This point is inside the back window alone; the next one is on the screen but inside neither.
  EXPECT_EQ(fake.TopLevelAt({50, 50}), back);
  EXPECT_EQ(fake.TopLevelAt({700, 500}), kNoWindow);
  fake.BringToFront(back);
  EXPECT_EQ(fake.TopLevelAt({150, 150}), back);
  // The back window stays on top of the order, yet a minimised window is passed over when looking
  // for what lies under a point.
  fake.Window(back)->minimised = true;
  EXPECT_EQ(fake.TopLevelAt({150, 150}), front);

  // Destroying a window takes everything below it along: inner goes too, though it is a child of
  // page and not of front itself.
  fake.DestroyWindow(front);
  EXPECT_FALSE(fake.IsWindow(front));
  EXPECT_FALSE(fake.IsWindow(inner));
  EXPECT_EQ(fake.TopLevelOf(inner), kNoWindow);
  EXPECT_EQ(fake.TopLevelWindows(), std::vector<WindowId>{back});
  Rect rect;
  EXPECT_FALSE(fake.GetWindowRect(inner, rect));
}

// Only a Chromium app window (a pop-up) has a page of its own: the first
// window inside it whose class names the browser.
TEST(FakePlatform, PageAreaIsTheChromiumClientOfAnAppWindow) {
  struct Case {
    const char* what;
    FakeWindow outer;
    // It may differ in case from the outer class, as google-chrome does from Google-chrome.
    const char* innerClass;  // null for no window inside
    bool hasPage;
  };
  const Rect frame{100, 100, 948, 730};
  const Case cases[] = {
      {"a Chromium app window",
       {"Chromium", "TriPeaks", frame, true, false, false, "pop-up"},
       "Chromium",
       true},
      {"Chrome, in lower case inside",
       {"Google-chrome", "", frame, true, false, false, "pop-up"},
       "google-chrome",
       true},
      {"a window with tabs",
       {"Chromium", "", frame, true, false, false, "browser"},
       "Chromium",
       false},
      {"nothing inside", {"Chromium", "", frame, true, false, false, "pop-up"}, nullptr, false},
      {"Firefox", {"firefox", "", frame, true, false, false, "pop-up"}, "firefox", false},
  };
  for (const Case& c : cases) {
    FakePlatform fake;
    const WindowId window = fake.AddWindow(c.outer);
    // The top differs from the frame's by 30 pixels, so a PageArea that returned the outer
    // rectangle would fail.
    const Rect inside{100, 130, 948, 730};
    if (c.innerClass) fake.AddWindow({c.innerClass, "", inside}, window);
    Rect page;
    EXPECT_EQ(fake.PageArea(window, page), c.hasPage) << c.what;
    if (c.hasPage) {
      EXPECT_EQ(page, inside) << c.what;
    }
  }
  FakePlatform fake;
  Rect page;
  EXPECT_FALSE(fake.PageArea(kNoWindow, page));
}

// A desktop that offers less says so, and then knows no window, or reads no
// button as down, whatever the test set.
TEST(FakePlatform, OffersWhatTheTestSays) {
  FakePlatform fake;
  const WindowId game = fake.AddWindow({"Chromium", "TriPeaks", {0, 0, 900, 700}});
  fake.SetButtonDown(MouseButton::kLeft, true);
  EXPECT_TRUE(fake.Offers().windowList);
  EXPECT_TRUE(fake.Offers().pointerState);
  EXPECT_EQ(fake.Windows().TopLevelWindows(), std::vector<WindowId>{game});
  EXPECT_TRUE(fake.Pointer().IsButtonDown(MouseButton::kLeft));

  // The window and the held button are still set in the fake. What changes is the view through
  // Windows() and Pointer(), which has to hide them.
  fake.SetOffers({.windowList = false, .pointerState = false});
  EXPECT_TRUE(fake.Windows().TopLevelWindows().empty());
  EXPECT_FALSE(fake.Windows().IsWindow(game));
  EXPECT_EQ(fake.Windows().TopLevelAt({10, 10}), kNoWindow);
  EXPECT_FALSE(fake.Pointer().IsButtonDown(MouseButton::kLeft));
}

TEST(FakePlatform, CaptureReturnsThePicturesOnScreenAndBlackOutsideIt) {
  FakePlatform fake(100, 80);
  Bitmap picture(3, 2);
  picture.SetPixel(0, 0, Rgb(1, 2, 3));
  picture.SetPixel(1, 1, Rgb(4, 5, 6));
  picture.SetPixel(2, 1, Rgb(7, 8, 9));
  // The picture is 3 wide from x 98, so it covers columns 98 to 100, and the screen ends at 99.
  fake.DrawPicture({98, 10}, picture);  // the last column falls off the right edge
  fake.FillRect({0, 0, 3, 1}, Rgb(9, 9, 9));

  Bitmap shot;
  ASSERT_TRUE(fake.CaptureScreen({97, 9, 100, 11}, shot));  // inclusive: 4 x 3
  ASSERT_EQ(shot.Width(), 4);
  ASSERT_EQ(shot.Height(), 3);
  // Shot pixel (1, 1) is screen point (97 + 1, 9 + 1) = (98, 10), the picture's own corner.
  EXPECT_EQ(shot.Pixel(1, 1), Rgb(1, 2, 3));
  EXPECT_EQ(shot.Pixel(2, 2), Rgb(4, 5, 6));
  // This is screen point (100, 11), where the picture's third colour would have been.
  EXPECT_EQ(shot.Pixel(3, 2), 0u);  // beyond the screen edge
  // Columns -1 and 0 are asked for: the first is off the screen and black, the second shows the
  // filled rectangle.
  ASSERT_TRUE(fake.CaptureScreen({-1, 0, 0, 0}, shot));
  EXPECT_EQ(shot.Pixel(0, 0), 0u);
  EXPECT_EQ(shot.Pixel(1, 0), Rgb(9, 9, 9));
  // With inclusive edges a right edge one below the left means a width of zero. The failed call
  // also has to empty the bitmap, which still holds the last shot.
  EXPECT_FALSE(fake.CaptureScreen({5, 5, 4, 5}, shot));
  EXPECT_TRUE(shot.Empty());
  // The width would be 2^32, which does not fit in 32 bits, so it has to be worked out in a wider
  // type or refused beforehand.
  EXPECT_FALSE(fake.CaptureScreen({INT32_MIN, 0, INT32_MAX, 0}, shot));  // no overflow
  EXPECT_TRUE(shot.Empty());
}

TEST(FakePlatform, InputMovesTheCursorPressesButtonsAndIsLoggedWithTheClock) {
  FakePlatform fake(1920, 1080);
  const WindowId game = fake.AddWindow({"Chromium", "TriPeaks", {1000, 0, 1920, 1080}});
  fake.SetTickCount(500);
  fake.MoveCursor({1919, 540});
  fake.Sleep(12);
  // The pointer is already on the point, so the click logs no move of its own. The log then has
  // four entries: the move, the press, the release and the key chord.
  fake.ClickAt({.game = game, .screen = {1919, 540}, .button = MouseButton::kRight, .holdMs = 3});
  fake.SendKeyChord({.control = true, .key = Key::kMinus});

  EXPECT_EQ(fake.CursorPosition(), (Point{1919, 540}));
  EXPECT_FALSE(fake.IsButtonDown(MouseButton::kRight));
  ASSERT_EQ(fake.InputLog().size(), 4u);
  EXPECT_EQ(fake.InputLog()[0].tick, 500u);
  // The press comes at 500 + 12 = 512, and the release 3 ms of hold later, at 515.
  EXPECT_EQ(fake.InputLog()[1].tick, 512u);
  EXPECT_EQ(fake.InputLog()[1].cursor, (Point{1919, 540}));
  EXPECT_EQ(fake.InputLog()[2].tick, 515u);
  const std::vector<MouseEvent> mouse{CursorMove{{1919, 540}}, ButtonPress{MouseButton::kRight},
                                      ButtonRelease{MouseButton::kRight}};
  EXPECT_EQ(fake.MouseEvents(), mouse);
  EXPECT_EQ(fake.KeyChords(), (std::vector<KeyChord>{{.control = true, .key = Key::kMinus}}));
}

TEST(FakePlatform, ClockWrapsAndPumpRunsTheHook) {
  FakePlatform fake;
  fake.SetTickCount(0xFFFFFFFEu);
  fake.Sleep(5);
  // 0xFFFFFFFE + 5 is 2^32 + 3, which leaves 3 in an unsigned 32-bit count.
  EXPECT_EQ(fake.TickCount(), 3u);
  int pumped = 0;
  fake.PumpMessages();  // no hook yet
  fake.SetMessagePump([&] { ++pumped; });
  fake.PumpMessages();
  EXPECT_EQ(pumped, 1);
  // The pump without a hook is counted as well, hence 2 here against one run of the hook.
  EXPECT_EQ(fake.PumpCount(), 2);
}

// A click is pressed only when, right before the press, the pointer is still
// where the click put it and the top-level window under it is the game's.
// Each case acts before the click or from inside it, after the move, as the
// user or another program would.
TEST(FakePlatform, ClickAtPressesOnlyOnTheGameWindowUnderAPointerLeftWhereItWasPut) {
  using Act = std::function<void(FakePlatform&, WindowId game)>;
  const Point point{400, 300};
  const Act nothing = [](FakePlatform&, WindowId) {};
  // Used both before the click and from inside it, to show that the check looks at the windows as
  // they are after the move.
  const Act coverPoint = [&](FakePlatform& fake, WindowId) {
    fake.AddWindow({"Notify", "", {350, 250, 450, 350}, true, false, true});
  };
  struct Case {
    const char* what;
    Act before;  // before the click
    Act inside;  // between the move and the check
    ClickResult result;
    // False just for a game that is gone before the click: that is found out before the pointer is
    // touched.
    bool moved;  // the cursor went to the point
  };
  const Case cases[] = {
      {"the game window", nothing, nothing, ClickResult::kPressed, true},
      {"the game's own child over the point",
       [&](FakePlatform& fake, WindowId game) {
         // The child is the window directly under the point, but the check compares top-level
         // windows, and the child's is the game.
         fake.AddWindow({"Chromium", "", {300, 200, 500, 400}}, game);
       },
       nothing, ClickResult::kPressed, true},
      {"a hidden window over the point",
       [&](FakePlatform& fake, WindowId) {
         fake.AddWindow({"Notify", "", {350, 250, 450, 350}, false});
       },
       nothing, ClickResult::kPressed, true},
      {"another window over the point", coverPoint, nothing, ClickResult::kOtherWindow, true},
      {"another window shown after the move", nothing, coverPoint, ClickResult::kOtherWindow, true},
      {"the game sent behind another window after the move", nothing,
       [](FakePlatform& fake, WindowId game) { fake.SendToBack(game); }, ClickResult::kOtherWindow,
       true},
      {"the pointer moved by the user after the move", nothing,
       [](FakePlatform& fake, WindowId) {
         // One pixel off is enough: the pointer has to be exactly on the point.
         fake.SetCursor({401, 300});
       },
       ClickResult::kPointerMoved, true},
      {"the game closed after the move", nothing,
       [](FakePlatform& fake, WindowId game) { fake.DestroyWindow(game); },
       ClickResult::kWindowGone, true},
      {"the game closed before",
       [](FakePlatform& fake, WindowId game) { fake.DestroyWindow(game); }, nothing,
       ClickResult::kWindowGone, false},
  };
  for (const Case& c : cases) {
    FakePlatform fake(1920, 1080);
    const WindowId game = fake.AddWindow({"Chromium", "TriPeaks", {300, 200, 1148, 850}});
    // Behind the game: a window that a refused click must not reach either.
    fake.SendToBack(fake.AddWindow({"XTerm", "", {0, 0, 1920, 1080}}));
    // Starting away from the point makes the click send a move, so entry 0 of the log is the move,
    // 1 the press and 2 the release.
    fake.SetCursor({5, 7});
    fake.SetTickCount(1000);
    c.before(fake, game);
    // The hook runs after the move and before the check. The lambda refers to this pass's fake,
    // game and case, so it has to be set anew in each pass.
    fake.SetClickCheckHook([&] { c.inside(fake, game); });

    const ClickResult result = fake.ClickAt({.game = game,
                                             .screen = point,
                                             .button = MouseButton::kRight,
                                             .pressDelayMs = 15,
                                             .holdMs = 9});

    EXPECT_EQ(result, c.result) << c.what << ": " << ClickResultName(result);
    // A refused click is recorded too, with its reason, so tests can tell a refusal from a click
    // that was never tried.
    ASSERT_EQ(fake.Clicks().size(), 1u) << c.what;
    EXPECT_EQ(fake.Clicks()[0].game, game) << c.what;
    EXPECT_EQ(fake.Clicks()[0].screen, point) << c.what;
    EXPECT_EQ(fake.Clicks()[0].result, c.result) << c.what;
    std::vector<MouseEvent> expected;
    // A refusal after the move leaves that move in the log, while the press and its release are
    // missing together.
    if (c.moved) expected.push_back(CursorMove{point});
    if (c.result == ClickResult::kPressed) {
      expected.push_back(ButtonPress{MouseButton::kRight});
      expected.push_back(ButtonRelease{MouseButton::kRight});
    }
    EXPECT_EQ(fake.MouseEvents(), expected) << c.what;
    if (c.result == ClickResult::kPressed) {
      EXPECT_EQ(fake.InputLog()[1].cursor, point) << c.what;
      // 1000 plus the press delay of 15 gives 1015, and the hold of 9 makes the release 1024.
      EXPECT_EQ(fake.InputLog()[1].tick, 1015u) << c.what;
      EXPECT_EQ(fake.InputLog()[2].tick, 1024u) << c.what;
    }
    // Holds for each outcome: a refusal never pressed the button, and a press was released again.
    EXPECT_FALSE(fake.IsButtonDown(MouseButton::kRight)) << c.what;
  }
}

// Already at the point, the click sends no move; the hook before the press
// sees the pointer on the point, the button still up.
TEST(FakePlatform, ClickAtWhereThePointerIsSendsNoMoveAndCallsBackBeforeThePress) {
  FakePlatform fake(1920, 1080);
  const WindowId game = fake.AddWindow({"Chromium", "TriPeaks", {300, 200, 1148, 850}});
  fake.SetCursor({400, 300});
  std::vector<std::size_t> eventsSeen;
  EXPECT_EQ(fake.ClickAt({.game = game,
                          .screen = {400, 300},
                          .beforePress = [&] { eventsSeen.push_back(fake.InputLog().size()); }}),
            ClickResult::kPressed);
  // One element of value 0: the hook ran once, and nothing had been logged by then, neither a move
  // nor a press.
  EXPECT_EQ(eventsSeen, std::vector<std::size_t>{0});
  EXPECT_EQ(fake.MouseEvents(), (std::vector<MouseEvent>{ButtonPress{MouseButton::kLeft},
                                                         ButtonRelease{MouseButton::kLeft}}));
}

}  // namespace
}  // namespace tallowin
