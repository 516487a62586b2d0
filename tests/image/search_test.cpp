/*
 * Checks that FindImage and FindImageFuzzy return the centre of the first match in reading order,
 * and that a failed search leaves the caller's point as it was. The tests paint a needle into a
 * haystack, sometimes damage the copy, and compare the returned flag and the point with values
 * worked out by hand. Spoil overwrites part of a copy that Paint has already placed, so it has to
 * run after it. The last test has no hand-made answers: it builds noisy haystacks and takes the
 * expected result from PlainSearch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/image/image_fixtures.h"
#include "vision/image.h"

namespace tallowin {
namespace {

using testing::Distinct;
using testing::Filled;
using testing::kGrey;
using testing::kUntouched;
using testing::Paint;

TEST(FindImage, TakesTheUpperMatchThenTheLeftOne) {
  struct Case {
    const char* name;
    std::vector<Point> copies;  // top-left corners of the needle's copies
    Point centre;
  };
  // The scan goes row by row, so the copy at {40, 8} beats the one at {3, 20} and gives {40 + 1, 8
  // + 1}. The copy at {47, 27} ends exactly at 50 x 30, the last position that fits; a loop bound
  // one too small would miss it.
  const Case cases[] = {
      {"two in one row: the left one", {{30, 10}, {5, 10}}, {6, 11}},
      {"two rows: the upper one, though further right", {{3, 20}, {40, 8}}, {41, 9}},
      {"at the haystack's bottom-right corner", {{47, 27}}, {48, 28}},
  };
  const Bitmap needle = Distinct(3, 3);
  for (const Case& c : cases) {
    Bitmap haystack = Filled(50, 30, kGrey);
    for (Point at : c.copies) Paint(haystack, at, needle);
    Point found = kUntouched;
    EXPECT_TRUE(FindImage(haystack, needle, found, 0)) << c.name;
    EXPECT_EQ(found, c.centre) << c.name;
  }
}

TEST(FindImage, GivesTheCentreWithIntegerHalves) {
  struct Case {
    int width, height;
    Point centre;
  };
  // The centre is the corner {10, 20} plus half the size, rounded down: 4 x 2 gives {10 + 2, 20 +
  // 1}, and 2 x 5 gives {10 + 1, 20 + 2}.
  const Case cases[] = {{3, 3, {11, 21}}, {4, 2, {12, 21}}, {1, 1, {10, 20}}, {2, 5, {11, 22}}};
  for (const Case& c : cases) {
    const Bitmap needle = Distinct(c.width, c.height);
    Bitmap haystack = Filled(40, 40, kGrey);
    Paint(haystack, {10, 20}, needle);
    Point found = kUntouched;
    EXPECT_TRUE(FindImage(haystack, needle, found, 0)) << c.width << "x" << c.height;
    EXPECT_EQ(found, c.centre) << c.width << "x" << c.height;
  }
}

TEST(FindImage, ComparesEachChannelWithinTheTolerance) {
  struct Case {
    int channel;  // 0 red, 1 green, 2 blue
    int difference;
    bool found;
  };
  // The tolerance is inclusive and works in both directions: a difference of 25 passes and 26
  // fails.
  const Case cases[] = {
      {0, 25, true}, {0, 26, false}, {0, -25, true}, {0, -26, false},
      {1, 25, true}, {1, 26, false}, {2, -25, true}, {2, -26, false},
  };
  const Bitmap needle = Distinct(3, 3);
  for (const Case& c : cases) {
    Bitmap haystack = Filled(20, 20, kGrey);
    Paint(haystack, {6, 4}, needle);
    // The needle is painted at {6, 4}, so its pixel (1, 1) is the haystack's pixel (7, 5) changed
    // below.
    const Colour original = needle.Pixel(1, 1);
    int channels[3] = {RedOf(original), GreenOf(original), BlueOf(original)};
    // Nothing clamps the sum, so this pixel of Distinct needs 26 of room both ways in red, upwards
    // in green and downwards in blue.
    channels[c.channel] += c.difference;
    haystack.SetPixel(7, 5, Rgb(channels[0], channels[1], channels[2]));

    Point found = kUntouched;
    EXPECT_EQ(FindImage(haystack, needle, found, 25), c.found)
        << "channel " << c.channel << " off by " << c.difference;
  }
}

TEST(FindImage, NotFoundLeavesThePointAlone) {
  const Bitmap needle = Distinct(4, 4);
  struct Case {
    const char* name;
    Bitmap haystack;
    Bitmap needle;
  };
  const Case cases[] = {
      {"needle absent", Filled(30, 30, kGrey), needle},
      {"needle one column wider than the haystack", Distinct(4, 4), Distinct(5, 4)},
      {"needle one row taller than the haystack", Distinct(4, 4), Distinct(4, 5)},
      {"empty needle", Filled(30, 30, kGrey), Bitmap()},
      {"empty haystack", Bitmap(), needle},
  };
  for (const Case& c : cases) {
    Point found = kUntouched;
    EXPECT_FALSE(FindImage(c.haystack, c.needle, found, 0)) << c.name;
    // The same point goes through both searches, so the check below catches a write by either. The
    // budget of half the pixels must not turn any of these cases into a match.
    EXPECT_FALSE(FindImageFuzzy(c.haystack, c.needle, found, 50, 0)) << c.name;
    EXPECT_EQ(found, kUntouched) << c.name;
  }
}

// Changes `count` pixels of the copy of `needle` at `at`, spread over all of
// its rows, so that each differs from the needle in every channel.
void Spoil(Bitmap& haystack, const Bitmap& needle, Point at, int count) {
  // Goes down the columns: with 30 rows, a count of 62 fills columns 0 and 1 and two pixels of
  // column 2. No pixel is visited twice, so the number of mismatches is exactly `count`, which
  // must not exceed the needle's area.
  for (int i = 0; i < count; ++i) {
    const int x = i / needle.Height();
    const int y = i % needle.Height();
    const Colour c = needle.Pixel(x, y);
    // 255 is odd, so 255 - v never equals v; the difference may be as small as 1, which is enough
    // only at tolerance 0.
    haystack.SetPixel(at.x + x, at.y + y, Rgb(255 - RedOf(c), 255 - GreenOf(c), 255 - BlueOf(c)));
  }
}

TEST(FindImageFuzzy, AllowsTheTruncatedSinglePrecisionShareOfPixels) {
  struct Case {
    int percent, width, height, mismatches;
    bool found;
  };
  // Whole-number arithmetic would give 21 * 300 / 100 = 63 and accept the case with 63 mismatches,
  // which has to be refused.
  const Case cases[] = {
      {10, 10, 10, 10, true},   // reaching the budget is still a match
      {10, 10, 10, 11, false},  //
      {21, 10, 30, 62, true},   // 0.21f * 300 is just under 63 in single precision
      {21, 10, 30, 63, false},  //
      {0, 10, 10, 0, true},     // no budget: an exact search
      {0, 10, 10, 1, false},    //
      {15, 23, 23, 79, true},   // 79.35 truncated
      {15, 23, 23, 80, false},  //
  };
  for (const Case& c : cases) {
    const Bitmap needle = Distinct(c.width, c.height);
    Bitmap haystack = Filled(60, 50, kGrey);
    Paint(haystack, {12, 9}, needle);
    Spoil(haystack, needle, {12, 9}, c.mismatches);
    Point found = kUntouched;
    EXPECT_EQ(FindImageFuzzy(haystack, needle, found, c.percent, 0), c.found)
        << c.percent << "% of " << c.width << "x" << c.height << " with " << c.mismatches;
    const Point centre{12 + c.width / 2, 9 + c.height / 2};
    EXPECT_EQ(found, c.found ? centre : kUntouched);
  }
}

TEST(FindImageFuzzy, TakesTheFirstCandidateWithinBudgetNotTheBest) {
  const Bitmap needle = Distinct(10, 10);
  Bitmap haystack = Filled(60, 60, kGrey);
  Paint(haystack, {5, 40}, needle);  // perfect, lower
  Paint(haystack, {30, 10}, needle);
  Spoil(haystack, needle, {30, 10}, 7);  // imperfect, upper
  Point found;
  // The budget is 10 of 100 pixels, so the upper copy with 7 mismatches already matches and the
  // perfect one below is not reached.
  ASSERT_TRUE(FindImageFuzzy(haystack, needle, found, 10, 0));
  EXPECT_EQ(found, (Point{35, 15}));
}

TEST(FindImageFuzzy, CountsOnlyPixelsOutsideTheTolerance) {
  const Bitmap needle = Distinct(10, 10);
  Bitmap haystack = Filled(30, 30, kGrey);
  Paint(haystack, {4, 4}, needle);
  // 20 pixels off by 35 in red: within tolerance 35, outside 34.
  for (int i = 0; i < 20; ++i) {
    const Colour c = needle.Pixel(i % 10, i / 10);
    // Moves away from the nearer end of the range, so red stays within 0 to 255 without clamping.
    const int red = RedOf(c) > 127 ? RedOf(c) - 35 : RedOf(c) + 35;
    haystack.SetPixel(4 + i % 10, 4 + i / 10, Rgb(red, GreenOf(c), BlueOf(c)));
  }
  Point found;
  { EXPECT_TRUE(FindImageFuzzy(haystack, needle, found, 0, 35)); }
  {
    // The 20 pixels all count at tolerance 34: a budget of 19 is one short, and 20 is just enough.
    EXPECT_FALSE(FindImageFuzzy(haystack, needle, found, 19, 34));
    EXPECT_TRUE(FindImageFuzzy(haystack, needle, found, 20, 34));
  }
}

// The search compares many bytes at once; this plain per-pixel search is what
// it must agree with, on haystacks full of near copies of the needle.
bool PlainSearch(const Bitmap& haystack, const Bitmap& needle, int tolerance, int budget,
                 Point& found) {
  const int w = needle.Width(), h = needle.Height();
  // A needle larger than the haystack never enters the loops, so the result is false and `found`
  // stays unwritten.
  for (int y = 0; y + h <= haystack.Height(); ++y) {
    for (int x = 0; x + w <= haystack.Width(); ++x) {
      int misses = 0;
      for (int ny = 0; ny < h; ++ny) {
        for (int nx = 0; nx < w; ++nx) {
          const Colour a = haystack.Pixel(x + nx, y + ny), b = needle.Pixel(nx, ny);
          // The whole condition adds 0 or 1, so a pixel with three bad channels is still one miss.
          misses += std::abs(RedOf(a) - RedOf(b)) > tolerance ||
                    std::abs(GreenOf(a) - GreenOf(b)) > tolerance ||
                    std::abs(BlueOf(a) - BlueOf(b)) > tolerance;
        }
      }
      if (misses <= budget) {
        found = {x + w / 2, y + h / 2};
        return true;
      }
    }
  }
  return false;
}

TEST(FindImageFuzzy, AgreesWithAPlainSearchForEveryNeedleWidth) {
  // The fixed seed lets a failure be repeated with the same build.
  std::mt19937 random(7);
  auto next = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const Colour palette[] = {Rgb(16, 84, 92), Rgb(189, 183, 107), Rgb(250, 250, 250), Rgb(0, 0, 0),
                            Rgb(255, 255, 255)};
  for (int width = 1; width <= 40; ++width) {
    // Blocks of palette colours with noise, so that many candidates come
    // close to matching.
    Bitmap haystack(width + 9, 14);
    for (int y = 0; y < haystack.Height(); ++y) {
      for (int x = 0; x < haystack.Width(); ++x) {
        const Colour c = palette[(x / 3 + y / 4 + width) % 5];
        // Shifts a channel by -15 to 15. Two noisy pixels of one palette colour thus differ by at
        // most 30, within tolerance 35 but not always within 14.
        auto jitter = [&](int v) { return std::clamp(v + next(31) - 15, 0, 255); };
        haystack.SetPixel(x, y, Rgb(jitter(RedOf(c)), jitter(GreenOf(c)), jitter(BlueOf(c))));
      }
    }
    const int height = 1 + next(6);
    Bitmap needle(width, height);
    // The haystack is 9 columns wider than the needle, so 0 to 9 are all the columns where it
    // fits; the rows run from 0 to 14 - height.
    const Point from{next(10), next(14 - height + 1)};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) needle.SetPixel(x, y, haystack.Pixel(from.x + x, from.y + y));
    }
    // Overwrites up to three needle pixels, so even the place it was cut from may fail an exact
    // search.
    for (int i = next(4); i > 0; --i) needle.SetPixel(next(width), next(height), palette[next(5)]);

    for (int tolerance : {0, 14, 35, 255}) {
      for (int percent : {0, 10, 34}) {
        // This must equal the search's own truncated single-precision share. Take care when adding
        // percentages: 21 percent of 300 pixels gives 63 here but 62 there.
        const int budget = percent * width * height / 100;
        Point expected = kUntouched, found = kUntouched;
        const bool plain = PlainSearch(haystack, needle, tolerance, budget, expected);
        EXPECT_EQ(FindImageFuzzy(haystack, needle, found, percent, tolerance), plain)
            << width << "x" << height << " tolerance " << tolerance << " percent " << percent;
        EXPECT_EQ(found, expected)
            << width << "x" << height << " tolerance " << tolerance << " percent " << percent;
      }
    }
  }
}

}  // namespace
}  // namespace tallowin
