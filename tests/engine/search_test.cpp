#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>

#include "board_fixture.h"
#include "engine/move.h"
#include "engine/search.h"
#include "engine/tableau.h"
#include "reference/reference_search.h"

namespace tallowin {
namespace {

using testing::BoardBuilder;
using testing::PlayOf;
using testing::StateOf;

const Move kDraw = Move::Draw();
const Move kEndDeal = Move::Draw();  // a draw on a spent stock ends the deal
const Move kWild = Move::Wild();
const Move kNothing{};

// Runs Search on a board and what shows beside it, with fresh search memory.
class SearchTest : public ::testing::Test {
 protected:
  // Forgets the last waste top, as a new search context would.
  void ForgetLastPivot() { search.lastPivot = Card{}; }

  // 'd' the stock draws, 'e' the stock is spent, neither: not known; 'w' a
  // wild card in hand.
  SearchOutcome Run(const CardBoard& board, const std::string& shown) {
    const bool wild = shown.find('w') != std::string::npos;
    const StockState stock = shown.find('d') != std::string::npos   ? StockState::kDraws
                             : shown.find('e') != std::string::npos ? StockState::kSpent
                                                                    : StockState::kUnknown;
    search.state = StateOf(board, stock, wild);
    return RunSearch(search);
  }
  Move Decide(const CardBoard& board, const std::string& shown) { return Run(board, shown).move; }

