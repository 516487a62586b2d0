#include "games/aisleriot/aisleriot_reading.h"

#include "engine/tableau.h"

namespace tallowin {

AisleriotReader::AisleriotReader() : AisleriotReader(AisleriotThemePath()) {}

AisleriotReader::AisleriotReader(const std::string& themePath) : themePath_(themePath) {
  theme_.Load(themePath);
  ResetDeck(liveBoard_);
}

bool FreshDeal(const AisleriotTable& table) {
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

Reading AisleriotReader::Read(const Bitmap& window) {
  Reading reading;
  reading.fresh = true;
  if (!ReadAisleriotTable(window, theme_, table_)) {
    reading.board = liveBoard_;
    reading.cardPoints = livePoints_;
    const AisleriotLayout layout = FindLayout(window);
    if (layout.Valid()) {
      // The board shows, its cards cannot be read: a table with no card on it
      // as far as anyone can tell, and nothing to click.
      reading.screen = ScreenKind::kGameTable;
      reading.origin = {layout.board.left, layout.board.top};
      reading.tableArea = layout.board;
      reading.points = {kNoPoint, kNoPoint, kNoPoint};
      ClearVisible(reading.board);
      ClearPivot(reading.board);
    }
    return reading;
  }
  const AisleriotLayout& layout = table_.layout;
  reading.screen = ScreenKind::kGameTable;
  reading.origin = {layout.board.left, layout.board.top};
  reading.tableArea = layout.board;
  // A draw is a click on the stock; Aisleriot has no wild card.
  reading.points.DrawPoint = table_.stockCentre;
  reading.points.EyePoint = kNoPoint;
  reading.points.WildPoint = kNoPoint;
  reading.newDeal = dealLatch_.Observe(FreshDeal(table_), liveBoard_);

  BeginTableRead(liveBoard_);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 10; ++col) {
      const AisleriotTable::Seen& seen = table_.faceUp[row][col];
      if (seen.rank != 0)
        RecordTableauSlot(liveBoard_, livePoints_, seen.rank, seen.suit, row, col, seen.centre);
    }
  }
  if (table_.waste.rank != 0)
    RecordWasteTop(liveBoard_, livePoints_, table_.waste.rank, table_.waste.suit,
                   table_.waste.centre);
  // The stock draws while it holds cards; once it is spent a draw ends the
  // deal, which with the tableau cleared is over already.
  const StockState stock = table_.stockLeft                      ? StockState::kDraws
                           : CountTableauVisible(liveBoard_) > 0 ? StockState::kSpent
                                                                 : StockState::kUnknown;
  reading.board = liveBoard_;
  reading.cardPoints = livePoints_;
  reading.position = BoardPosition(liveBoard_, stock, false, reading.newDeal);
  return reading;
}

}  // namespace tallowin
