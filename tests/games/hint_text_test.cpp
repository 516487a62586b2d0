// What a hint asks of the player, in words, on the reading it came from.
#include <gtest/gtest.h>

#include "games/hint_text.h"

namespace tallowin {
namespace {

// A table reading: the king of diamonds face up at slot 3 (front row,
// fourth), an unread face at slot 26 (the middle peak top), the stock as
// given.
Reading TableReading(StockState stock) {
  Reading reading;
  reading.screen = ScreenKind::kGameTable;
  reading.position.tableau[3] = {SlotState::kFaceUp, {13, 'D'}};
  reading.position.tableau[12] = {SlotState::kFaceUp, {10, 'H'}};
  reading.position.tableau[14] = {SlotState::kFaceUp, {1, 'S'}};
  reading.position.tableau[26] = {SlotState::kFaceUp, {0, kUnknownSuit}};
  reading.position.tableau[20] = {SlotState::kFaceUp, {7, kUnknownSuit}};
  reading.position.stock = stock;
  return reading;
}

TEST(HintTextTest, NamesTheCardTheDrawTheWildCardAndTheButton) {
  struct Case {
    GameAction action;
    StockState stock;
    const char* text;
  };
  const Case cases[] = {
      {GameAction{Move::PlayCard(3)}, StockState::kDraws, "play the king of diamonds (KD)"},
      {GameAction{Move::PlayCard(12)}, StockState::kDraws, "play the 10 of hearts (TH)"},
      {GameAction{Move::PlayCard(14)}, StockState::kSpent, "play the ace of spades (AS)"},
      // A face not read whole: the card by its place, counted among its
      // row's own cards.
      {GameAction{Move::PlayCard(26)}, StockState::kDraws,
       "play the unread card at place 2 from the left in row 4 from the front"},
      {GameAction{Move::PlayCard(20)}, StockState::kDraws,
       "play the unread card at place 2 from the left in row 3 from the front"},
      {GameAction{Move::PlayCard(5)}, StockState::kDraws,
       "play the unread card at place 6 from the left in the front row"},
      {GameAction{Move::Draw()}, StockState::kDraws, "draw a card from the stock"},
      {GameAction{Move::Draw()}, StockState::kUnknown, "draw a card from the stock"},
      {GameAction{Move::Draw()}, StockState::kSpent, "end the deal: the stock is spent"},
      {GameAction{Move::Wild()}, StockState::kDraws, "play the wild card"},
      {GameAction::Press(GameButton{{10, 10, 90, 30}, true}), StockState::kUnknown,
       "press the game's button for the next deal"},
      {GameAction::Press(GameButton{{10, 10, 90, 30}, false}), StockState::kUnknown,
       "press the game's button"},
      {GameAction{}, StockState::kDraws, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ActionText(c.action, TableReading(c.stock)), c.text);
  }
}

TEST(HintTextTest, NamesEveryFaceOfTheDeck) {
  EXPECT_EQ(CardFaceText({kWildRank, kWildSuit}), "the wild card");
  EXPECT_EQ(CardFaceText({11, 'C'}), "the jack of clubs (JC)");
  EXPECT_EQ(CardFaceText({12, 'S'}), "the queen of spades (QS)");
  EXPECT_EQ(CardFaceText({2, 'H'}), "the 2 of hearts (2H)");
  for (const CardFace unread : {CardFace{0, 'H'}, CardFace{5, kUnknownSuit}, CardFace{14, 'S'}})
    EXPECT_EQ(CardFaceText(unread), "an unread card");
}

}  // namespace
}  // namespace tallowin
