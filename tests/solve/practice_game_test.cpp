#include <gtest/gtest.h>

#include <sstream>

#include "engine/search.h"
#include "tools/solve/play.h"
#include "tools/solve/practice_game.h"

namespace tallowin {
namespace {

// Seed 1: waste QC; front row KH JS 7D AH 8D 3H 9C 2D 6D KD; first stock card 5D.
Point Front(int col) {
  return Point{PracticeGame::kOrigin.x - 219 + 67 * col, PracticeGame::kOrigin.y + 161};
}
const Point kDraw = PracticeGame::CentreOf(PracticeGame::DrawRect());
const Point kWild = PracticeGame::CentreOf(PracticeGame::WildRect());

TEST(PracticeGame, ReadsTheFreshDealAsTheBoardReaderWould) {
  PracticeGame game(MakeDeal(1), 1);
  CardBoard board;
  ResetDeck(board);
  bool latch = true;
  StreakCount = 4;
  const std::string state = game.ReadTable(board, latch);
  EXPECT_EQ(state, "...........XXX...");  // draw button, wild card, deal marker
  EXPECT_FALSE(latch);
  EXPECT_EQ(StreakCount, 0);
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
  bool latch = true;
  EXPECT_EQ(game.ReadTable(board, latch), "...............X.");  // the eye marker
  EXPECT_EQ(game.Click(kDraw), PracticeGame::Outcome::kLost);
}

TEST(PracticeGame, RowOneTurnsFaceUpWhenBothFrontCardsAreGone) {
  PracticeGame game(MakeDeal(1), 1);
  game.Click(Front(0));  // KH
  game.Click(Front(3));  // AH
  CardBoard board;
  ResetDeck(board);
  bool latch = true;
  game.ReadTable(board, latch);
  EXPECT_EQ(CountTableauVisible(board), 8);
  game.Click(kWild);
  game.Click(Front(1));  // JS: uncovers 5S at (1, 0)
  game.ReadTable(board, latch);
  EXPECT_TRUE(IsSlotVisible(board, 1, 0));
  EXPECT_EQ(CountTableauVisible(board), 8);
}

TEST(PlayDeals, PlaysWholeDealsWithoutMisclicksAndRepeatsForTheSameSeed) {
  std::ostringstream first, second;
  const PlayOptions options{.deals = 20, .seed = 7, .wilds = 1};
  const PlayTotals totals = PlayDeals(options, first);
  PlayDeals(options, second);
  EXPECT_EQ(first.str(), second.str());
  EXPECT_EQ(totals.deals, 20);
  EXPECT_EQ(totals.misclicks, 0);
  EXPECT_EQ(totals.stuck, 0);
  EXPECT_GT(totals.won, 0);
  EXPECT_NE(first.str().find("deal 20 seed 26: "), std::string::npos);
  EXPECT_NE(first.str().find("played 20 deals with 1 wild card: won "), std::string::npos);
}

}  // namespace
}  // namespace tallowin
