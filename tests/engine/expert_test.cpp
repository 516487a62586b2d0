#include "engine/expert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "board_fixture.h"
#include "engine/engine.h"
#include "engine/move.h"
#include "games/reading.h"
#include "practice/practice_game.h"

namespace tallowin {
namespace {

using testing::BoardBuilder;
using testing::StateOf;

// A board with its stock drawing or spent, and a wild card in hand or not.
BoardState Known(const CardBoard& board, bool stockDraws, bool wild) {
  return StateOf(board, stockDraws ? StockState::kDraws : StockState::kSpent, wild);
}
// What a reading of the practice table tells the searches.
BoardState Known(const Reading& reading) {
  return StateOf(reading.board, reading.position.stock, reading.position.wildInHand);
}

// Marks cards as read earlier (drawn or played, now under the waste top)
// until `unseen` cards are left unread.
void SeenUntil(CardBoard& board, int unseen) {
  int left = 0;
  for (int i = 0; i < 52; ++i) left += !board[i].seen;
  for (int i = 0; i < 52 && left > unseen; ++i) {
    if (board[i].seen) continue;
    board[i].seen = board[i].placed = true;
    --left;
  }
}

// ---- the full-information table -------------------------------------------

TEST(ExpertTable, SlotsFollowTheTableauGeometry) {
  for (int s = 0; s < kTableauSlots; ++s) EXPECT_EQ(TableauSlot(SlotRow(s), SlotCol(s)), s);
  for (auto [row, col] : {std::pair{0, 10}, {1, 9}, {2, 2}, {3, 1}, {4, 0}, {-1, -1}}) {
    EXPECT_EQ(TableauSlot(row, col), -1) << row << "," << col;
  }
  // A peak top is covered by the two row-2 cards in front of it.
  EXPECT_EQ(SlotCovers(TableauSlot(3, 3)), (1u << TableauSlot(2, 3)) | (1u << TableauSlot(2, 4)));
  EXPECT_EQ(SlotCovers(TableauSlot(0, 4)), 0u);
}

TEST(ExpertTable, PlaysTurnUpTheCardsBehindAndRanksWrapAround) {
  std::array<std::uint8_t, kTableauSlots> ranks{};
  ranks.fill(9);
  ranks[0] = 13;  // king at (0, 0)
  ranks[1] = 1;   // ace at (0, 1)
  Table table(ranks, (1u << kTableauSlots) - 1, nullptr, 0, 12, 0);
  EXPECT_EQ(table.FaceUp(), (1u << 10) - 1);  // the front row only
  EXPECT_EQ(table.Playable(), 1u << 0);       // a king on a queen
  table.Apply(0);
  EXPECT_EQ(table.Waste(), 13);
  EXPECT_TRUE(table.Allows(1));  // an ace on a king
  table.Apply(1);
  EXPECT_NE(table.FaceUp() & (1u << TableauSlot(1, 0)), 0u);  // both cards in front gone
  EXPECT_EQ(table.FaceUp() & (1u << TableauSlot(1, 1)), 0u);  // (0, 2) still there
  EXPECT_FALSE(table.Allows(kDrawMove));
  EXPECT_FALSE(table.Allows(kWildMove));
  EXPECT_EQ(table.CardsLeft(), 26);
}

// Without wrap an ace does not play on a king, nor a king on an ace, in the
// samples' tables: the quick player and the solver both see it. Two cards
// in the front row, slots 0 and 1, and no stock.
TEST(ExpertTable, WithoutWrapKingAndAceAreNotOneApart) {
  const struct {
    const char* name;
    std::uint8_t first, second;
    int waste;
    bool wrap;
    std::uint32_t playable;
    bool solvable;
  } cases[] = {
      {"A, 2 on a K", 1, 2, 13, true, 1u << 0, true},
      {"A, 2 on a K without wrap", 1, 2, 13, false, 0, false},
      {"K, A on a Q", 13, 1, 12, true, 1u << 0, true},
      {"K, A on a Q without wrap", 13, 1, 12, false, 1u << 0, false},
  };
  for (const auto& c : cases) {
    std::array<std::uint8_t, kTableauSlots> ranks{};
    ranks[0] = c.first;
    ranks[1] = c.second;
    const Table table(ranks, (1u << 0) | (1u << 1), nullptr, 0, c.waste, 0, c.wrap);
    EXPECT_EQ(table.Playable(), c.playable) << c.name;
    EXPECT_EQ(table.Solvable(1000), c.solvable) << c.name;
    Table played = table;
    EXPECT_EQ(played.PlayOut(), c.solvable) << c.name;
  }
}

// One card left at a peak top, a few cards in the stock.
TEST(ExpertTable, QuickPlayerAndSolverOnSmallEndings) {
  const struct {
    std::vector<std::uint8_t> stock;
    int wilds;
    bool quickWins;
    bool solvable;
  } cases[] = {
      {{4}, 0, true, true},     // draw the 4, play the 5
      {{9}, 0, false, false},   // nothing ever fits
      {{9}, 1, true, true},     // the wild card plays onto nothing and takes the 5
      {{9, 4}, 0, true, true},  // the second draw fits
      {{6, 9}, 0, true, true},  // the first draw fits; the quick player plays at once
  };
  for (const auto& c : cases) {
    std::array<std::uint8_t, kTableauSlots> ranks{};
    ranks[static_cast<std::size_t>(TableauSlot(3, 0))] = 5;
    const Table start(ranks, 1u << TableauSlot(3, 0), c.stock.data(),
                      static_cast<int>(c.stock.size()), 1, c.wilds);
    Table played = start;
    EXPECT_EQ(played.PlayOut(), c.quickWins);
    EXPECT_EQ(start.Solvable(1000), c.solvable);
  }
}

// The quick player's choice among plays onto a waste 4, on tables of a few
// cards: a card it turns up counts for more than one more play, a card left
// under a single card counts a little, and equal plays go front row first.
TEST(ExpertTable, QuickPlayerPrefersCardsItTurnsUpThenTheFrontRow) {
  struct Placed {
    int row;
    int col;
    std::uint8_t rank;
  };
  const struct {
    const char* what;
    std::vector<Placed> cards;
    Placed expected;
  } cases[] = {
      {"a play that turns up a card over a run of two",
       {{0, 1, 3}, {0, 2, 2}, {0, 9, 5}, {1, 8, 9}},
       {0, 9, 5}},
      {"a play that leaves a card under one card over a bare play",
       {{0, 1, 5}, {0, 4, 9}, {0, 5, 5}, {1, 4, 9}},
       {0, 5, 5}},
      {"equal plays: the front row before a peak top", {{0, 7, 5}, {3, 0, 3}}, {0, 7, 5}},
  };
  for (const auto& c : cases) {
    std::array<std::uint8_t, kTableauSlots> ranks{};
    std::uint32_t present = 0;
    for (const Placed& p : c.cards) {
      const int slot = TableauSlot(p.row, p.col);
      ranks[static_cast<std::size_t>(slot)] = p.rank;
      present |= 1u << slot;
    }
    const Table table(ranks, present, nullptr, 0, 4, 0);
    EXPECT_EQ(table.QuickMove(), TableauSlot(c.expected.row, c.expected.col)) << c.what;
  }
}

// Waste 5, a 6 and a 4 left at the peak tops, a 3 in the stock: only the 6
// first (then draw the 3, then the 4) wins.
TEST(ExpertTable, SolverFindsTheOnlyWinningOrder) {
  std::array<std::uint8_t, kTableauSlots> ranks{};
  const int six = TableauSlot(3, 0);
  const int four = TableauSlot(3, 3);
  ranks[static_cast<std::size_t>(six)] = 6;
  ranks[static_cast<std::size_t>(four)] = 4;
  const std::uint8_t stock[] = {3};
  const Table start(ranks, (1u << six) | (1u << four), stock, 1, 5, 0);
  EXPECT_TRUE(start.Solvable(1000));
  EXPECT_FALSE(start.Solvable(0));  // no positions to look at: nothing proven
  LostPositions lost;
  int budget = 1000;
  EXPECT_TRUE(start.Solvable(budget, lost));
  EXPECT_LT(budget, 1000);  // what it looked at is taken off the budget
  EXPECT_GT(budget, 990);

  Table sixFirst = start;
  sixFirst.Apply(six);
  EXPECT_TRUE(sixFirst.Solvable(1000));
  Table fourFirst = start;
  fourFirst.Apply(four);
  EXPECT_FALSE(fourFirst.Solvable(1000));
}

// ---- what the expert sees -------------------------------------------------

// The first reading of a deal, on a fresh board.
Reading ReadGame(const PracticeGame& game) {
  CardBoard board;
  ResetDeck(board);
  DealLatch latch;
  return game.ReadTable(board, latch);
}

TEST(ExpertView, CountsFaceDownSlotsUnseenCardsAndTheStock) {
  PracticeGame game(MakeDeal(5), 1);
  const Reading start = ReadGame(game);
  const auto view = ReadExpertView(Known(start));
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->faceUp, (1u << 10) - 1);
  EXPECT_EQ(view->faceDown, ((1u << kTableauSlots) - 1) & ~((1u << 10) - 1));
  EXPECT_EQ(view->unseen.size(), 41u);
  EXPECT_EQ(view->stockLeft, 23);
  EXPECT_EQ(view->waste, CardRank(MakeDeal(5).waste));
  EXPECT_EQ(view->wilds, 1);
  // Each face-up slot names the board record of its card.
  for (int s = 0; s < 10; ++s) {
    const Card& card = start.board[view->card[static_cast<std::size_t>(s)]];
    EXPECT_TRUE(card.visible) << s;
    EXPECT_EQ(TableauSlot(card.row, card.col), s) << s;
    EXPECT_EQ(card.rank, view->rank[static_cast<std::size_t>(s)]) << s;
  }

