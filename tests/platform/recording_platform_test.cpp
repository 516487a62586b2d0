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

}  // namespace
}  // namespace tallowin
