#include "platform/recording_desktop.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fake/fake_platform.h"

namespace tallowin {
namespace {

// Every press is recorded with the cursor and the watched window's rectangle
// of that moment, and all input still reaches the desktop underneath.
TEST(RecordingDesktop, RecordsEachPressWhereItLandsAndPassesInputOn) {
  FakePlatform fake(1920, 1080);
  const WindowId game = fake.AddWindow({"Chromium", "TriPeaks", {300, 200, 1148, 850}});
  RecordingDesktop recording(fake);
  recording.Watch(game);
  std::vector<Point> heard;
  recording.OnPress([&](const RecordedPress& press) { heard.push_back(press.cursor); });

  EXPECT_EQ(recording.Pointer().ClickAt({.game = game, .screen = {310, 210}}),
            ClickResult::kPressed);
  // Refused: nothing pressed, nothing recorded.
  EXPECT_EQ(recording.Pointer().ClickAt({.game = game, .screen = {10, 10}}),
            ClickResult::kOtherWindow);
  fake.Window(game)->rect = {0, 0, 100, 100};
  EXPECT_EQ(recording.Pointer().ClickAt(
                {.game = game, .screen = {10, 10}, .button = MouseButton::kMiddle}),
            ClickResult::kPressed);
  recording.Keyboard().SendKeyChord({.control = true, .key = Key::kDigit0});

  struct Expected {
    Point cursor;
    Rect window;
  };
  const Expected expected[] = {{{310, 210}, {300, 200, 1148, 850}}, {{10, 10}, {0, 0, 100, 100}}};
  ASSERT_EQ(recording.Presses().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(recording.Presses()[i].cursor, expected[i].cursor) << i;
    EXPECT_EQ(recording.Presses()[i].window, expected[i].window) << i;
    EXPECT_TRUE(recording.Presses()[i].Inside()) << i;
  }
  EXPECT_EQ(heard, (std::vector<Point>{{310, 210}, {10, 10}}));

  // Moves, presses, releases and chords all reach the desktop.
  EXPECT_EQ(fake.MouseEvents(),
            (std::vector<MouseEvent>{CursorMove{{310, 210}}, ButtonPress{MouseButton::kLeft},
                                     ButtonRelease{MouseButton::kLeft}, CursorMove{{10, 10}},
                                     ButtonPress{MouseButton::kMiddle},
                                     ButtonRelease{MouseButton::kMiddle}}));
  EXPECT_EQ(fake.KeyChords(), (std::vector<KeyChord>{{.control = true, .key = Key::kDigit0}}));
  EXPECT_EQ(recording.Pointer().CursorPosition(), (Point{10, 10}));
}

// A press is outside the game when another top-level window took it, even
// one that came up after the click's own check: the record asks the desktop
// at the press itself. The game's own child windows are the game.
TEST(RecordingDesktop, CountsAPressByTheWindowUnderThePointerNotByTheClickCheck) {
  FakePlatform fake(1920, 1080);
  const WindowId game = fake.AddWindow({"Chromium", "TriPeaks", {300, 200, 1148, 850}});
  const WindowId page = fake.AddWindow({"Chromium", "", {300, 260, 1148, 850}}, game);
  RecordingDesktop recording(fake);
  recording.Watch(page);  // the client inside the game's frame: the same game

  struct Case {
    const char* what;
    Point cursor;
    Rect coming;  // a window that comes up right before the press; empty for none
    bool inside;
  };
  const Case cases[] = {
      {"the page", {310, 300}, {}, true},
      {"the frame's title bar", {310, 210}, {}, true},
      {"a notice coming over the game", {950, 750}, {900, 700, 1100, 800}, false},
      {"a notice elsewhere", {960, 760}, {0, 0, 50, 50}, true},
  };
  for (const Case& c : cases) {
    WindowId notice = kNoWindow;
    const ClickRequest click{.game = game, .screen = c.cursor, .beforePress = [&] {
                               if (c.coming.Width() > 0)
                                 notice = fake.AddWindow({"Notify", "", c.coming});
                             }};
    EXPECT_EQ(recording.Pointer().ClickAt(click), ClickResult::kPressed) << c.what;
    ASSERT_FALSE(recording.Presses().empty());
    const RecordedPress& press = recording.Presses().back();
    EXPECT_EQ(press.cursor, c.cursor) << c.what;
    EXPECT_EQ(press.under, c.inside ? game : notice) << c.what;
    EXPECT_EQ(press.game, game) << c.what;
    EXPECT_EQ(press.Inside(), c.inside) << c.what;
    fake.DestroyWindow(notice);
  }

  // A game that goes at the press has nothing inside it.
  const ClickRequest closing{
      .game = game, .screen = {400, 400}, .beforePress = [&] { fake.DestroyWindow(game); }};
  recording.Pointer().ClickAt(closing);
  EXPECT_EQ(recording.Presses().back().game, kNoWindow);
  EXPECT_EQ(recording.Presses().back().under, kNoWindow);
  EXPECT_FALSE(recording.Presses().back().Inside());
}

// A press replayed to a window that came up after the press was sent (the
// desktop says so) counts as outside, though the game was under the pointer
// when it went out; the pointer leaves that window before the release.
TEST(RecordingDesktop, CountsAPressTheDesktopSawGoElsewhereAsOutside) {
  FakePlatform fake(1920, 1080);
  const WindowId game = fake.AddWindow({"Chromium", "TriPeaks", {300, 200, 1148, 850}});
  RecordingDesktop recording(fake);
  recording.Watch(game);
  WindowId popup = kNoWindow;
  fake.SetReplayHook([&] { return popup = fake.AddWindow({"Notify", "", {400, 380, 600, 420}}); });
  EXPECT_EQ(recording.Pointer().ClickAt({.game = game, .screen = {500, 400}}),
            ClickResult::kPressedElsewhere);
  ASSERT_EQ(recording.Presses().size(), 1u);
  EXPECT_EQ(recording.Presses()[0].under, game);  // what the press saw going out
  EXPECT_TRUE(recording.Presses()[0].elsewhere);
  EXPECT_FALSE(recording.Presses()[0].Inside());
  Rect taken;
  ASSERT_TRUE(fake.GetWindowRect(popup, taken));
  const Point released = fake.CursorPosition();
  EXPECT_FALSE(released.x >= taken.left && released.x < taken.right && released.y >= taken.top &&
               released.y < taken.bottom);

  // A replay that finds the game again is the game's.
  fake.DestroyWindow(popup);
  fake.SetReplayHook([&] { return game; });
  EXPECT_EQ(recording.Pointer().ClickAt({.game = game, .screen = {500, 400}}),
            ClickResult::kPressed);
  EXPECT_TRUE(recording.Presses().back().Inside());
}

}  // namespace
}  // namespace tallowin