  // A draw: the reader sees one more card and the stock is one shorter.
  CardBoard board = start.board;
  DealLatch latch;
  ASSERT_EQ(game.Click(CentreOf(PracticeGame::DrawRect())), PracticeGame::Outcome::kDrew);
  const Reading reading = game.ReadTable(board, latch);
  const auto drawn = ReadExpertView(Known(reading));
  ASSERT_TRUE(drawn.has_value());
  EXPECT_EQ(drawn->stockLeft, 22);
  EXPECT_EQ(drawn->unseen.size(), 40u);
}

TEST(ExpertView, RecordsThatDoNotFitTogetherGiveNoView) {
  const StockState table = StockState::kDraws;
  const struct {
    const char* what;
    CardBoard board;
    StockState stock;
  } cases[] = {
      {"no waste top read", BoardBuilder().Show(5, 'S', 0, 0), table},
      {"a stock neither drawing nor spent", BoardBuilder().Show(5, 'S', 0, 0).Waste(6, 'H'),
       StockState::kUnknown},
      {"a card where the tableau has no slot", BoardBuilder().Show(5, 'S', 0, 10).Waste(6, 'H'),
       table},
      {"a face showing behind a card",
       BoardBuilder().Show(5, 'S', 0, 0).Show(7, 'S', 1, 0).Waste(6, 'H'), table},
      {"a stock that draws but no card left for it",
       [] {
         BoardBuilder b;
         b.Show(5, 'S', 3, 0).Waste(6, 'H');
         CardBoard board = b.Board();
         SeenUntil(board, 0);
         return board;
       }(),
       table},
      {"an empty board", CardBoard{}, table},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadExpertView(StateOf(c.board, c.stock, true)).has_value()) << c.what;
  }
}

