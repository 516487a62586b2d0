#include "base/bitmap.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

TEST(Bitmap, StoresRowsBottomUpInBlueGreenRedWithPaddedStride) {
  Bitmap b(2, 3);
  ASSERT_EQ(b.Stride(), 8);  // 6 bytes rounded up to 8
  ASSERT_EQ(b.Bytes().size(), 24u);
  b.SetPixel(1, 0, Rgb(10, 20, 30));  // top row lives in the last stored row
  const auto& bytes = b.Bytes();
  EXPECT_EQ(bytes[2 * 8 + 3], 30);
  EXPECT_EQ(bytes[2 * 8 + 4], 20);
  EXPECT_EQ(bytes[2 * 8 + 5], 10);
  EXPECT_EQ(b.Pixel(1, 0), Rgb(10, 20, 30));
}

TEST(Bitmap, OutOfRangeAccessIsHarmless) {
  Bitmap b(2, 2);
  b.SetPixel(-1, 0, Rgb(1, 2, 3));
  b.SetPixel(2, 1, Rgb(1, 2, 3));
  EXPECT_EQ(b.Pixel(5, 5), 0u);
  EXPECT_EQ(b, Bitmap(2, 2));
  EXPECT_TRUE(Bitmap(0, 7).Empty());
  EXPECT_TRUE(Bitmap(-3, 2).Bytes().empty());
}

}  // namespace
}  // namespace tallowin
