/*
 * Checks which pixel FindColour reports, and what it leaves in the output point when it finds
 * none. Bitmaps are white with a few ink pixels, so each expected point can be read off the list
 * of matches. The output point starts at kUntouched, which tells a search that wrote (-1, -1) from
 * one that returned without writing. Callers therefore have to rely on the returned flag, not on
 * one particular point.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/image/image_fixtures.h"
#include "vision/image.h"

namespace tallowin {
namespace {

using testing::Filled;
using testing::kUntouched;
using testing::WithPixels;

constexpr Colour kInk = Rgb(180, 0, 0);
constexpr Colour kPaper = Rgb(255, 255, 255);

// Mode 0 goes by column and mode 1 by row; order 0 takes the lowest such line and order 1 the
// highest. In spread, mode 0 with order 1 picks column 8, where (8, 1) wins over (8, 6) as the
// upper one. Mode 1 with order 0 picks row 1, where (6, 1) wins over (8, 1) as the left one.
TEST(FindColour, EachScanKeepsItsPixel) {
  struct Case {
    std::vector<Point> matches;
    int mode, order;
    Point expected;
  };
  const std::vector<Point> pair{{5, 9}, {5, 2}};
  const std::vector<Point> spread{{2, 7}, {8, 6}, {3, 9}, {8, 1}, {6, 1}};
  const Case cases[] = {
      {pair, 0, 0, {5, 2}},   {pair, 0, 1, {5, 2}},   {pair, 1, 0, {5, 2}},
      {pair, 1, 1, {5, 9}},   {spread, 0, 0, {2, 7}}, {spread, 0, 1, {8, 1}},
      {spread, 1, 0, {6, 1}}, {spread, 1, 1, {3, 9}},
  };
  for (const Case& c : cases) {
    Bitmap bitmap = Filled(12, 12, kPaper);
    for (Point p : c.matches) bitmap.SetPixel(p.x, p.y, kInk);
    Point found = kUntouched;
    EXPECT_TRUE(FindColour(bitmap, kInk, found, 0, 0, 11, 11, c.mode, c.order, true, 0))
        << "mode " << c.mode << " order " << c.order;
    EXPECT_EQ(found, c.expected) << "mode " << c.mode << " order " << c.order;
  }
}

// Without the flag the rectangle covers only 2..5 in both directions, so ink at 6 is missed
// whatever the scan. That miss overwrites the point with (-1, -1).
TEST(FindColour, InclusiveFlagDecidesOnTheLastColumnAndRow) {
  // The search rectangle is (2, 2, 6, 6); ink lies only on its last column
  // or its last row.
  for (Point ink : {Point{6, 4}, Point{4, 6}, Point{6, 6}}) {
    const Bitmap bitmap = WithPixels(10, 10, kPaper, kInk, {ink});
    for (int mode : {0, 1}) {
      for (int order : {0, 1}) {
        Point found = kUntouched;
        EXPECT_FALSE(FindColour(bitmap, kInk, found, 2, 2, 6, 6, mode, order, false, 0));
        EXPECT_EQ(found, (Point{-1, -1}));
        EXPECT_TRUE(FindColour(bitmap, kInk, found, 2, 2, 6, 6, mode, order, true, 0));
        EXPECT_EQ(found, ink);
      }
    }
  }
}

// The ink is 30 off in green alone, while the paper is 255 off there and stays unmatched. With the
// flag false, an end of 8 still covers the whole 8 x 8 bitmap.
TEST(FindColour, UsesTheTolerance) {
  const Bitmap bitmap = WithPixels(8, 8, kPaper, Rgb(180, 30, 0), {{3, 3}});
  Point found;
  EXPECT_FALSE(FindColour(bitmap, kInk, found, 0, 0, 8, 8, 1, 0, false, 0));
  EXPECT_TRUE(FindColour(bitmap, kInk, found, 0, 0, 8, 8, 1, 0, false, 30));
  EXPECT_EQ(found, (Point{3, 3}));
}

// Failures come in two kinds. A start beyond the bitmap leaves the point alone, while an inverted
// rectangle or an unknown mode or order sets it to (-1, -1). A rectangle that overlaps the bitmap
// is cut to it: 5..500 becomes 5..9 by 5..7, which holds only the ink at (9, 7).
TEST(FindColour, OddRectanglesAndScans) {
  const Bitmap bitmap = WithPixels(10, 8, kPaper, kInk, {{0, 0}, {9, 7}});
  struct Case {
    const char* name;
    int x1, y1, x2, y2, mode, order;
    bool result;
    Point found;
  };
  const Case cases[] = {
      {"starts at the right edge", 10, 0, 20, 20, 1, 0, false, kUntouched},
      {"starts below the bottom edge", 0, 30, 9, 40, 1, 0, false, kUntouched},
      {"ends beyond the bitmap: clamped", 5, 5, 500, 500, 1, 0, true, {9, 7}},
      {"negative start: from 0", -5, -5, 3, 3, 0, 0, true, {0, 0}},
      {"inverted", 6, 6, 2, 2, 1, 0, false, {-1, -1}},
      {"extreme coordinates", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 1, true, {9, 7}},
      {"unknown mode", 0, 0, 9, 7, 2, 0, false, {-1, -1}},
      {"unknown order", 0, 0, 9, 7, 0, -1, false, {-1, -1}},
  };
  for (const Case& c : cases) {
    Point found = kUntouched;
    EXPECT_EQ(FindColour(bitmap, kInk, found, c.x1, c.y1, c.x2, c.y2, c.mode, c.order, true, 0),
              c.result)
        << c.name;
    EXPECT_EQ(found, c.found) << c.name;
  }
  // An empty bitmap behaves like a start beyond the edge: the point stays as it was.
  Point found = kUntouched;
  EXPECT_FALSE(FindColour(Bitmap(), kInk, found, 0, 0, 5, 5, 0, 0, true, 0));
  EXPECT_EQ(found, kUntouched);
}

}  // namespace
}  // namespace tallowin
