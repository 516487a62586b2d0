/*
 * Checks capturing from a fake screen and the searches that work on a rectangle of the capture.
 * The fixture draws into the fake platform or fills images_.WindowCapture directly, then calls the
 * function with a window id and inclusive corners. The id for the whole screen reads live pixels,
 * while any other id reads the stored capture, so most tests never call CaptureWindow. Found
 * points are the middle of the match in the capture's own coordinates, not relative to the
 * searched rectangle.
 */
#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "tests/image/image_fixtures.h"
#include "vision/image.h"

namespace tallowin {
namespace {

using testing::Distinct;
using testing::Filled;
using testing::kGrey;
using testing::kUntouched;
using testing::Paint;

constexpr Colour kRed = Rgb(180, 0, 0);
constexpr int kTestPicture = 60001;  // tests/image/pictures/60001.png, 4 x 3

// The picture of kTestPicture, as drawn into the test screens.
Bitmap TestPicture() {
  Bitmap picture = Filled(4, 3, Rgb(10, 20, 30));
  picture.SetPixel(1, 1, Rgb(200, 100, 50));
  picture.SetPixel(2, 1, Rgb(200, 100, 50));
  picture.SetPixel(3, 2, Rgb(0, 255, 0));
  return picture;
}

// Provides a 200 x 150 grey screen with one window on it. The capture starts empty, so a test has
// to take or paint one before it searches.
class WindowImages : public ::testing::Test {
 protected:
  WindowImages() : platform_(200, 150) {
    platform_.FillRect({0, 0, 200, 150}, kGrey);
    game_ = platform_.AddWindow({"Chromium", "Game", Rect{40, 30, 140, 110}});
  }

