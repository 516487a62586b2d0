#include "games/pysolfc/pysol_reading.h"

#include "engine/tableau.h"

namespace tallowin {

PysolReader::PysolReader() {
  const CardsetInUse inUse = CurrentCardset();
  setName_ = inUse.name;
  if (!inUse.folder.empty()) cards_.Load(inUse.folder, inUse.back);
}

PysolReader::PysolReader(const std::string& cardsetFolder, const std::string& back)
    : setName_(CardsetName(cardsetFolder)) {
  cards_.Load(cardsetFolder, back);
}

bool FreshDeal(const PysolTable& table) {
  return ShowsFreshDeal(table);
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
  if (!ReadPysolTable(window, cards_, table_)) {
    Reading reading = live_.AsRecorded();
    reading.fresh = true;
    return reading;
  }
  ReadPysolCounts(window, digits_, table_);
  Reading reading = live_.Record(table_, table_.layout.canvas, FreshDeal(table_));
  if (table_.stockCount >= 0) reading.stockCount = table_.stockCount;
  return reading;
}

}  // namespace tallowin
