#pragma once

#include "base/geometry.h"
#include "engine/card.h"
#include "engine/tableau.h"
#include "games/board_recording.h"
#include "games/reading.h"

namespace tallowin {

// The deal of a game with a window of its own (Aisleriot, PySolFC) as its
// reader keeps it from capture to capture: the cards recorded so far, where
// each was recorded, and the latch that tells a new deal.
class LiveDeal {
 public:
  LiveDeal() { ResetDeck(board_); }

  const CardBoard& Board() const { return board_; }
  const CardPoints& Points() const { return points_; }

  // A reading that shows the deal as it was last recorded (no fresh table).
  Reading AsRecorded() const {
    Reading reading;
    reading.board = board_;
    reading.cardPoints = points_;
    return reading;
  }

  // The screen between deals: the deal's cards are no longer to be played.
  Reading BetweenDeals() const {
    Reading reading = AsRecorded();
    reading.fresh = true;
    reading.screen = ScreenKind::kBetweenGames;
    ClearVisible(reading.board);
    ClearPivot(reading.board);
    return reading;
  }

  // Records what a reader saw of its game's table and gives the reading of
  // it: the faces at the tableau's slots and on the waste (`table.faceUp`,
  // `table.waste`: rank, suit and centre, rank 0 for none), the stock (it
  // draws while it holds cards; once spent a draw ends the deal, which with
  // the tableau cleared is over already) clicked at `table.stockCentre`, no
  // wild card. `area` is the table's place in the window.
  template <typename Table>
  Reading Record(const Table& table, const Rect& area, bool freshDeal) {
    Reading reading;
    reading.fresh = true;
    reading.screen = ScreenKind::kGameTable;
    reading.origin = {area.left, area.top};
    reading.tableArea = area;
    reading.points = {table.stockCentre, kNoPoint, kNoPoint};
    reading.newDeal = latch_.Observe(freshDeal, board_);
    BeginTableRead(board_);
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 10; ++col) {
        const auto& seen = table.faceUp[row][col];
        if (seen.rank != 0)
          RecordTableauSlot(board_, points_, seen.rank, seen.suit, row, col, seen.centre);
      }
    }
    if (table.waste.rank != 0)
      RecordWasteTop(board_, points_, table.waste.rank, table.waste.suit, table.waste.centre);
    const StockState stock = table.stockLeft                   ? StockState::kDraws
                             : CountTableauVisible(board_) > 0 ? StockState::kSpent
                                                               : StockState::kUnknown;
    reading.board = board_;
    reading.cardPoints = points_;
    reading.position = BoardPosition(board_, stock, false, reading.newDeal);
    return reading;
  }

 private:
  CardBoard board_;
  CardPoints points_;
  DealLatch latch_;
};

// Whether a reader's table shows a deal not yet played: every back in place
// (`table.faceDown`), the ten front cards face up, and cards in the stock.
template <typename Table>
bool ShowsFreshDeal(const Table& table) {
  int backs = 0, front = 0;
  for (const TableauPlace& place : kTableauShape) {
    if (place.row == 0) {
      front += table.faceUp[0][place.col].rank != 0;
    } else {
      backs += table.faceDown[place.row][place.col];
    }
  }
  return backs == kTableauSlots - 10 && front == 10 && table.stockLeft;
}

}  // namespace tallowin
