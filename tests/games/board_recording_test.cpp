#include <gtest/gtest.h>

#include "board_fixture.h"
#include "games/board_recording.h"
#include "games/screen_state.h"

namespace tallowin {
namespace {

using testing::BoardBuilder;

// Slot centres of the practice table for a game origin at (300, 150).
Point Centre(int row, int col) {
  static constexpr int kLeft[4] = {-219, -186, -152, -119};
  static constexpr int kTop[4] = {161, 108, 53, -3};
  return Point{300 + kLeft[row] + 67 * col, 150 + kTop[row]};
}

TEST(DealLatch, ResetsTheDeckOnceWhenTheMarkerAppearsAndAgainAfterItWasGone) {
  // Deal marker over successive reads, and whether each one starts a deal.
  const struct {
    bool marker;
    bool newDeal;
  } reads[] = {{true, true},   {true, false}, {true, false}, {false, false},
               {false, false}, {true, true},  {true, false}};
  DealLatch latch;
  EXPECT_TRUE(latch.Armed());
  CardBoard board;
  int step = 0;
  for (const auto& read : reads) {
    // Something the reset would undo: a card seen. (The streak under way is
    // the engine's, restarted when Observe reports the new deal.)
    ResetDeck(board);
    SetCardPlace(board, 7, 'H', 0, 3);
    EXPECT_EQ(latch.Observe(read.marker, board), read.newDeal) << "read " << step;
    EXPECT_EQ(CountSeen(board), read.newDeal ? 0 : 1) << "read " << step;
    EXPECT_EQ(latch.Armed(), !read.marker) << "read " << step;
    ++step;
  }
}

TEST(DealLatch, AnEmptyBoardGetsTheFullDeck) {
  DealLatch latch;
  CardBoard board;
  ASSERT_TRUE(latch.Observe(true, board));
  EXPECT_EQ(board.size(), kDeckSize);
}

TEST(IsSlotCovered, LooksAtEveryRowInFrontOfTheSlot) {
  // One card shows at `shown`; is `slot` covered by it?
  const struct {
    int shownRow, shownCol, row, col;
    bool covered;
  } cases[] = {
      {0, 2, 1, 2, true},  {0, 3, 1, 2, true},  {0, 1, 1, 2, false}, {0, 4, 1, 2, false},
      {1, 3, 2, 3, true},  {1, 4, 2, 3, true},  {0, 5, 2, 3, true},  {0, 6, 2, 3, false},
      {0, 2, 2, 3, false}, {2, 1, 3, 0, true},  {1, 2, 3, 0, true},  {0, 3, 3, 0, true},
      {0, 4, 3, 0, false}, {2, 3, 3, 3, true},  {1, 5, 3, 3, true},  {0, 6, 3, 3, true},
      {0, 7, 3, 3, false}, {3, 0, 2, 0, false},  // cards behind never cover
      {0, 0, 0, 1, false},                       // the front row is never covered
  };
  for (const auto& c : cases) {
    BoardBuilder b;
    b.Show(5, 'S', c.shownRow, c.shownCol);
    EXPECT_EQ(IsSlotCovered(b, c.row, c.col), c.covered)
        << "(" << c.shownRow << "," << c.shownCol << ") over (" << c.row << "," << c.col << ")";
  }
}

TEST(IsSlotCovered, CardsSeenEarlierButGoneCoverNothing) {
  BoardBuilder b;
  b.Gone(5, 'S', 0, 2).Gone(6, 'S', 0, 3);
  EXPECT_FALSE(IsSlotCovered(b, 1, 2));
}

TEST(RecordTableauSlot, BackRowsNeedAReadableCardAndNothingInFront) {
  const struct {
    const char* name;
    int rank;
    char suit;
    bool frontShowing;
    bool recorded;
  } cases[] = {
      {"readable, front cleared", 9, 'C', false, true},
      {"readable, front card still showing", 9, 'C', true, false},
      {"rank unread", 0, 'C', false, false},
      {"suit unread", 9, kUnknownSuit, false, false},
  };
  for (const auto& c : cases) {
    BoardBuilder b;
    if (c.frontShowing) b.Show(4, 'D', 0, 5);
    CardBoard board = b.Board();
    const CardBoard before = board;
    CardPoints points;
    RecordTableauSlot(board, points, c.rank, c.suit, 1, 4, Centre(1, 4));
    if (c.recorded) {
      EXPECT_TRUE(IsSlotVisible(board, 1, 4)) << c.name;
      const Card& nine = board[3 * 13 + 8];  // 9C in board order
      EXPECT_EQ(points.Of(nine), Centre(1, 4)) << c.name;
      EXPECT_TRUE(nine.seen && nine.placed) << c.name;
    } else {
      EXPECT_EQ(board, before) << c.name;
      EXPECT_EQ(points, CardPoints{}) << c.name;
    }
  }
}

TEST(RecordTableauSlot, FrontRowIsRecordedWhatever) {
  BoardBuilder b;
  CardBoard board = b.Board();
  CardPoints points;
  RecordTableauSlot(board, points, 9, 'C', 0, 4, Centre(0, 4));
  EXPECT_TRUE(IsSlotVisible(board, 0, 4));
  const CardBoard before = board;
  const CardPoints pointsBefore = points;
  // Unread: no card matches, and no point is kept for it.
  RecordTableauSlot(board, points, 0, kUnknownSuit, 0, 5, Centre(0, 5));
  EXPECT_EQ(board, before);
  EXPECT_EQ(points, pointsBefore);
}

TEST(RecordTableauSlot, FrontToBackOrderLetsARowSeeTheRowJustRead) {
  // Row 0 is read empty where it was cleared, so row 1 behind it is recorded;
  // read back to front, the stale row-0 record would hide it.
  CardBoard board = BoardBuilder().Show(3, 'H', 0, 0).Show(4, 'H', 0, 1);
  CardPoints points;
  BeginTableRead(board);
  RecordTableauSlot(board, points, 0, kUnknownSuit, 0, 0, Centre(0, 0));
  RecordTableauSlot(board, points, 0, kUnknownSuit, 0, 1, Centre(0, 1));
  RecordTableauSlot(board, points, 8, 'S', 1, 0, Centre(1, 0));
  EXPECT_TRUE(IsSlotVisible(board, 1, 0));
  EXPECT_EQ(CountTableauVisible(board), 1);
}

TEST(BeginTableRead, ForgetsWhatShowedAndTheWasteTop) {
  CardBoard board = BoardBuilder().Show(3, 'H', 0, 0).Waste(4, 'S');
  BeginTableRead(board);
  for (const Card& c : board) EXPECT_FALSE(c.visible || c.pivot);
  EXPECT_EQ(CountSeen(board), 2);  // what was seen stays seen
}

TEST(RecordWasteTop, PlacesTheCardOffTheTableauAsThePivot) {
  CardBoard board = BoardBuilder().Show(3, 'H', 0, 0);
  CardPoints points;
  RecordWasteTop(board, points, 3, 'H', Point{383, 435});
  const Card top = FindPivot(board);
  EXPECT_EQ(top.rank, 3);
  EXPECT_EQ(top.suit, 'H');
  EXPECT_EQ(top.row, -1);
  EXPECT_EQ(top.col, -1);
  EXPECT_EQ(points.Of(top), (Point{383, 435}));
  EXPECT_TRUE(top.visible && top.seen && top.placed);

  RecordWasteTop(board, points, kWildRank, kWildSuit, Point{380, 430});  // the wild card
  EXPECT_EQ(board[kDeckSize - 1].pivot, true);
  EXPECT_EQ(points.Of(board[kDeckSize - 1]), (Point{380, 430}));
}

TEST(ClearEyeMarkerWhenTableauEmpty, OnlyAnEmptyTableauHidesTheEyeMarker) {
  ScreenElements elements{.drawButton = true, .eyeMarker = true};
  const ScreenElements both = elements;

  ClearEyeMarkerWhenTableauEmpty(BoardBuilder().Show(2, 'C', 0, 0).Waste(3, 'C'), elements);
  EXPECT_EQ(elements, both);

  ClearEyeMarkerWhenTableauEmpty(BoardBuilder().Waste(3, 'C'), elements);  // the waste alone
  EXPECT_FALSE(elements.eyeMarker);
  EXPECT_TRUE(elements.drawButton);
  EXPECT_EQ(elements, (ScreenElements{.drawButton = true}));
}

}  // namespace
}  // namespace tallowin
