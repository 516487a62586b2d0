#include "ui/board_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tableau.h"

namespace tallowin {
namespace {

// The marker of any hint lies whole inside the display: the peak tops at the
// top edge, the first and last cards of the front row at the sides.
TEST(BoardLayout, EveryPlaceAndMarkerLiesInsideTheDisplay) {
  for (const Point size : {Point{212, 177}, Point{220, 180}}) {
    const BoardLayout layout(size);
    std::vector<Rect> places{layout.Stock(), layout.Waste(), layout.Wild()};
    for (int slot = 0; slot < kTableauSlots; ++slot) places.push_back(layout.Slot(slot));
    for (const Rect& place : places) {
      EXPECT_GE(place.left, 0);
      EXPECT_GE(place.top, 0);
      EXPECT_LE(place.right, size.x);
      EXPECT_LE(place.bottom, layout.Note().top);
      const Point c = layout.MarkerCentre(place);
      EXPECT_GE(c.x - 12, 0);
      EXPECT_GE(c.y - 12, 0);
      EXPECT_LE(c.x + 11, size.x - 1);
      EXPECT_LE(c.y + 11, size.y - 1);
    }
    // Each card of a row behind lies between the two in front that cover it.
    const Rect peak = layout.Slot(TableauSlot(3, 0));
    EXPECT_GT(peak.left, layout.Slot(TableauSlot(2, 0)).left);
    EXPECT_LT(peak.left, layout.Slot(TableauSlot(2, 1)).left);
    EXPECT_LT(peak.top, layout.Slot(TableauSlot(2, 0)).top);
    EXPECT_EQ(layout.Slot(kTableauSlots), Rect{});
  }
}

TEST(BoardLayout, FacesAreLabelledByRankAndSuitAndUnreadOnesByAQuestionMark) {
  const struct {
    CardFace face;
    const char* rank;
    const char* suit;
  } cases[] = {
      {{13, 'D'}, "K", "\u2666"},
      {{1, 'S'}, "A", "\u2660"},
      {{10, 'H'}, "10", "\u2665"},
      {{11, 'C'}, "J", "\u2663"},
      {{kWildRank, kWildSuit}, "W", "\u2605"},
      {{0, 'D'}, "?", "?"},
      {{5, kUnknownSuit}, "?", "?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RankLabel(c.face), c.rank);
    EXPECT_EQ(SuitLabel(c.face), c.suit);
  }
}

}  // namespace
}  // namespace tallowin
