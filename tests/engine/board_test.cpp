/*
 * Exercises the board helpers on a fixed deck of 53 records: placing cards, marking the waste top,
 * clearing between reads, playing a card and counting what shows or would be uncovered. A record
 * sits at suit * 13 + rank - 1 with suits in the order S, D, H, C, and the wild card sits at 52,
 * so the tests index records directly. The slot and the flags change around a record while its
 * index stays put.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/card.h"

namespace tallowin {
namespace {

using testing::BoardBuilder;

// Looking at both sides of the first suit boundary, 12 and 13, pins the order within and between
// suits that the other tests index by. A row and col of -1 mean no place in the tableau.
TEST(Board, FreshDeckHoldsTheFiftyThreeRecordsInBoardOrder) {
  CardBoard board;
  ResetDeck(board);
  ASSERT_EQ(board.size(), 53);
  EXPECT_EQ(board[12].rank, 13);
  EXPECT_EQ(board[12].suit, 'S');
  EXPECT_EQ(board[13].rank, 1);
  EXPECT_EQ(board[13].suit, 'D');
  EXPECT_EQ(board[52].rank, 99);
  EXPECT_EQ(board[52].suit, 'W');
  for (const Card& c : board) {
    EXPECT_EQ(c.row, -1);
    EXPECT_EQ(c.col, -1);
    EXPECT_FALSE(c.pivot || c.seen || c.visible || c.placed);
  }
  ResetDeck(board);  // rebuilding never grows the board
  EXPECT_EQ(board.size(), 53);
}

// Rank 0 or suit '.' matches no record, so the whole board must compare equal afterwards, flags
// included.
TEST(Board, UnreadableSlotChangesNothing) {
  CardBoard board;
  ResetDeck(board);
  const CardBoard before = board;
  SetCardPlace(board, 0, 'S', 0, 0);
  SetCardPlace(board, 5, '.', 0, 0);
  SetPivot(board, 0, '.');
  EXPECT_EQ(board, before);
}

TEST(Board, PlayedCardKeepsItsPlaceAfterTheNextRead) {
  BoardBuilder b;
  b.Show(7, 'H', 0, 3).Waste(8, 'S');
  CardBoard board = b.Board();
  // The two clears drop only what shows at the moment. Slot, seen and placed survive, so 7H at 26
  // + 6 = 32 still knows where it lay.
  ClearVisible(board);
  ClearPivot(board);
  const Card& seven = board[2 * 13 + 6];
  EXPECT_EQ(seven.row, 0);
  EXPECT_EQ(seven.col, 3);
  EXPECT_TRUE(seven.seen && seven.placed);
  EXPECT_FALSE(seven.visible);
  EXPECT_FALSE(IsSlotVisible(board, 0, 3));
  EXPECT_EQ(CountSeen(board), 2);
}

TEST(Board, IsSlotVisibleStopsAtTheFirstCardRecordedThere) {
  // The ace of spades was read at (0, 0) earlier and is gone; the king of
  // clubs shows there now. The first record at the slot decides.
  BoardBuilder b;
  // AS is record 0 and KC record 51, so a scan in board order meets the gone ace first, while
  // IsVisibleAt looks on to the king.
  b.Gone(1, 'S', 0, 0).Show(13, 'C', 0, 0);
  EXPECT_FALSE(IsSlotVisible(b, 0, 0));
  EXPECT_TRUE(IsVisibleAt(b, 0, 0));
  EXPECT_FALSE(IsSlotVisible(b, 2, 4));
}

// No real card has rank 0, so a caller can tell from it that there is no waste top.
TEST(Board, FindPivotWithoutWasteTopIsTheDefaultCard) {
  BoardBuilder b;
  b.Show(4, 'D', 0, 0);
  const Card p = FindPivot(b);
  EXPECT_EQ(p, Card{});
  EXPECT_EQ(p.rank, 0);
}

TEST(Board, PlayCardMovesTheCardToTheWasteAndRetiresTheOldTop) {
  BoardBuilder b;
  b.Show(5, 'C', 1, 4).Waste(kWildRank, kWildSuit);
  CardBoard board = b.Board();
  const Card five = board[3 * 13 + 4];
  PlayCard(board, five);
  const Card& played = board[3 * 13 + 4];
  EXPECT_TRUE(played.pivot && played.visible);
  EXPECT_EQ(played.row, -1);
  EXPECT_EQ(played.col, -1);
  const Card& wild = board[52];
  EXPECT_FALSE(wild.pivot || wild.visible);
  EXPECT_EQ(FindPivot(board).rank, 5);
  // The five still shows, but without a slot it no longer counts as a tableau card.
  EXPECT_EQ(CountTableauVisible(board), 0);
}

struct UncoverCase {
  const char* name;
  int row, col;
  std::vector<std::pair<int, int>> showing;  // other visible slots
  // Covered slots that become free once the card at row, col leaves.
  int expected;
};

// A slot is freed only when both cards covering it are gone, and a partner that is itself still
// covered is not gone. With (2, 3) leaving and (1, 5) showing, (2, 4) must still lie face down
// under (1, 5), so the peak top stays covered and the count is 0.
TEST(Board, UncoverCountTable) {
  const UncoverCase cases[] = {
      {"front left edge, right neighbour gone", 0, 0, {}, 1},
      {"front right edge, left neighbour gone", 0, 9, {}, 1},
      {"front middle, both gone", 0, 4, {}, 2},
      {"front middle, left showing", 0, 4, {{0, 3}}, 1},
      {"front middle, both showing", 0, 4, {{0, 3}, {0, 5}}, 0},
      {"row 1 end of peak has no right partner", 1, 2, {}, 1},
      {"row 1 start of peak has no left partner", 1, 3, {}, 1},
      {"row 1 left neighbour gone but front card covers", 1, 1, {{0, 0}, {1, 2}, {0, 3}}, 0},
      {"row 2 left of pair uncovers the peak top", 2, 0, {}, 1},
      {"row 2 right of pair", 2, 1, {}, 1},
      {"row 2 pair partner showing", 2, 3, {{2, 4}}, 0},
      {"row 2 partner gone, covering row-1 card showing", 2, 3, {{1, 5}}, 0},
      {"peak top", 3, 3, {}, 0},
  };
  for (const UncoverCase& c : cases) {
    BoardBuilder b;
    b.Show(7, 'S', c.row, c.col);
    // Neighbours are diamonds from the ace up, so none can replace the 7S under test, record 6.
    int rank = 1;
    for (auto [r, col] : c.showing) b.Show(rank++, 'D', r, col);
    const Card card = b.Board()[6];
    EXPECT_EQ(UncoverCount(b, card), c.expected) << c.name;
  }
  Card waste;
  waste.rank = 3;
  EXPECT_EQ(UncoverCount(BoardBuilder{}, waste), 0);
}

// Peak tops count only while no lower row shows a card: one front card makes the answer 0, not 1.
// The waste top has no slot and does not interfere.
TEST(Board, CountTopRowOnly) {
  BoardBuilder onlyPeaks;
  onlyPeaks.Show(2, 'S', 3, 0).Show(3, 'S', 3, 6).Waste(9, 'H');
  EXPECT_EQ(CountTopRowOnly(onlyPeaks), 2);

  BoardBuilder withFront;
  withFront.Show(2, 'S', 3, 0).Show(3, 'S', 0, 6).Waste(9, 'H');
  EXPECT_EQ(CountTopRowOnly(withFront), 0);

  BoardBuilder noPeak;
  noPeak.Waste(9, 'H');
  EXPECT_EQ(CountTopRowOnly(noPeak), 0);
}

// With wrap the ranks form a ring; without it king and ace are not one
// apart, and nothing else changes.
TEST(Board, RanksAreAdjacentOnARingOnlyWithWrap) {
  // The wild rank lies off the ring, so even with wrap nothing here makes an ace adjacent to it.
  const struct {
    const char* name;
    int card;
    int waste;
    bool withWrap;
    bool withoutWrap;
  } cases[] = {
      {"K on A", 13, 1, true, false},   {"A on K", 1, 13, true, false},
      {"Q on K", 12, 13, true, true},   {"2 on A", 2, 1, true, true},
      {"7 on 6", 7, 6, true, true},     {"8 on 6", 8, 6, false, false},
      {"K on K", 13, 13, false, false}, {"A on wild", 1, kWildRank, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RanksAdjacent(c.card, c.waste, true), c.withWrap) << c.name;
    EXPECT_EQ(RanksAdjacent(c.card, c.waste, false), c.withoutWrap) << c.name;
  }
}

}  // namespace
}  // namespace tallowin
