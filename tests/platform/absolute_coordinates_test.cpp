/*
 * Checks the two conversions between a pixel on one axis and the 0 to 65535 absolute range. The
 * way out truncates, so the way back has to round up: pixel 1 of 1920 becomes 34, and 34 * 1919 /
 * 65535 is about 0.996, which truncation would turn into pixel 0.
 */
#include "platform/absolute_coordinates.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

TEST(AbsoluteCoordinates, EdgesOfTheDisplayMapToTheEndsOfTheRange) {
  EXPECT_EQ(NormaliseCoordinate(0, 1920), 0);
  EXPECT_EQ(NormaliseCoordinate(1919, 1920), 65535);
  EXPECT_EQ(NormaliseCoordinate(1079, 1080), 65535);
  EXPECT_EQ(NormaliseCoordinate(1, 1920), 34);  // trunc(34.1506...)
}

TEST(AbsoluteCoordinates, EveryPixelComesBackToItself) {
  for (int extent : {2, 3, 640, 768, 1024, 1080, 1280, 1366, 1920, 2560, 3840, 7680}) {
    for (int pixel = 0; pixel < extent; ++pixel) {
      ASSERT_EQ(DenormaliseCoordinate(NormaliseCoordinate(pixel, extent), extent), pixel)
          << "pixel " << pixel << " of " << extent;
    }
  }
}

TEST(AbsoluteCoordinates, ValuesBetweenPixelsAndOutOfRangeStayOnTheDisplay) {
  // 65535 / 1919 is about 34.15: values 1..34 all belong to pixel 1.
  EXPECT_EQ(DenormaliseCoordinate(1, 1920), 1);
  EXPECT_EQ(DenormaliseCoordinate(34, 1920), 1);
  EXPECT_EQ(DenormaliseCoordinate(35, 1920), 2);
  EXPECT_EQ(DenormaliseCoordinate(-5, 1920), 0);
  EXPECT_EQ(DenormaliseCoordinate(70000, 1920), 1919);
  // A degenerate display has only pixel 0 and no division by zero.
  EXPECT_EQ(NormaliseCoordinate(5, 1), 0);
  // The scale divides by extent - 1, which is zero here, so extents below 2 need an answer of
  // their own.
  EXPECT_EQ(DenormaliseCoordinate(65535, 1), 0);
  EXPECT_EQ(DenormaliseCoordinate(65535, 0), 0);
}

}  // namespace
}  // namespace tallowin
