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

// A rank glyph drawn touching the pip below it, or a pip of the card's body
// beside it, as small renderings of some decks do: the parts are split
// where they join, and the rank and the pip are found as on a clean card.
TEST(CornerIndex, GlyphJoinedToAPipIsSplitWhereTheyJoin) {
  const int width = 80, margin = 2, cell = 2;
  const int left = margin + width / 12, top = margin + width * 7 / 5 / 20;
  const CornerIndex clean = FindCornerIndex(SyntheticCard(width, 0, 3, Rgb(0, 0, 0), margin));
  ASSERT_TRUE(clean.suitFound);

  // A one-pixel stroke from the A's left foot down to the pip's widest row.
  Bitmap below = SyntheticCard(width, 0, 3, Rgb(0, 0, 0), margin);
  for (int y = top + 7 * cell; y < top + 8 * cell + 1 + 2 * cell; ++y)
    below.SetPixel(left, y, Rgb(0, 0, 0));
  // A big pip of the body touching the A's right side.
  Bitmap beside = SyntheticCard(width, 0, 3, Rgb(0, 0, 0), margin);
  for (int y = top + 2 * cell; y < top + 9 * cell; ++y)
    for (int x = left + 5 * cell; x < left + 5 * cell + 12; ++x)
      beside.SetPixel(
          x, y,
          (x - left - 5 * cell < 2 && y != top + 3 * cell) ? Rgb(255, 255, 255) : Rgb(0, 0, 0));
  for (const Bitmap* card : {&below, &beside}) {
    const CornerIndex index = FindCornerIndex(*card);
    ASSERT_TRUE(index.found);
    ASSERT_TRUE(index.suitFound);
    EXPECT_LE(index.rankBox.bottom, index.suitBox.top);
    EXPECT_NEAR(index.rankBox.Height(), clean.rankBox.Height(), cell + 1);
    EXPECT_NEAR(index.rankBox.Width(), clean.rankBox.Width(), 2);
    EXPECT_NEAR(index.suitBox.Height(), clean.suitBox.Height(), cell + 1);
  }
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