// The face-down cards and the stock of a deal in another order: the reader
// records exactly the same board.
Deal WithHiddenCardsReversed(const Deal& deal) {
  std::vector<int> hidden;
  for (int c : deal.row1) hidden.push_back(c);
  for (int c : deal.row2) hidden.push_back(c);
  for (int c : deal.row3) hidden.push_back(c);
  for (int c : deal.stock) hidden.push_back(c);
  std::reverse(hidden.begin(), hidden.end());
  Deal other = deal;
  std::size_t next = 0;
  for (int& c : other.row1) c = hidden[next++];
  for (int& c : other.row2) c = hidden[next++];
  for (int& c : other.row3) c = hidden[next++];
  for (int& c : other.stock) c = hidden[next++];
  return other;
}

TEST(ExpertView, DecisionsDependOnlyOnWhatTheReaderRecords) {
  for (std::uint32_t seed : {3u, 11u, 29u}) {
    const Deal deal = MakeDeal(seed);
    const Deal other = WithHiddenCardsReversed(deal);
    ASSERT_NE(DealJson(deal), DealJson(other));
    const Reading a = ReadGame(PracticeGame(deal, 1));
    const Reading b = ReadGame(PracticeGame(other, 1));
    ASSERT_EQ(a.board, b.board);
    ASSERT_EQ(a.position, b.position);
    const auto viewA = ReadExpertView(Known(a));
    const auto viewB = ReadExpertView(Known(b));
    ASSERT_TRUE(viewA && viewB);
    const ExpertChoice choiceA = DecideExpert(*viewA);
    const ExpertChoice choiceB = DecideExpert(*viewB);
    EXPECT_EQ(choiceA.move, choiceB.move) << seed;
    EXPECT_EQ(choiceA.samples, choiceB.samples) << seed;
  }
}

