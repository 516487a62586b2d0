#include "games/pysolfc/pysol_reading.h"

#include "engine/tableau.h"

namespace tallowin {

PysolReader::PysolReader() {
  const CardsetInUse inUse = CurrentCardset();
  setName_ = inUse.name;
  if (!inUse.folder.empty()) cards_.Load(inUse.folder, inUse.back);
  ResetDeck(liveBoard_);
}

PysolReader::PysolReader(const std::string& cardsetFolder, const std::string& back)
    : setName_(CardsetName(cardsetFolder)) {
  cards_.Load(cardsetFolder, back);
  ResetDeck(liveBoard_);
}

bool FreshDeal(const PysolTable& table) {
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

bool ShowsCards(const PysolTable& table) {
  for (const TableauPlace& place : kTableauShape) {
    if (table.faceDown[place.row][place.col] || table.faceUp[place.row][place.col].rank != 0)
      return true;
  }
  return false;
}

bool NoMoveLeft(const PysolTable& table) {
  if (table.stockLeft || table.waste.rank == 0 || table.unsure > 0) return false;
  // A cleared tableau is a win: PySolFC says so itself.
  if (!ShowsCards(table)) return false;
  for (const TableauPlace& place : kTableauShape) {
    const int rank = table.faceUp[place.row][place.col].rank;
    if (rank == 0) continue;
    const int d = (rank - table.waste.rank + 13) % 13;
    if (d == 1 || d == 12) return false;
  }
  return true;
}

Reading PysolReader::Read(const Bitmap& window) {
  Reading reading;
  reading.fresh = true;
  if (!ReadPysolTable(window, cards_, table_)) {
    reading.board = liveBoard_;
    reading.cardPoints = livePoints_;
    return reading;
  }
  const PysolLayout& layout = table_.layout;
  reading.screen = ScreenKind::kGameTable;
  reading.origin = {layout.canvas.left, layout.canvas.top};
  reading.tableArea = layout.canvas;
  // A draw is a click on the stock; PySolFC's Three Peaks has no wild card.
  reading.points.DrawPoint = table_.stockCentre;
  reading.points.EyePoint = kNoPoint;
  reading.points.WildPoint = kNoPoint;
  reading.newDeal = dealLatch_.Observe(FreshDeal(table_), liveBoard_);

  BeginTableRead(liveBoard_);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 10; ++col) {
      const PysolTable::Seen& seen = table_.faceUp[row][col];
      if (seen.rank != 0)
        RecordTableauSlot(liveBoard_, livePoints_, seen.rank, seen.suit, row, col, seen.centre);
    }
  }
  if (table_.waste.rank != 0)
    RecordWasteTop(liveBoard_, livePoints_, table_.waste.rank, table_.waste.suit,
                   table_.waste.centre);
  const StockState stock = table_.stockLeft                      ? StockState::kDraws
                           : CountTableauVisible(liveBoard_) > 0 ? StockState::kSpent
                                                                 : StockState::kUnknown;
  reading.board = liveBoard_;
  reading.cardPoints = livePoints_;
  reading.position = BoardPosition(liveBoard_, stock, false, reading.newDeal);
  return reading;
}

}  // namespace tallowin
