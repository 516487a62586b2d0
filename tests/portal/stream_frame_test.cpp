#include "platform/portal/stream_frame.h"

#include <gtest/gtest.h>

namespace tallowin::portal {
namespace {

// A frame whose pixel (x, y) is red x, green y, blue 7, in the given order,
// with `padding` bytes after each row.
std::vector<std::uint8_t> Buffer(int width, int height, int padding, PixelOrder order) {
  const int stride = width * 4 + padding;
  std::vector<std::uint8_t> bytes(std::size_t(stride) * height, 0xEE);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = bytes.data() + std::size_t(y) * stride + std::size_t(x) * 4;
      const std::uint8_t red = std::uint8_t(x), green = std::uint8_t(y), blue = 7;
      p[0] = order == PixelOrder::kBgrx ? blue : red;
      p[1] = green;
      p[2] = order == PixelOrder::kBgrx ? red : blue;
      p[3] = 0x55;
    }
  }
  return bytes;
}

StreamFrame Frame(int width, int height, int padding, PixelOrder order) {
  const std::vector<std::uint8_t> bytes = Buffer(width, height, padding, order);
  return FrameFromBuffer(bytes.data(), bytes.size(), width, height, width * 4 + padding, order);
}

TEST(StreamFrame, CopiesTheRectangleWhateverTheStrideAndOrder) {
  struct Case {
    PixelOrder order;
    int padding;
  };
  for (const Case& c : {Case{PixelOrder::kBgrx, 0}, Case{PixelOrder::kBgrx, 12},
                        Case{PixelOrder::kRgbx, 0}, Case{PixelOrder::kRgbx, 60}}) {
    SCOPED_TRACE(testing::Message() << "padding " << c.padding);
    const StreamFrame frame = Frame(40, 30, c.padding, c.order);
    ASSERT_TRUE(frame.Valid());
    Bitmap out;
    ASSERT_TRUE(CopyFrameRegion(frame, {5, 3, 14, 9}, out));  // inclusive
    ASSERT_EQ(out.Width(), 10);
    ASSERT_EQ(out.Height(), 7);
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x)
        ASSERT_EQ(out.Pixel(x, y), Rgb(5 + x, 3 + y, 7)) << x << "," << y;
  }
}

TEST(StreamFrame, PartsOutsideTheFrameComeOutBlack) {
  const StreamFrame frame = Frame(20, 10, 4, PixelOrder::kBgrx);
  Bitmap out;
  ASSERT_TRUE(CopyFrameRegion(frame, {-2, -1, 21, 10}, out));
  ASSERT_EQ(out.Width(), 24);
  ASSERT_EQ(out.Height(), 12);
  EXPECT_EQ(out.Pixel(0, 0), Rgb(0, 0, 0));
  EXPECT_EQ(out.Pixel(1, 5), Rgb(0, 0, 0));     // left of the frame
  EXPECT_EQ(out.Pixel(2, 1), Rgb(0, 0, 7));     // the frame's (0, 0)
  EXPECT_EQ(out.Pixel(21, 10), Rgb(19, 9, 7));  // its last pixel
  EXPECT_EQ(out.Pixel(22, 10), Rgb(0, 0, 0));   // right of it
  EXPECT_EQ(out.Pixel(21, 11), Rgb(0, 0, 0));   // below it

  ASSERT_TRUE(CopyFrameRegion(frame, {100, 100, 109, 104}, out));  // wholly off: all black
  EXPECT_EQ(out.Width(), 10);
  EXPECT_EQ(out.Pixel(4, 2), Rgb(0, 0, 0));
}

TEST(StreamFrame, NoFrameOrNoRectangleGivesNothing) {
  Bitmap out(3, 3);
  EXPECT_FALSE(CopyFrameRegion(StreamFrame{}, {0, 0, 9, 9}, out));  // no frame yet
  EXPECT_TRUE(out.Empty());
  const StreamFrame frame = Frame(8, 8, 0, PixelOrder::kBgrx);
  EXPECT_FALSE(CopyFrameRegion(frame, {5, 5, 4, 9}, out));  // inverted
  EXPECT_TRUE(out.Empty());
  EXPECT_FALSE(CopyFrameRegion(frame, {0, 0, 1 << 20, 5}, out));  // absurdly large
}

TEST(StreamFrame, ABufferTooShortForItsSizesIsNoFrame) {
  const std::vector<std::uint8_t> bytes = Buffer(10, 5, 8, PixelOrder::kBgrx);
  const int stride = 10 * 4 + 8;
  // The last row needs its pixels, not its padding.
  EXPECT_TRUE(
      FrameFromBuffer(bytes.data(), bytes.size() - 8, 10, 5, stride, PixelOrder::kBgrx).Valid());
  EXPECT_FALSE(
      FrameFromBuffer(bytes.data(), bytes.size() - 9, 10, 5, stride, PixelOrder::kBgrx).Valid());
  EXPECT_FALSE(FrameFromBuffer(bytes.data(), bytes.size(), 10, 5, 39, PixelOrder::kBgrx).Valid());
  EXPECT_FALSE(FrameFromBuffer(nullptr, 0, 10, 5, stride, PixelOrder::kBgrx).Valid());
  EXPECT_FALSE(
      FrameFromBuffer(bytes.data(), bytes.size(), 0, 5, stride, PixelOrder::kBgrx).Valid());
}

// The screen grew (a monitor's mode changed): the new frame's size rules the
// copy, and what it no longer lacks is no longer black.
TEST(StreamFrame, AFrameOfANewSizeIsCopiedByItsOwnSize) {
  Bitmap out;
  ASSERT_TRUE(CopyFrameRegion(Frame(10, 10, 0, PixelOrder::kBgrx), {0, 0, 19, 0}, out));
  EXPECT_EQ(out.Pixel(15, 0), Rgb(0, 0, 0));
  ASSERT_TRUE(CopyFrameRegion(Frame(20, 10, 16, PixelOrder::kRgbx), {0, 0, 19, 0}, out));
  EXPECT_EQ(out.Pixel(15, 0), Rgb(15, 0, 7));
}

}  // namespace
}  // namespace tallowin::portal
