#include "platform/recording_platform.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fake/fake_platform.h"

namespace tallowin {
namespace {

// Every press is recorded with the cursor and the watched window's rectangle
// of that moment, and all input still reaches the machine underneath.
TEST(RecordingPlatform, RecordsEachPressWhereItLandsAndPassesInputOn) {
  FakePlatform fake(1920, 1080);
  const WindowId game = fake.AddWindow({"Chromium", "TriPeaks", {300, 200, 1148, 850}});
  RecordingPlatform recording(fake);
  recording.Watch(game);
  std::vector<Point> heard;
  recording.OnPress([&](const RecordedPress& press) { heard.push_back(press.cursor); });

  recording.MoveCursor({310, 210});
  recording.Press(MouseButton::kLeft);
  recording.Release(MouseButton::kLeft);
  recording.MoveCursor({10, 10});
  recording.Press(MouseButton::kRight);
  recording.Release(MouseButton::kRight);
  fake.Window(game)->rect = {0, 0, 100, 100};
  recording.Press(MouseButton::kMiddle);
  recording.Release(MouseButton::kMiddle);
  recording.SendKeyChord({.control = true, .key = Key::kDigit0});

  struct Expected {
    Point cursor;
    Rect window;
    bool inside;
  };
  const Expected expected[] = {{{310, 210}, {300, 200, 1148, 850}, true},
                               {{10, 10}, {300, 200, 1148, 850}, false},
                               {{10, 10}, {0, 0, 100, 100}, true}};
  ASSERT_EQ(recording.Presses().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(recording.Presses()[i].cursor, expected[i].cursor) << i;
    EXPECT_EQ(recording.Presses()[i].window, expected[i].window) << i;
    EXPECT_EQ(recording.Presses()[i].Inside(), expected[i].inside) << i;
  }
  EXPECT_EQ(heard, (std::vector<Point>{{310, 210}, {10, 10}, {10, 10}}));

  // Releases, moves and chords are passed on but not recorded as presses.
  EXPECT_EQ(fake.MouseEvents().size(), 8u);
  EXPECT_EQ(fake.KeyChords(), (std::vector<KeyChord>{{.control = true, .key = Key::kDigit0}}));
  EXPECT_EQ(fake.CursorPosition(), (Point{10, 10}));
}

// A press is outside the game when another top-level window took it, even on
// the game's rectangle; the game's own child windows are the game. A click
// through ClickAt is recorded at its press, and a refused one not at all.
TEST(RecordingPlatform, CountsAPressByTheWindowUnderThePointerNotByTheGameRectangle) {
  FakePlatform fake(1920, 1080);
  const WindowId game = fake.AddWindow({"Chromium", "TriPeaks", {300, 200, 1148, 850}});
  const WindowId page = fake.AddWindow({"Chromium", "", {300, 260, 1148, 850}}, game);
  const WindowId notice = fake.AddWindow({"Notify", "", {900, 700, 1100, 800}, true, false, true});
  RecordingPlatform recording(fake);
  recording.Watch(page);  // the client inside the game's frame: the same game

  struct Case {
    const char* what;
    Point cursor;
    WindowId under;
    bool inside;
  };
  const Case cases[] = {
      {"the page", {310, 300}, game, true},
      {"the frame's title bar", {310, 210}, game, true},
      {"a notice over the game", {950, 750}, notice, false},
      {"the desktop beside the game", {10, 10}, fake.DesktopWindow(), false},
  };
  for (const Case& c : cases) {
    recording.MoveCursor(c.cursor);
    recording.Press(MouseButton::kLeft);
    recording.Release(MouseButton::kLeft);
    ASSERT_FALSE(recording.Presses().empty());
    const RecordedPress& press = recording.Presses().back();
    EXPECT_EQ(press.cursor, c.cursor) << c.what;
    EXPECT_EQ(press.under, c.under) << c.what;
    EXPECT_EQ(press.game, game) << c.what;
    EXPECT_EQ(press.Inside(), c.inside) << c.what;
  }

  // A refused click sends no press and leaves no record; a sent one is
  // recorded at its press, and the caller's own call before the press still
  // comes.
  const std::size_t before = recording.Presses().size();
  int calledBack = 0;
  const ClickRequest click{
      .game = game, .screen = {950, 750}, .beforePress = [&] { ++calledBack; }};
  EXPECT_EQ(recording.ClickAt(click), ClickResult::kOtherWindow);
  EXPECT_EQ(recording.Presses().size(), before);
  fake.DestroyWindow(notice);
  EXPECT_EQ(recording.ClickAt(click), ClickResult::kPressed);
  EXPECT_EQ(calledBack, 1);
  ASSERT_EQ(recording.Presses().size(), before + 1);
  EXPECT_EQ(recording.Presses().back().cursor, (Point{950, 750}));
  EXPECT_EQ(recording.Presses().back().under, game);
  EXPECT_TRUE(recording.Presses().back().Inside());

  // A game that is gone has nothing inside it.
  fake.DestroyWindow(game);
  recording.Press(MouseButton::kLeft);
  EXPECT_EQ(recording.Presses().back().game, kNoWindow);
  EXPECT_FALSE(recording.Presses().back().Inside());
}

}  // namespace
}  // namespace tallowin
