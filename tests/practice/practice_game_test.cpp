#include <gtest/gtest.h>

#include "practice/practice_game.h"

namespace tallowin {
namespace {

// Seed 1: waste QC; front row KH JS 7D AH 8D 3H 9C 2D 6D KD; first stock card 5D.
Point Front(int col) {
  return Point{PracticeGame::kOrigin.x - 219 + 67 * col, PracticeGame::kOrigin.y + 161};
}
const Point kDraw = CentreOf(PracticeGame::DrawRect());
const Point kWild = CentreOf(PracticeGame::WildRect());

TEST(PracticeGame, ReadsTheFreshDealAsTheBoardReaderWould) {
  PracticeGame game(MakeDeal(1), 1);
  CardBoard board;
  ResetDeck(board);
  DealLatch latch;
  const Reading reading = game.ReadTable(board, latch);
  EXPECT_EQ(StateText(reading.elements), "...........XXX...");  // draw, wild card, deal marker
  EXPECT_FALSE(latch.Armed());
  EXPECT_TRUE(reading.newDeal);
  EXPECT_EQ(reading.board, board);
  EXPECT_EQ(CountTableauVisible(board), 10);  // the front row only
  const Card pivot = FindPivot(board);
  EXPECT_EQ(pivot.rank, 12);
  EXPECT_EQ(pivot.suit, 'C');
  EXPECT_EQ(CountSeen(board), 11);
}

TEST(PracticeGame, ClicksFollowTheRules) {
  PracticeGame game(MakeDeal(1), 1);
  EXPECT_EQ(game.Click(Front(2)), PracticeGame::Outcome::kMisclick);  // 7D onto QC
  EXPECT_EQ(game.Click(Front(0)), PracticeGame::Outcome::kPlayed);    // KH onto QC
  EXPECT_EQ(game.Click(Front(3)), PracticeGame::Outcome::kPlayed);    // AH onto KH
  EXPECT_EQ(game.Click(Front(3)), PracticeGame::Outcome::kMisclick);  // slot now empty
  EXPECT_EQ(game.Click(Point{1, 1}), PracticeGame::Outcome::kMisclick);
  EXPECT_EQ(game.Click(kWild), PracticeGame::Outcome::kPlayedWild);
  EXPECT_EQ(game.Click(kWild), PracticeGame::Outcome::kMisclick);   // no wild left
  EXPECT_EQ(game.Click(Front(2)), PracticeGame::Outcome::kPlayed);  // anything after the wild
  EXPECT_EQ(game.CardsLeft(), 25);
  for (int i = 0; i < 23; ++i) EXPECT_EQ(game.Click(kDraw), PracticeGame::Outcome::kDrew);
  CardBoard board;
  ResetDeck(board);
  DealLatch latch;
  EXPECT_EQ(StateText(game.ReadTable(board, latch).elements), "...............X.");  // the eye
  EXPECT_EQ(game.Click(kDraw), PracticeGame::Outcome::kLost);
}

TEST(PracticeGame, RowOneTurnsFaceUpWhenBothFrontCardsAreGone) {
  PracticeGame game(MakeDeal(1), 1);
  game.Click(Front(0));  // KH
  game.Click(Front(3));  // AH
  CardBoard board;
  ResetDeck(board);
  DealLatch latch;
  game.ReadTable(board, latch);
  EXPECT_EQ(CountTableauVisible(board), 8);
  game.Click(kWild);
  game.Click(Front(1));  // JS: uncovers 5S at (1, 0)
  EXPECT_FALSE(game.ReadTable(board, latch).newDeal);
  EXPECT_TRUE(IsSlotVisible(board, 1, 0));
  EXPECT_EQ(CountTableauVisible(board), 8);
}

}  // namespace
}  // namespace tallowin
