#include "games/reading.h"

#include <gtest/gtest.h>

#include "engine/tableau.h"

namespace tallowin {
namespace {

// A board as the reader records it: `shown` face up at their slots, each
// with a click point of its own, and a waste top.
struct RecordedBoard {
  CardBoard board;
  CardPoints points;
};
RecordedBoard Recorded(std::initializer_list<std::tuple<int, char, int, int>> shown, int wasteRank,
                       char wasteSuit) {
  RecordedBoard recorded;
  CardBoard& board = recorded.board;
  ResetDeck(board);
  for (auto [rank, suit, row, col] : shown) {
    SetCardPlace(board, rank, suit, row, col);
    recorded.points.Set({rank, suit}, {100 + 10 * col, 400 - 50 * row});
  }
  if (wasteRank != 0) {
    SetCardPlace(board, wasteRank, wasteSuit, -1, -1);
    SetPivot(board, wasteRank, wasteSuit);
    recorded.points.Set({wasteRank, wasteSuit}, {383, 435});
  }
  return recorded;
}

const SlotContent& At(const Position& position, int row, int col) {
  return position.tableau[static_cast<std::size_t>(TableauSlot(row, col))];
}

// The position of a table reading: faces at their slots, the slots they
// cover face down, the rest empty; the waste top; the stock and the wild
// card by their markers.
TEST(TablePosition, FacesTheSlotsTheyCoverTheWasteAndTheMarkers) {
  // A front row with one card played (0, 4) and the row-1 card at (1, 3)
  // uncovered by it... and by (0, 3), which is also gone.
  const CardBoard board = Recorded({{2, 'S', 0, 0},
                                    {3, 'S', 0, 1},
                                    {4, 'S', 0, 2},
                                    {5, 'S', 0, 5},
                                    {6, 'S', 0, 6},
                                    {7, 'S', 0, 7},
                                    {8, 'S', 0, 8},
                                    {9, 'S', 0, 9},
                                    {9, 'H', 1, 3}},
                                   12, 'D')
                              .board;
  const Position position =
      TablePosition(board, ScreenElements{.drawButton = true, .wildCardAvailable = true}, true);
  EXPECT_EQ(At(position, 0, 0), (SlotContent{SlotState::kFaceUp, {2, 'S'}}));
  EXPECT_EQ(At(position, 1, 3), (SlotContent{SlotState::kFaceUp, {9, 'H'}}));
  EXPECT_EQ(At(position, 0, 3).state, SlotState::kEmpty);
  EXPECT_EQ(At(position, 0, 4).state, SlotState::kEmpty);
  EXPECT_EQ(At(position, 1, 0).state, SlotState::kFaceDown);
  EXPECT_EQ(At(position, 1, 4).state, SlotState::kFaceDown);  // (0, 5) still covers it
  EXPECT_EQ(At(position, 3, 3).state, SlotState::kFaceDown);  // behind face-down cards
  ASSERT_TRUE(position.waste.has_value());
  EXPECT_EQ(*position.waste, (CardFace{12, 'D'}));
  EXPECT_EQ(position.stock, StockState::kDraws);
  EXPECT_TRUE(position.wildInHand);
  EXPECT_TRUE(position.newDeal);
}

TEST(TablePosition, TheStockByTheDrawButtonAndTheEyeMarker) {
  const CardBoard board = Recorded({{2, 'S', 0, 0}}, 0, kUnknownSuit).board;
  const struct {
    ScreenElements elements;
    StockState stock;
  } cases[] = {
      {ScreenElements{.drawButton = true}, StockState::kDraws},
      {ScreenElements{.drawButton = true, .eyeMarker = true}, StockState::kDraws},
      {ScreenElements{.eyeMarker = true}, StockState::kSpent},
      {ScreenElements{}, StockState::kUnknown},
  };
  for (const auto& c : cases) {
    const Position position = TablePosition(board, c.elements, false);
    EXPECT_EQ(position.stock, c.stock) << StateText(c.elements);
    EXPECT_FALSE(position.waste.has_value());  // the waste top was not read
  }
}

// A move becomes a point on the reading it is clicked on: the card showing
// at its slot, the draw button, or the eye marker that ends the deal once
// the stock is spent.
TEST(TableMovePoint, TheCardAtItsSlotOrTheTablesOwnButtons) {
  Reading reading;
  reading.screen = ScreenKind::kGameTable;
  const RecordedBoard recorded = Recorded({{2, 'S', 0, 0}, {7, 'H', 1, 4}}, 3, 'D');
  reading.board = recorded.board;
  reading.cardPoints = recorded.points;
  reading.points = {.DrawPoint = {29, 319}, .EyePoint = {20, 315}, .WildPoint = {188, 317}};
  reading.position = TablePosition(reading.board, ScreenElements{.drawButton = true}, false);
  const struct {
    const char* what;
    Move move;
    Point expected;
  } cases[] = {
      {"a card", Move::PlayCard(TableauSlot(1, 4)), {140, 350}},
      {"a slot showing no card", Move::PlayCard(TableauSlot(0, 1)), kNoPoint},
      {"the waste's own card is no slot's", Move::PlayCard(-1), kNoPoint},
      {"a draw", Move::Draw(), {29, 319}},
      {"the wild card", Move::Wild(), {188, 317}},
      {"nothing", Move{}, kNoPoint},
  };
  for (const auto& c : cases) EXPECT_EQ(TableMovePoint(c.move, reading), c.expected) << c.what;

  reading.position = TablePosition(reading.board, ScreenElements{.eyeMarker = true}, false);
  EXPECT_EQ(TableMovePoint(Move::Draw(), reading), (Point{20, 315}));
}

// Buttons and dialogs are pressed before anything else, the first in element
// order, where it shows; the table's own markers are no buttons to press.
TEST(TableButton, TheFirstDialogShowingAndNoMarker) {
  std::array<Rect, kScreenElementCount> rects{};
  for (int i = 0; i < kScreenElementCount; ++i)
    rects[static_cast<std::size_t>(i)] = {i, i, i + 5, i + 5};
  const struct {
    const char* what;
    ScreenElements elements;
    std::optional<GameButton> button;
  } cases[] = {
      {"Play Again starts the next deal", ScreenElements{.playAgainButton = true},
       GameButton{rects[kPlayAgainButton], true}},
      {"both continue buttons: the first",
       ScreenElements{.continueButton = true, .continueGameButton = true},
       GameButton{rects[kContinueButton], false}},
      {"the table's markers",
       ScreenElements{
           .drawButton = true, .wildCardAvailable = true, .dealMarker = true, .eyeMarker = true},
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TableButton(c.elements, rects), c.button) << c.what;
}

}  // namespace
}  // namespace tallowin