  FakePlatform platform_;
  // Points at platform_, which is declared first and so is constructed before this and destroyed
  // after it.
  ImageState images_{.WindowCapture = {}, .screen = &platform_};
  WindowId game_ = kNoWindow;
};

// The window's right and bottom edges count as part of it, so 40..140 by 30..110 gives 101 x 81.
// The extra column and row show what the screen holds there: screen pixel (140, 110) becomes
// capture pixel (100, 80).
TEST_F(WindowImages, CaptureWindowTakesTheOuterRectangleAsInclusive) {
  const Bitmap mark = Distinct(3, 2);
  platform_.DrawPicture({40, 30}, mark);           // the window's top-left pixel
  platform_.FillRect({140, 110, 141, 111}, kRed);  // just outside its rectangle
  ASSERT_TRUE(CaptureWindow(platform_, game_, images_.WindowCapture));
  ASSERT_EQ(BitmapSize(images_.WindowCapture), (ImageSize{101, 81}));
  EXPECT_EQ(CropBitmap(images_.WindowCapture, 0, 0, 2, 1), mark);
  EXPECT_EQ(images_.WindowCapture.Pixel(100, 80), kRed);

  // A stale picture is put in first to show that a failed capture clears it, so later searches
  // cannot match old pixels.
  images_.WindowCapture = Distinct(5, 5);
  EXPECT_FALSE(CaptureWindow(platform_, 12345, images_.WindowCapture));  // no such window
  EXPECT_TRUE(images_.WindowCapture.Empty());
}

TEST_F(WindowImages, CaptureRegionIsLiveOnTheDesktopAndACropOfTheCaptureElsewhere) {
  platform_.DrawPicture({60, 50}, Distinct(10, 5));
  Bitmap region;
  ASSERT_TRUE(CaptureRegion(images_, kWholeScreen, 60, 50, 69, 54, region));
  EXPECT_EQ(region, Distinct(10, 5));

  // Any other window, even one that is not the game's or none at all, is
  // cut from images_.WindowCapture in its coordinates, not from the screen.
  images_.WindowCapture = Distinct(30, 20, 3);
  // The id is not looked up here: an unknown window and kNoWindow succeed just like the real one.
  for (WindowId window : {game_, WindowId{999}, kNoWindow}) {
    ASSERT_TRUE(CaptureRegion(images_, window, 0, 0, 9, 4, region));
    EXPECT_EQ(BitmapSize(region), (ImageSize{10, 5}));
    EXPECT_EQ(region, CropBitmap(images_.WindowCapture, 0, 0, 9, 4));
  }

  // The inverted rectangle also empties the output, which still held the last 10 x 5 crop.
  EXPECT_FALSE(CaptureRegion(images_, kWholeScreen, 9, 0, 0, 4, region));
  EXPECT_TRUE(region.Empty());
}

// The 5 x 3 needle lies at (52, 41), and halving its size with integer division gives the reported
// middle, (52 + 2, 41 + 1) = (54, 42). Two different rectangles must report the same point, which
// fails if the rectangle's corner is not added back.
TEST_F(WindowImages, InRegionSearchesGiveWindowCoordinates) {
  images_.WindowCapture = Filled(100, 80, kGrey);
  const Bitmap needle = Distinct(5, 3);
  Paint(images_.WindowCapture, {52, 41}, needle);

  Point found = kUntouched;
  EXPECT_TRUE(FindImageInRegion(images_, game_, needle, found, 40, 30, 90, 70, 0));
  EXPECT_EQ(found, (Point{54, 42}));
  found = kUntouched;
  EXPECT_TRUE(FindImageFuzzyInRegion(images_, game_, needle, found, 50, 40, 60, 50, 10, 0));
  EXPECT_EQ(found, (Point{54, 42}));

  // The area must hold the whole needle: one column short finds nothing.
  found = kUntouched;
  // The needle covers columns 52..56. This rectangle starts at 53 and cuts off the first column;
  // the next one ends at 55 and cuts off the last.
  EXPECT_FALSE(FindImageInRegion(images_, game_, needle, found, 53, 30, 90, 70, 0));
  EXPECT_FALSE(FindImageFuzzyInRegion(images_, game_, needle, found, 40, 30, 55, 70, 10, 0));
  // A rectangle wholly outside the 100 x 80 capture and an inverted one are ordinary misses. The
  // point is not reset between these calls, so the check at the end covers all four.
  EXPECT_FALSE(FindImageInRegion(images_, game_, needle, found, 300, 300, 400, 400, 0));
  EXPECT_FALSE(FindImageInRegion(images_, game_, needle, found, 90, 70, 40, 30, 0));
  EXPECT_EQ(found, kUntouched);
}

TEST_F(WindowImages, TemplatesComeFromThePictureResources) {
  images_.WindowCapture = Filled(100, 80, kGrey);
  Paint(images_.WindowCapture, {20, 60}, TestPicture());
  Point found = kUntouched;
  EXPECT_TRUE(FindTemplate(images_, game_, kTestPicture, found, 10, 50, 60, 79, 0));
  // The 4 x 3 picture at (20, 60) has its middle at (20 + 2, 60 + 1).
  EXPECT_EQ(found, (Point{22, 61}));

  // One pixel off: the fuzzy form at 10 % of 12 pixels still allows one.
  images_.WindowCapture.SetPixel(21, 61, kRed);
  EXPECT_FALSE(FindTemplate(images_, game_, kTestPicture, found, 10, 50, 60, 79, 0));
  found = kUntouched;
  EXPECT_TRUE(FindTemplateFuzzy(images_, game_, kTestPicture, found, 10, 50, 60, 79, 10, 0));
  EXPECT_EQ(found, (Point{22, 61}));

  // A missing picture finds nothing, not even in a capture of its absence.
  found = kUntouched;
  images_.WindowCapture = Bitmap();
  // The last id equals kTestPicture in its low 16 bits, so it would find the picture if ids were
  // narrowed. The fuzzy search allows 100 percent mismatches, which must not turn a missing
  // picture into a match.
  for (int id : {4242, -1, 65536 + kTestPicture}) {
    EXPECT_FALSE(FindTemplate(images_, game_, id, found, 0, 0, 99, 79, 0)) << id;
    EXPECT_FALSE(FindTemplateFuzzy(images_, game_, id, found, 0, 0, 99, 79, 100, 0)) << id;
  }
  EXPECT_EQ(found, kUntouched);
}

// Red covers columns 10..19 of row 5, of which 12..19 lie inside, giving 8. The pixel at (12, 6)
// is 20 off in red and 10 in the others, so it joins at tolerance 20 and makes 9.
TEST_F(WindowImages, CountColourInRegionCountsInsideTheRectangleOnly) {
  images_.WindowCapture = Filled(100, 80, kGrey);
  for (int x = 10; x < 20; ++x) images_.WindowCapture.SetPixel(x, 5, kRed);
  images_.WindowCapture.SetPixel(12, 6, Rgb(200, 10, 10));
  EXPECT_EQ(CountColourInRegion(images_, game_, kRed, 12, 0, 30, 9, 0), 8);
  EXPECT_EQ(CountColourInRegion(images_, game_, kRed, 12, 0, 30, 9, 20), 9);
  // This rectangle reaches past the last column, 99; the part beyond it adds nothing to the count.
  EXPECT_EQ(CountColourInRegion(images_, game_, kRed, 95, 0, 130, 9, 20), 0);
  EXPECT_EQ(CountColourInRegion(images_, game_, kRed, 30, 9, 12, 0, 20), 0);

  platform_.FillRect({5, 5, 8, 7}, kRed);
  // The stored capture has no red in this rectangle, so the 4 pixels at 5..6 by 5..6 can only come
  // from the live screen.
  EXPECT_EQ(CountColourInRegion(images_, kWholeScreen, kRed, 0, 0, 6, 6, 0), 4);
}

}  // namespace
}  // namespace tallowin
