#include "vision/cards/corner.h"

#include <gtest/gtest.h>

#include "tests/cards/synthetic_cards.h"

namespace tallowin {
namespace {

using test::SyntheticCard;

TEST(CornerIndex, FindsRankAndPipAtEveryWidthAndMargin) {
  struct Case {
    int width, margin;
  };
  for (const Case c : {Case{40, 0}, Case{40, 3}, Case{60, 1}, Case{80, 2}, Case{110, 4}}) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " margin " << c.margin);
    const CornerIndex index = FindCornerIndex(SyntheticCard(c.width, 0, 3, Rgb(0, 0, 0), c.margin));
    ASSERT_TRUE(index.found);
    ASSERT_TRUE(index.suitFound);
    // The window starts at the card, past the margin.
    EXPECT_EQ(index.window.left, c.margin);
    EXPECT_EQ(index.window.top, c.margin);
    // An A of 5 x 7 cells: taller than wide, ink in the top middle cell.
    EXPECT_NEAR(index.rank.aspect, 7.0 / 5.0, 0.2);
    EXPECT_GT(index.rank.grid[kRankGridWidth / 2], 128);
    EXPECT_EQ(index.rank.grid[0], 0);
  }
}

TEST(CornerIndex, PipColourIsTheInkColour) {
  const CornerIndex index = FindCornerIndex(SyntheticCard(80, 0, 4, Rgb(220, 0, 0)));
  ASSERT_TRUE(index.suitFound);
  EXPECT_GT(RedOf(index.suit.colour), 200);
  EXPECT_LT(GreenOf(index.suit.colour), 30);
}

TEST(CornerIndex, NothingOnBadPictures) {
  Bitmap blank(80, 112);
  for (int y = 0; y < blank.Height(); ++y)
    for (int x = 0; x < blank.Width(); ++x) blank.SetPixel(x, y, Rgb(255, 255, 255));
  Bitmap noise(70, 100);
  unsigned seed = 12345;
  for (int y = 0; y < noise.Height(); ++y)
    for (int x = 0; x < noise.Width(); ++x) {
      seed = seed * 1103515245u + 12345u;
      noise.SetPixel(x, y, seed >> 8);
    }
  Bitmap tiny = SyntheticCard(16, 0, 3, Rgb(0, 0, 0), 0);
  for (const Bitmap* picture : {&blank, &noise, &tiny}) {
    const CornerIndex index = FindCornerIndex(*picture);
    EXPECT_FALSE(index.found && index.suitFound);
  }
  EXPECT_FALSE(FindCornerIndex(Bitmap()).found);
  Rect window;
  EXPECT_FALSE(CornerWindow(Bitmap(), window));
}

TEST(CornerIndex, PipMissingLeavesTheRankFound) {
  Bitmap card = SyntheticCard(80, 2, 3, Rgb(0, 0, 0));
  // Paint the pip over with paper.
  const CornerIndex with = FindCornerIndex(card);
  ASSERT_TRUE(with.suitFound);
  for (int y = 0; y < card.Height() * 2 / 5; ++y)
    for (int x = 0; x < card.Width() / 3; ++x)
      if (card.Pixel(x, y) == Rgb(0, 0, 0) && y > with.window.top + 2 + 8 * 2 + 2)
        card.SetPixel(x, y, Rgb(255, 255, 255));
  const CornerIndex without = FindCornerIndex(card);
  EXPECT_TRUE(without.found);
  EXPECT_FALSE(without.suitFound);
}

}  // namespace
}  // namespace tallowin