// ---- decisions ------------------------------------------------------------

// One card left at a peak top, the rest read earlier; `stock` cards unread.
CardBoard Ending(int rank, int wasteRank, int stock) {
  BoardBuilder b;
  b.Show(rank, 'S', 3, 0).Waste(wasteRank, 'H');
  CardBoard board = b.Board();
  SeenUntil(board, stock);
  return board;
}

TEST(ExpertDecision, TakesTheSureMoveInEndings) {
  const struct {
    const char* what;
    CardBoard board;
    bool drawButton;
    bool wild;
    int move;
  } cases[] = {
      {"the last card plays: play it", Ending(5, 6, 10), true, true, TableauSlot(3, 0)},
      {"the last card plays onto an ace from a king", Ending(13, 1, 3), true, false,
       TableauSlot(3, 0)},
      {"nothing plays, no stock: the wild card", Ending(5, 9, 0), false, true, kWildMove},
      {"nothing plays: draw", Ending(5, 9, 6), true, false, kDrawMove},
      {"nothing plays, no stock, no wild card: nothing", Ending(5, 9, 0), false, false, kNoMove},
  };
  for (const auto& c : cases) {
    const auto view = ReadExpertView(Known(c.board, c.drawButton, c.wild));
    ASSERT_TRUE(view.has_value()) << c.what;
    EXPECT_EQ(DecideExpert(*view).move, c.move) << c.what;
  }
}

TEST(ExpertDecision, NeverSpendsTheWildCardWhileACardPlaysAndRepeatsItself) {
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    const Reading read = ReadGame(PracticeGame(MakeDeal(seed), 1));
    const auto view = ReadExpertView(Known(read));
    ASSERT_TRUE(view.has_value());
    const Table now(view->rank, view->faceUp, nullptr, 0, view->waste, view->wilds);
    const ExpertChoice first = DecideExpert(*view);
    const ExpertChoice again = DecideExpert(*view);
    EXPECT_EQ(first.move, again.move);
    if (now.Playable() != 0) {
      EXPECT_NE(first.move, kWildMove) << seed;
    }
    EXPECT_NE(first.move, kNoMove) << seed;
  }
}

// ---- through the engine ---------------------------------------------------

void Fill(SearchContext& context, const BoardState& state, bool expert) {
  context.state = state;
  context.rules.expert = expert;
}

// The engine, given the position of a reading, decides as the expert does on
// the board the reader recorded.
TEST(ExpertEngine, AnswersThroughTheSameHandOff) {
  const Reading read = ReadGame(PracticeGame(MakeDeal(8), 1));
  SearchContext direct;
  Fill(direct, Known(read), true);
  const Move expected = RunExpert(direct).move;
  ASSERT_FALSE(expected.IsNone());

  Engine engine([](std::function<void()> job) {
    job();
    return true;
  });
  engine.SetRules(SearchRules{.expert = true});
  EXPECT_EQ(engine.GetMove(read.position), expected);
  EXPECT_EQ(engine.NextMove(), expected);
  EXPECT_FALSE(engine.SearchBusy());
}

TEST(ExpertEngine, DrawsResetTheStreakAndUnreadablePositionsGoToTheSearch) {
  SearchContext stuck;
  const CardBoard ending = Ending(5, 9, 6);
  Fill(stuck, Known(ending, true, false), true);
  stuck.StreakCount = 4;
  EXPECT_EQ(RunExpert(stuck).move, Move::Draw());
  EXPECT_EQ(stuck.StreakCount.load(), 0);

  // No waste top read: the expert has no view and answers as the search does.
  const CardBoard noWaste = BoardBuilder().Show(5, 'S', 0, 0);
  SearchContext expert;
  SearchContext plain;
  Fill(expert, Known(noWaste, true, true), true);
  Fill(plain, Known(noWaste, true, true), false);
  const ExpertOutcome outcome = RunExpert(expert);
  EXPECT_EQ(outcome.move, RunSearch(plain).move);
  EXPECT_EQ(outcome.samples, 0);
}

}  // namespace
}  // namespace tallowin
