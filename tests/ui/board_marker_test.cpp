#include "ui/board_marker.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

// The game table area of the practice table: 674 x 385, shown at 210 x 160.
constexpr Rect kArea{100, 200, 100 + 673, 200 + 384};
const GameAction kCard{Move::PlayCard(3)};
// The button that starts the next deal, and another (a Continue).
const GameAction kNextDeal = GameAction::Press(GameButton{{10, 10, 90, 30}, true});
const GameAction kOtherButton = GameAction::Press(GameButton{{10, 10, 90, 30}, false});

TEST(BoardMarkerTest, MarkerPointsOfMoves) {
  struct Case {
    const char* what;
    GameAction move;
    Point point;
    Point expected;
  };
  const Case cases[] = {
      {"card at the area's top-left", kCard, {100, 200}, {1, 2}},
      {"card at the area's bottom-right", kCard, {773, 584}, {210, 161}},
      {"card in the middle", kCard, {437, 392}, {106, 81}},
      {"a draw at its point", GameAction{Move::Draw()}, {437, 392}, {106, 81}},
      {"the button for the next deal", kNextDeal, {-1, -1}, {60, 60}},
      {"another button", kOtherButton, {-1, -1}, {60, 80}},
      {"another button, whatever the point", kOtherButton, {100, 200}, {60, 80}},
      {"nothing", GameAction{}, {100, 200}, {-1, -1}},
  };
  for (const Case& c : cases) {
    BoardMarker marker;
    marker.SetHint(c.move, c.point, kArea);
    EXPECT_EQ(marker.Points()[0], c.expected) << c.what;
    for (int i = 1; i < BoardMarker::kSlots; ++i) EXPECT_EQ(marker.Points()[i], BoardMarker::kNone);
  }
}

TEST(BoardMarkerTest, ShrunkTableSizeIsCappedAt210By160) {
  EXPECT_EQ(ShrunkTableSize(kArea), (Point{210, 160}));
  EXPECT_EQ(ShrunkTableSize(Rect{0, 0, 99, 49}), (Point{100, 50}));
}

// Which of successive paints draw the marker.
std::string Pattern(BoardMarker& marker, bool alwaysHint, int paints) {
  std::string drawn;
  for (int i = 0; i < paints; ++i) drawn += marker.Paint(alwaysHint).empty() ? '.' : 'M';
  return drawn;
}

// The display is 212 x 177; "Play Again" and the dialogs are wanted at (60, 60).
TEST(BoardMarkerTest, ElementPicturesAreMovedOrScaledToFitTheDisplay) {
  struct Case {
    const char* what;
    Point picture;
    Rect place;
  };
  const Case cases[] = {
      {"fits where it is wanted", {40, 20}, {60, 60, 100, 80}},
      {"just fits", {152, 117}, {60, 60, 212, 177}},
      {"too wide: moved left", {170, 40}, {42, 60, 212, 100}},
      {"too tall: moved up", {100, 150}, {60, 27, 160, 177}},
      {"wider than the display: scaled", {424, 60}, {0, 60, 212, 90}},
      {"larger both ways: scaled to the tighter side", {424, 708}, {60, 0, 166, 177}},
      {"no picture", {0, 0}, {60, 60, 60, 60}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitElement({60, 60}, c.picture, {212, 177}), c.place) << c.what;
}

TEST(BoardMarkerTest, AlwaysHintBlinksAndForgetsAnUnrenewedHintAfterTheCount) {
  BoardMarker marker;
  marker.SetHint(kNextDeal, {-1, -1}, kArea);
  // Drawn on every second paint; the paint that finds the count above 5
  // draws for the last time.
  EXPECT_EQ(Pattern(marker, true, 10), "M.M.M.M...");
}

TEST(BoardMarkerTest, WithoutAlwaysHintOnePaintShowsTheHint) {
  BoardMarker marker;
  marker.SetHint(kCard, {400, 300}, kArea);
  EXPECT_EQ(Pattern(marker, false, 3), "M..");
}

TEST(BoardMarkerTest, RenewingTheSameHintKeepsTheBlinkAMovedHintShowsAtOnce) {
  BoardMarker marker;
  marker.SetHint(kNextDeal, {-1, -1}, kArea);
  EXPECT_EQ(Pattern(marker, true, 1), "M");
  // The same hint again on the next monitoring step: the blink goes on, so
  // the marker alternates between drawn and hidden.
  std::string seen;
  for (int step = 0; step < 6; ++step) {
    marker.SetHint(kNextDeal, {-1, -1}, kArea);
    seen += Pattern(marker, true, 1);
  }
  EXPECT_EQ(seen, ".M.M.M");
  EXPECT_EQ(marker.PaintCount(), 1);

  // Now hidden; a hint at another place shows at once.
  ASSERT_TRUE(marker.BlinkPhase());
  marker.SetHint(kOtherButton, {-1, -1}, kArea);
  EXPECT_FALSE(marker.BlinkPhase());
  EXPECT_EQ(Pattern(marker, true, 1), "M");
}

TEST(BoardMarkerTest, AnEmptyListRemovesTheMarker) {
  BoardMarker marker;
  marker.SetHint(kNextDeal, {-1, -1}, kArea);
  marker.SetHint(GameAction{}, {-1, -1}, kArea);
  EXPECT_EQ(Pattern(marker, true, 4), "....");
  EXPECT_EQ(Pattern(marker, false, 2), "..");
}

}  // namespace
}  // namespace tallowin