  SearchContext search;
  std::atomic<int>& StreakCount = search.StreakCount;
};

// Playing the card at (row, col).
Move At(int row, int col) {
  return Move::PlayCard(TableauSlot(row, col));
}

Move ExploreResultByCopy(const CardBoard& board) {
  int card = -1;
  int length = 0;
  ExploreByCopy(board, FindPivot(board), card, length, true);
  return CardMove(board, card);
}

TEST_F(SearchTest, KingOnTheWasteTakesAcesAndQueensButNotKings) {
  struct Case {
    int rank;
    char suit;
    int expectedPlays;
  };
  for (const Case& c : {Case{1, 'C', 1}, Case{12, 'D', 1}, Case{13, 'H', 0}, Case{5, 'C', 0}}) {
    BoardBuilder b;
    b.Show(c.rank, c.suit, 0, 4).Waste(13, 'S');
    int card = -1;
    int length = 0;
    EXPECT_EQ(ExploreCards(b, FindPivot(b), card, length, true), c.expectedPlays) << c.rank;
  }
}

// Each play of the pair table with and without wrap, by both searches: only
// king and ace change.
TEST_F(SearchTest, WithoutWrapKingAndAceDoNotPlayOntoEachOther) {
  const struct {
    const char* name;
    int card;
    int waste;
    int playsWithWrap;
    int playsWithoutWrap;
  } cases[] = {
      {"K on A", 13, 1, 1, 0},
      {"A on K", 1, 13, 1, 0},
      {"Q on K", 12, 13, 1, 1},
      {"2 on A", 2, 1, 1, 1},
      {"K on wild", 13, kWildRank, 1, 1},
  };
  for (const auto& c : cases) {
    BoardBuilder b;
    b.Show(c.card, 'C', 0, 4).Waste(c.waste, c.waste == kWildRank ? kWildSuit : 'S');
    for (const bool wrap : {true, false}) {
      const int expected = wrap ? c.playsWithWrap : c.playsWithoutWrap;
      int card = -1;
      int length = 0;
      EXPECT_EQ(ExploreCards(b, FindPivot(b), card, length, wrap), expected)
          << c.name << (wrap ? " with wrap" : " without wrap");
      EXPECT_EQ(ExploreByCopy(b, FindPivot(b), card, length, wrap), expected)
          << c.name << (wrap ? " with wrap" : " without wrap");
    }
  }
}

// Onto a 2: with wrap the ace leads the longest run (A, K, Q); without it the
// ace is a run of one and 3, 4 wins. The followers count the same way: an
// unplaced king follows an ace only with wrap.
TEST_F(SearchTest, TheBestPlayChangesWithoutWrap) {
  BoardBuilder b;
  b.Show(1, 'C', 0, 0)
      .Show(4, 'D', 0, 3)
      .Show(3, 'C', 0, 5)
      .Show(12, 'H', 0, 7)
      .Show(13, 'S', 0, 9)
      .Waste(2, 'D');
  const SearchOutcome wrapped = Run(b, "d");
  EXPECT_EQ(wrapped.move, At(0, 0));
  // A; A-K; A-K-Q; 3; 3-4.
  EXPECT_EQ(wrapped.explored, 5);

  ForgetLastPivot();
  search.rules.wrap = false;
  const SearchOutcome straight = Run(b, "d");
  EXPECT_EQ(straight.move, At(0, 5));
  // A; 3; 3-4.
  EXPECT_EQ(straight.explored, 3);

  // Nothing but a king onto an ace: a play with wrap, a draw without it.
  BoardBuilder stuck;
  stuck.Show(13, 'S', 0, 2).Waste(1, 'H');
  search.rules.wrap = true;
  EXPECT_EQ(Decide(stuck, "d"), At(0, 2));
  search.rules.wrap = false;
  EXPECT_EQ(Decide(stuck, "d"), kDraw);
}

// The run the wild card would start is scored by the same rule: K then A is
// two plays with wrap (8 + 2 reaches a streak of ten), one without.
TEST_F(SearchTest, TheWildCardsRunIsCountedWithTheSameRule) {
  search.rules = SearchRules{.streak = true, .win = false, .wildbadge = false};
  BoardBuilder b;
  b.Show(13, 'C', 0, 0).Show(1, 'D', 0, 1).Waste(6, 'H');
  for (const bool wrap : {true, false}) {
    search.rules.wrap = wrap;
    StreakCount = 8;
    EXPECT_EQ(Decide(b, "dw"), wrap ? kWild : kDraw) << (wrap ? "with wrap" : "without wrap");
  }
}

TEST_F(SearchTest, WildCardOnTheWasteTakesEveryVisibleCard) {
  BoardBuilder b;
  b.Show(2, 'H', 0, 0).Show(9, 'D', 0, 5).Waste(kWildRank, kWildSuit);
  int card = -1;
  int length = 0;
  EXPECT_EQ(ExploreCards(b, FindPivot(b), card, length, true), 2);
  EXPECT_EQ(length, 1);
}

TEST_F(SearchTest, LongestRunWins) {
  // 6 then 7 then 8 beats 4 alone.
  BoardBuilder b;
  b.Show(4, 'C', 0, 0).Show(6, 'C', 0, 3).Show(7, 'H', 0, 6).Show(8, 'S', 0, 9).Waste(5, 'D');
  const SearchOutcome out = Run(b, "d");
  EXPECT_EQ(out.move, PlayOf(b, 6, 'C'));
  EXPECT_EQ(out.move, At(0, 3));
  // 4; 6; 6-7; 6-7-8.
  EXPECT_EQ(out.explored, 4);
  EXPECT_EQ(StreakCount, 1);
}

TEST_F(SearchTest, TiesAreBrokenInCascadeNotLexicographically) {
  // Two single plays onto a 5: the 4 at (0, 0) turns up one card (its right
  // neighbour is gone), the 6 at (0, 5) turns up none (both neighbours show).
  // The 4 comes first and is recorded; the 6 turns up fewer cards but leaves
  // fewer unseen followers (the 5s and 7s are all placed), so it replaces it.
  BoardBuilder b;
  b.Show(4, 'C', 0, 0)
      .Show(6, 'C', 0, 5)
      .Show(10, 'S', 0, 4)
      .Show(10, 'D', 0, 6)
      .Waste(5, 'D')
      .Gone(5, 'S', 1, 0)
      .Gone(5, 'H', 1, 1)
      .Gone(5, 'C', 1, 2)
      .Gone(7, 'S', 1, 3)
      .Gone(7, 'D', 1, 4)
      .Gone(7, 'H', 1, 5)
      .Gone(7, 'C', 1, 6);
  EXPECT_EQ(Decide(b, "d"), At(0, 5));
  EXPECT_EQ(ExploreResultByCopy(b), At(0, 5));
}

TEST_F(SearchTest, MoreUncoveredCardsWinAmongEqualRuns) {
  BoardBuilder b;
  // The 4 comes first in board order but uncovers nothing; the 6 uncovers two.
  b.Show(4, 'C', 0, 1).Show(10, 'S', 0, 0).Show(10, 'D', 0, 2).Show(6, 'C', 0, 5).Waste(5, 'D');
  EXPECT_EQ(Decide(b, "d"), At(0, 5));
}

struct DecisionCase {
  const char* name;
  const char* shown;
  bool waste;  // a waste top was read
  int streakBefore;
  Move expected;
  int streakAfter;
};

TEST_F(SearchTest, NoPlayableCardDecisions) {
  const DecisionCase cases[] = {
      {"the stock draws: draw", "d", true, 5, kDraw, 0},
      {"the stock draws, a wild card, no rule holds: draw", "dw", true, 5, kDraw, 0},
      {"the stock is spent: the draw that ends the deal", "e", true, 5, kEndDeal, 0},
      {"the stock not known: nothing, even with a wild", "w", true, 5, kNothing, 5},
      {"no waste top read: nothing", "d", false, 5, kNothing, 5},
  };
  for (const DecisionCase& c : cases) {
    ForgetLastPivot();
    BoardBuilder b;
    b.Show(9, 'C', 0, 0);  // nothing follows a 2 here, and one card with the wild
    if (c.waste) b.Waste(2, 'H');
    StreakCount = c.streakBefore;
    EXPECT_EQ(Decide(b, c.shown), c.expected) << c.name;
    EXPECT_EQ(StreakCount, c.streakAfter) << c.name;
  }
}

struct WildCase {
  const char* name;
  int streakBefore;
  int runAfterWild;
  bool streak, win, badge;
  bool expectWild;
};

TEST_F(SearchTest, WildCardRules) {
  const WildCase cases[] = {
      {"streak 8 + run 2 reaches 10", 8, 2, true, false, false, true},
      {"streak 8 + run 1 falls short", 8, 1, true, false, false, false},
      {"streak 10 already: rule no longer applies", 10, 5, true, false, false, false},
      {"streak rule off", 8, 2, false, false, false, false},
      {"badge wilds always", 0, 1, false, false, true, true},
  };
  for (const WildCase& c : cases) {
    ForgetLastPivot();
    search.rules.streak = c.streak;
    search.rules.win = c.win;
    search.rules.wildbadge = c.badge;
    // A run of c.runAfterWild cards 9, 10, ... and a 2 on the waste.
    BoardBuilder b;
    for (int i = 0; i < c.runAfterWild; ++i) b.Show(9 + i, 'C', 0, i);
    b.Waste(2, 'H');
    StreakCount = c.streakBefore;
    EXPECT_EQ(Decide(b, "dw"), c.expectWild ? kWild : kDraw) << c.name;
    EXPECT_EQ(StreakCount, c.expectWild ? c.streakBefore : 0) << c.name;
  }
}

TEST_F(SearchTest, WildCardToWinWhenOnlyPeakTopsAreLeft) {
  search.rules.streak = false;
  BoardBuilder b;
  b.Show(9, 'C', 3, 0).Show(10, 'C', 3, 3).Waste(2, 'H');
  EXPECT_EQ(Decide(b, "dw"), kWild);

  search.rules.win = false;
  ForgetLastPivot();
  EXPECT_EQ(Decide(b, "dw"), kDraw);

  // The win rule needs a stock that still draws: on a spent one, the deal ends.
  search.rules.win = true;
  ForgetLastPivot();
  EXPECT_EQ(Decide(b, "ew"), kEndDeal);
}

TEST_F(SearchTest, StreakCountsSearchesAfterTheWasteTopChanged) {
  BoardBuilder b;
  b.Show(6, 'C', 0, 0).Waste(5, 'D');
  Run(b, "d");
  EXPECT_EQ(StreakCount, 1);
  Run(b, "d");  // same waste top: no new play was made
  EXPECT_EQ(StreakCount, 1);
  BoardBuilder c;
  c.Show(7, 'C', 0, 1).Waste(6, 'C');
  Run(c, "d");
  EXPECT_EQ(StreakCount, 2);
}

TEST_F(SearchTest, StreakRisesWhenTheWasteTopKeepsItsRankButChangesSuit) {
  Run(BoardBuilder().Show(6, 'C', 0, 0).Waste(5, 'D'), "d");
  ASSERT_EQ(StreakCount, 1);
  Run(BoardBuilder().Show(6, 'C', 0, 0).Waste(5, 'H'), "d");
  EXPECT_EQ(StreakCount, 2);
}

// A search that draws or finds nothing to do still remembers its waste top:
// a play found later on that same waste top is no new play.
TEST_F(SearchTest, TheLastWasteTopIsRememberedWhateverTheSearchDecided) {
  const struct {
    const char* name;
    const char* shown;  // for the search that finds no play
    int streakAfter;
  } cases[] = {
      {"after a draw", "d", 0},
      {"after doing nothing", "", 1},
  };
  for (const auto& c : cases) {
    ForgetLastPivot();
    StreakCount = 0;
    Run(BoardBuilder().Show(6, 'C', 0, 0).Waste(5, 'D'), "d");
    ASSERT_EQ(StreakCount, 1) << c.name;
    Run(BoardBuilder().Show(6, 'C', 0, 0).Waste(9, 'H'), c.shown);  // nothing goes on a 9
    ASSERT_EQ(StreakCount, c.streakAfter) << c.name;
    // A 10 shows now, the waste top is the same 9: no new play was made.
    Run(BoardBuilder().Show(6, 'C', 0, 0).Show(10, 'S', 0, 5).Waste(9, 'H'), "d");
    EXPECT_EQ(StreakCount, c.streakAfter) << c.name;
  }
}

// The fast search must decide exactly as the plain board-copy search: same
// result, same length, same number of explored plays, on random positions
// including odd ones (several pivots, the wild card on the waste, unplaced
// cards, cards recorded at the same slot).
TEST(SearchEquivalence, MatchesThePlainBoardCopySearch) {
  std::mt19937 random(20261213);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 400; ++round) {
    CardBoard board;
    ResetDeck(board);
    const int shown = 1 + pick(10);
    for (int k = 0; k < shown; ++k) {
      const int index = pick(53);
      const int row = pick(4);
      const int col = pick(10);
      Card& c = board[index];
      c.row = row;
      c.col = col;
      c.seen = c.placed = true;
      c.visible = pick(5) != 0;
    }
    for (int k = pick(20); k > 0; --k) board[pick(53)].placed = true;
    const int waste = pick(53);
    board[waste].row = board[waste].col = -1;
    board[waste].visible = board[waste].pivot = true;
    if (pick(8) == 0) board[pick(53)].pivot = true;

    Card pivot = FindPivot(board);
    if (pick(6) == 0) {
      pivot = Card{};
      pivot.rank = kWildRank;
      pivot.suit = kWildSuit;
    }
    int fast = -1, plain = -1;
    int fastLength = 0, plainLength = 0;
    const bool wrap = round % 2 == 0;
    const std::int64_t fastNodes = ExploreCards(board, pivot, fast, fastLength, wrap);
    const std::int64_t plainNodes = ExploreByCopy(board, pivot, plain, plainLength, wrap);
    ASSERT_EQ(fastNodes, plainNodes) << "round " << round;
    ASSERT_EQ(fast, plain) << "round " << round;
    ASSERT_EQ(fastLength, plainLength) << "round " << round;
  }
}

}  // namespace
}  // namespace tallowin
