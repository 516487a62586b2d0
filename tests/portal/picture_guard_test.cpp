#include "platform/portal/picture_guard.h"

#include <gtest/gtest.h>

namespace tallowin::portal {
namespace {

constexpr Colour kTable = Rgb(20, 110, 40);

// A frame of one colour, in BGRx.
StreamFrame Filled(int width, int height, Colour colour) {
  StreamFrame frame;
  frame.width = width;
  frame.height = height;
  frame.stride = width * 4;
  frame.bytes.resize(std::size_t(frame.stride) * height);
  for (std::size_t i = 0; i < frame.bytes.size(); i += 4) {
    frame.bytes[i] = std::uint8_t(BlueOf(colour));
    frame.bytes[i + 1] = std::uint8_t(GreenOf(colour));
    frame.bytes[i + 2] = std::uint8_t(RedOf(colour));
  }
  return frame;
}

void Paint(StreamFrame& frame, const Rect& r, Colour colour) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      std::uint8_t* p = frame.bytes.data() + std::size_t(y) * frame.stride + std::size_t(x) * 4;
      p[0] = std::uint8_t(BlueOf(colour));
      p[1] = std::uint8_t(GreenOf(colour));
      p[2] = std::uint8_t(RedOf(colour));
    }
}

TEST(PictureGuard, APressGoesOutWhileTheGameStillShowsThere) {
  const StreamFrame read = Filled(200, 100, kTable);
  EXPECT_TRUE(StillShows(read, read, {100, 50}));
  // A hover light on a button changes the colour a little.
  EXPECT_TRUE(StillShows(read, Filled(200, 100, Rgb(50, 140, 70)), {100, 50}));

  // A window came over part of the game since it was read.
  StreamFrame now = read;
  Paint(now, {80, 30, 200, 100}, Rgb(30, 30, 30));
  EXPECT_FALSE(StillShows(read, now, {100, 50}));
  EXPECT_TRUE(StillShows(read, now, {40, 20}));  // still the table there
  // At the window's edge most of the square around the point is the window.
  EXPECT_FALSE(StillShows(read, now, {84, 34}));
  EXPECT_TRUE(StillShows(read, now, {76, 50}));  // a sliver of it in the square
}

TEST(PictureGuard, APointEitherFrameLacksIsNeverVouchedFor) {
  const StreamFrame read = Filled(200, 100, kTable);
  EXPECT_FALSE(StillShows(StreamFrame{}, read, {10, 10}));  // nothing read yet
  EXPECT_FALSE(StillShows(read, StreamFrame{}, {10, 10}));
  EXPECT_FALSE(StillShows(read, read, {200, 10}));  // past the frame
  EXPECT_FALSE(StillShows(read, read, {-1, 10}));
  // The screen shrank under the point since it was read.
  EXPECT_FALSE(StillShows(read, Filled(100, 100, kTable), {150, 10}));
  EXPECT_TRUE(StillShows(read, Filled(100, 100, kTable), {50, 10}));
}

}  // namespace
}  // namespace tallowin::portal
