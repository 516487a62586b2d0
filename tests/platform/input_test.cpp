/*
 * Checks the input helpers built on the platform interface: clicking at a random point of a
 * window-relative rectangle, moving the cursor, measuring distance, waiting while messages are
 * pumped, and resetting the zoom. The tests run on the fake platform and read back its log of
 * events, ticks and cursor positions. A click draws its point, adds the window's corner, presses
 * through the platform's checked click and then gives the pointer back. Fixed seeds make the
 * random points the same on each run, so exact points and times can be expected.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <variant>

#include "platform/fake/fake_platform.h"
#include "platform/random.h"

namespace tallowin {
namespace {

// Typed as the variant, not as the press itself, so that they compare directly with logged events.
const MouseEvent kLeftDown = ButtonPress{MouseButton::kLeft};
const MouseEvent kLeftUp = ButtonRelease{MouseButton::kLeft};

// A 1920 x 1080 screen with the game window's outer rectangle at (300, 200).
class InputTest : public testing::Test {
 protected:
  InputTest() {
    window_ = fake_.AddWindow({"Chromium", "TriPeaks", {300, 200, 1148, 850}});
    // Home lies outside the window, so a click there has to move the pointer out and bring it
    // back, giving four events: move, press, release, move.
    fake_.SetCursor(home_);
    fake_.SetTickCount(1000);
  }

  static MouseEvent MoveTo(int x, int y) { return CursorMove{{x, y}}; }

  // Where each button press happened.
  std::vector<Point> PressPoints() const {
    std::vector<Point> points;
    for (const SentInput& input : fake_.InputLog()) {
      // Takes the cursor logged with the press, not the target of the move before it, so it shows
      // where the press really landed.
      if (std::holds_alternative<ButtonPress>(input.event)) points.push_back(input.cursor);
    }
    return points;
  }

  FakePlatform fake_{1920, 1080};
  RandomSource random_{1};
  WindowId window_ = kNoWindow;
  // Also the point that tests compare the cursor with after a click, so it must not change.
  const Point home_{5, 7};
};

TEST_F(InputTest, TheFourByFourBoxGivesEachOfItsSixteenPointsAndTheCursorComesBack) {
  const Point move{50, 60};  // game-window point
  std::set<std::pair<int, int>> seen;
  random_ = RandomSource(1);
  for (int i = 0; i < 400; ++i) {
    // The checks below use fixed places in the log, so each round has to start with an empty one.
    fake_.ClearInputLog();
    ASSERT_EQ(ClickInRect(fake_, random_, window_, move.x - 2, move.y - 2, move.x + 2, move.y + 2),
              ClickResult::kPressed);
    const std::vector<Point> presses = PressPoints();
    ASSERT_EQ(presses.size(), 1u);
    const int dx = presses[0].x - (300 + move.x);
    const int dy = presses[0].y - (200 + move.y);
    // Right and bottom are exclusive: the box from 48 to 52 gives x 48 to 51, which is -2 to 1
    // around the centre.
    ASSERT_TRUE(dx >= -2 && dx <= 1 && dy >= -2 && dy <= 1) << dx << "," << dy;
    seen.insert({dx, dy});
    // The release is followed at once by the move home.
    const std::vector<MouseEvent> events = fake_.MouseEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2], kLeftUp);
    EXPECT_EQ(events[3], MoveTo(home_.x, home_.y));
    // With the default options no time passes between the release and the move home.
    EXPECT_EQ(fake_.InputLog()[3].tick, fake_.InputLog()[2].tick);
    EXPECT_EQ(fake_.CursorPosition(), home_);
  }
  // Four columns by four rows: each point has turned up within the 400 rounds.
  EXPECT_EQ(seen.size(), 16u);
}

TEST_F(InputTest, ClickFollowsTheDrawsEventsAndDelays) {
  random_ = RandomSource(42);
  // The click uses its draws in this order: x, y, then the hold. Seeding again with 42 replays
  // them, so an added or reordered draw in ClickInRect breaks this test.
  const int r1 = random_.Draw(), r2 = random_.Draw(), r3 = random_.Draw();
  random_ = RandomSource(42);
  ASSERT_EQ(ClickInRect(fake_, random_, window_, 10, 20, 110, 70,
                        {.restoreDelayMs = 20, .pressDelayMs = 5}),
            ClickResult::kPressed);

  // The draws are reduced by the width 110 - 10 = 100 and the height 70 - 20 = 50. A first draw of
  // 250, for example, would give x 300 + 10 + 50 = 360.
  const Point target{300 + 10 + r1 % 100, 200 + 20 + r2 % 50};
  const std::uint32_t hold = kHoldBaseMs + r3 % 8;
  const std::vector<SentInput>& log = fake_.InputLog();
  const std::vector<MouseEvent> expected{MoveTo(target.x, target.y), kLeftDown, kLeftUp,
                                         MoveTo(home_.x, home_.y)};
  // The move is at 1000, the press after its delay of 5, the release after the hold, and the move
  // home 20 later, so 1000 + 5 + hold + 20.
  const std::vector<std::uint32_t> ticks{1000, 1005, 1005 + hold, 1025 + hold};
  ASSERT_EQ(fake_.MouseEvents(), expected);
  for (std::size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].tick, ticks[i]) << i;
  EXPECT_EQ(log[1].cursor, target);
  EXPECT_EQ(fake_.CursorPosition(), home_);
}

// A left-handed user's system swaps the buttons: the click is still the
// primary button's.
TEST_F(InputTest, TheClickUsesThePrimaryButton) {
  for (const bool swapped : {false, true}) {
    fake_.ClearInputLog();
    fake_.SetButtonsSwapped(swapped);
    ASSERT_EQ(ClickInRect(fake_, random_, window_, 0, 0, 4, 4), ClickResult::kPressed);
    const MouseButton sent = swapped ? MouseButton::kRight : MouseButton::kLeft;
    const std::vector<MouseEvent> events = fake_.MouseEvents();
    ASSERT_EQ(events.size(), 4u);
    // Entry 0 is the move to the point, so the press is entry 1 and the release entry 2.
    EXPECT_EQ(events[1], MouseEvent{ButtonPress{sent}}) << swapped;
    EXPECT_EQ(events[2], MouseEvent{ButtonRelease{sent}}) << swapped;
  }
}

TEST_F(InputTest, PrimaryButtonIsTheRightOneWhenSwapped) {
  struct Case {
    bool swapped;
    MouseButton held;
    bool primaryDown;
  };
  const Case cases[] = {{false, MouseButton::kLeft, true},
                        {false, MouseButton::kRight, false},
                        {true, MouseButton::kLeft, false},
                        {true, MouseButton::kRight, true}};
  for (const Case& c : cases) {
    FakePlatform machine;
    machine.SetButtonsSwapped(c.swapped);
    // The held button is the physical one. Swapping does not change what is held, just which
    // button counts as primary.
    machine.SetButtonDown(c.held, true);
    EXPECT_EQ(IsPrimaryButtonDown(machine), c.primaryDown) << c.swapped;
  }
}

TEST_F(InputTest, NothingIsSentForAGoneWindowAnEmptyRectangleOrAPointOffTheWindowOrScreen) {
  // A window made and destroyed again gives an id that was once valid but names nothing now.
  const WindowId gone = fake_.AddWindow({"Chromium", "old", {0, 0, 900, 700}});
  fake_.DestroyWindow(gone);

  random_ = RandomSource(7);
  random_.Draw();
  random_.Draw();
  const int third = random_.Draw();
  random_ = RandomSource(7);
  EXPECT_NE(ClickInRect(fake_, random_, gone, 0, 0, 4, 4), ClickResult::kPressed);
  // Two draws, x and y, were used up although the window was gone, and none for the hold, so the
  // next draw is the third of the seed.
  EXPECT_EQ(random_.Draw(), third);  // the point was drawn before the window test

  // Zero width, zero height, negative width and negative height. A zero could not serve as the
  // divisor that reduces a draw to the rectangle.
  const Rect empty[] = {{10, 10, 10, 20}, {10, 10, 20, 10}, {10, 10, 5, 20}, {10, 10, 20, -3}};
  for (const Rect& r : empty)
    EXPECT_NE(ClickInRect(fake_, random_, window_, r.left, r.top, r.right, r.bottom),
              ClickResult::kPressed);
  // The window is 848 x 650: no click may land beside it.
  const Rect outside[] = {
      {-10, 5, -5, 9}, {848, 0, 852, 4}, {0, 650, 4, 654}, {900, 900, 904, 904}};
  for (const Rect& r : outside)
    EXPECT_NE(ClickInRect(fake_, random_, window_, r.left, r.top, r.right, r.bottom),
              ClickResult::kPressed);
  // Part of a window can lie off the screen, where the pointer cannot go.
  const WindowId hanging = fake_.AddWindow({"Chromium", "wide", {1800, 900, 2200, 1200}});
  // Inside the window, but x is 1800 + 200 = 2000 on a screen that ends at 1919. The next call
  // does the same for y: 900 + 200 = 1100, past 1079.
  EXPECT_NE(ClickInRect(fake_, random_, hanging, 200, 50, 204, 54), ClickResult::kPressed);
  EXPECT_NE(ClickInRect(fake_, random_, hanging, 50, 200, 54, 204), ClickResult::kPressed);
  fake_.DestroyWindow(hanging);
  // The refused calls above sent nothing at all, not even a move, so they were turned down before
  // the pointer was touched.
  EXPECT_TRUE(fake_.InputLog().empty());
  EXPECT_EQ(fake_.CursorPosition(), home_);

  // The window's last pixel is still on it.
  ASSERT_EQ(ClickInRect(fake_, random_, window_, 847, 649, 848, 650), ClickResult::kPressed);
  // The rectangle is one pixel in size, so the draw has no choice: (300 + 847, 200 + 649) is
  // (1147, 849).
  EXPECT_EQ(PressPoints(), std::vector<Point>{(Point{1147, 849})});
}

TEST_F(InputTest, CursorMovesGoToTheScreenPixelAndStayOnTheScreen) {
  struct Case {
    Point asked, reached;
  };
  const Case cases[] = {{{1919, 1079}, {1919, 1079}},
                        {{0, 0}, {0, 0}},
                        {{960, 540}, {960, 540}},
                        {{-5, 2000}, {0, 1079}},
                        {{5000, -1}, {1919, 0}}};
  for (const Case& c : cases) {
    fake_.ClearInputLog();
    MoveCursorAbsolute(fake_, c.asked.x, c.asked.y);
    // The event keeps the point as asked; the clamping shows in the cursor alone. For (-5, 2000)
    // the log has that point and the cursor stands at (0, 1079).
    EXPECT_EQ(fake_.MouseEvents(), std::vector<MouseEvent>{MoveTo(c.asked.x, c.asked.y)});
    EXPECT_EQ(fake_.CursorPosition(), c.reached) << c.asked.x << "," << c.asked.y;
  }
}

TEST(PointDistance, IsEuclideanInSinglePrecision) {
  struct Case {
    int x1, y1, x2, y2;
    float distance;
  };
  const Case cases[] = {{0, 0, 9, 12, 15.0f},
                        {9, 12, 0, 0, 15.0f},
                        {-3, 4, -3, 4, 0.0f},
                        {100, 100, 101, 101, 1.41421354f},
                        {0, 0, 1920, 1080, 2202.90717f}};
  for (const Case& c : cases)
    EXPECT_EQ(PointDistance(c.x1, c.y1, c.x2, c.y2), c.distance) << c.x2 << "," << c.y2;
  // 9 and 12 give exactly 15, and the comparison is strict, so a move of just 15 stays below the
  // limit.
  EXPECT_FALSE(PointDistance(0, 0, 9, 12) > 15.0f);  // such a move does not count as moving
}

TEST_F(InputTest, WaitPumpingPumpsEveryMillisecondAcrossTheTickWrap) {
  int pumped = 0;
  fake_.SetMessagePump([&] { ++pumped; });
  fake_.SetTickCount(0xFFFFFFF0u);
  WaitPumping(fake_, 100);
  // One pump for each millisecond. The start is 16 ticks before the wrap, so the elapsed time has
  // to come from an unsigned difference, not from comparing with an end tick.
  EXPECT_EQ(pumped, 100);
  EXPECT_EQ(fake_.TickCount(), 0xFFFFFFF0u + 100u);  // wrapped to 84

  WaitPumping(fake_, 0);
  EXPECT_EQ(pumped, 100);

  // Handlers that run during the wait can take time of their own.
  fake_.SetMessagePump([&] {
    ++pumped;
    fake_.Advance(30);
  });
  WaitPumping(fake_, 100);
  // Each round now takes 30 ms in the handler and 1 ms of sleep. After three rounds 93 ms are
  // gone, so a fourth one runs, and 100 + 4 is 104.
  EXPECT_EQ(pumped, 104);
}

TEST_F(InputTest, ZoomResetIsOneCtrlZeroChord) {
  SendZoomReset(fake_);
  EXPECT_EQ(fake_.KeyChords(), (std::vector<KeyChord>{{.control = true, .key = Key::kDigit0}}));
  EXPECT_TRUE(fake_.MouseEvents().empty());
  EXPECT_EQ(fake_.TickCount(), 1000u);  // sent at once, with no wait
}

// A refused click sends no press and gives the pointer back: home when it is
// still where the click put it, and left alone when the user has moved it
// since, so that no motion of the user's is undone. Each case acts before
// the click or between its move and its check.
TEST(ClickInRectRefused, SendsNoPressAndLeavesAPointerTheUserMovedWithTheUser) {
  using Act = std::function<void(FakePlatform&, WindowId game)>;
  // The user's point is on the game window but off the rectangle, so that click is refused for the
  // moved pointer and not for a wrong window.
  const Point home{5, 7}, users{700, 420};
  RandomSource random(1);
  const Act nothing = [](FakePlatform&, WindowId) {};
  struct Case {
    const char* what;
    Act before, inside;
    Point cursorAfter;
  };
  const Case cases[] = {
      {"a notice over the rectangle",
       [](FakePlatform& fake, WindowId) {
         // The rectangle's points are x 340 to 343 and y 240 to 243 on the screen, so the notice
         // covers each point that may be drawn.
         fake.AddWindow({"Notify", "", {320, 220, 420, 320}, true, false, true});
       },
       nothing, home},
      {"a window shown over the game after the move", nothing,
       [](FakePlatform& fake, WindowId) {
         // Same rectangle as the game's, and on top because it was added later.
         fake.AddWindow({"", "", {300, 200, 1148, 850}});
       },
       home},
      {"the game closed after the move", nothing,
       [](FakePlatform& fake, WindowId game) { fake.DestroyWindow(game); }, home},
      {"the pointer moved by the user after the move", nothing,
       [&](FakePlatform& fake, WindowId) { fake.SetCursor(users); }, users},
  };
  for (const Case& c : cases) {
    FakePlatform fake(1920, 1080);
    const WindowId game = fake.AddWindow({"Chromium", "TriPeaks", {300, 200, 1148, 850}});
    fake.SetCursor(home);
    c.before(fake, game);
    fake.SetClickCheckHook([&] { c.inside(fake, game); });

    EXPECT_NE(ClickInRect(fake, random, game, 40, 40, 44, 44, {.restoreDelayMs = 20}),
              ClickResult::kPressed)
        << c.what;
    // One attempt reached the platform and was refused there; ClickInRect does not try again.
    ASSERT_EQ(fake.Clicks().size(), 1u) << c.what;
    EXPECT_NE(fake.Clicks()[0].result, ClickResult::kPressed) << c.what;
    // A release without a press would be wrong as well, so nothing but moves may be in the log.
    for (const MouseEvent& event : fake.MouseEvents())
      EXPECT_TRUE(std::holds_alternative<CursorMove>(event)) << c.what;
    EXPECT_EQ(fake.CursorPosition(), c.cursorAfter) << c.what;
  }
}

}  // namespace
}  // namespace tallowin
