#include <gtest/gtest.h>

#include "tests/cards/synthetic_cards.h"
#include "vision/cards/body_pips.h"

namespace tallowin {
namespace {

using test::SyntheticCard;
using test::SyntheticGlyph;

constexpr Colour kRed = Rgb(210, 0, 0);

// Draws glyph `which` with cells `cell` pixels wide, its top-left corner at
// (left, top) in parts of the card's width and height.
void DrawGlyph(Bitmap& card, int which, int cell, double left, double top) {
  const int x0 = static_cast<int>(left * card.Width()), y0 = static_cast<int>(top * card.Height());
  const std::vector<std::string>& glyph = SyntheticGlyph(which);
  for (int gy = 0; gy < 7; ++gy)
    for (int gx = 0; gx < 5; ++gx)
      if (glyph[static_cast<std::size_t>(gy)][static_cast<std::size_t>(gx)] == '#')
        for (int dy = 0; dy < cell; ++dy)
          for (int dx = 0; dx < cell; ++dx)
            card.SetPixel(x0 + gx * cell + dx, y0 + gy * cell + dy, kRed);
}

// A red card of rank `pips` (glyph 1 in its index) with that many heart-like
// pips in its body, in two columns.
Bitmap CardWithPips(int width, int pips, int cell) {
  Bitmap card = SyntheticCard(width, 1, 4, kRed);
  for (int i = 0; i < pips; ++i)
    DrawGlyph(card, 4, cell, i % 2 == 0 ? 0.3 : 0.55, 0.15 + 0.14 * (i / 2));
  return card;
}

TEST(BodyPips, TheBodysPipsAreCountedOutsideTheIndex) {
  struct Case {
    const char* what;
    Bitmap card;
    int count;
  };
  Bitmap picture = CardWithPips(80, 0, 2);
  for (int y = picture.Height() / 4; y < picture.Height() * 3 / 4; ++y)
    for (int x = picture.Width() / 4; x < picture.Width() * 3 / 4; ++x)
      picture.SetPixel(x, y, Rgb(20, 20, 160));
  Bitmap unlike = CardWithPips(80, 3, 2);
  DrawGlyph(unlike, 4, 4, 0.3, 0.6);  // a pip twice as large
  const Case cases[] = {
      {"two pips", CardWithPips(80, 2, 2), 2},
      {"five pips", CardWithPips(80, 5, 2), 5},
      {"ten pips", CardWithPips(80, 10, 2), 10},
      {"ten pips on a small card", CardWithPips(40, 10, 1), 10},
      {"one pip", CardWithPips(80, 1, 2), 0},
      {"a picture", picture, 0},
      {"pips of two sizes", unlike, 0},
      {"no card", Bitmap(), 0},
  };
  for (const Case& c : cases) {
    const BodyPips pips = CountBodyPips(c.card);
    EXPECT_EQ(pips.count, c.count) << c.what;
    if (pips.count > 0) {
      EXPECT_EQ(pips.colour, kRed) << c.what;
    }
  }
}

}  // namespace
}  // namespace tallowin
