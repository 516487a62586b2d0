#include "games/pysolfc/pysol_reading.h"

#include "engine/tableau.h"

namespace tallowin {

PysolReader::PysolReader() {
  const CardsetInUse inUse = CurrentCardset();
  setName_ = inUse.name;
  digits_ = CountDigits(inUse.font);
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

void PysolReader::NoteSlots() {
  if (FreshDeal(table_)) {
    backSeen_.fill(false);
    faceSeen_.fill(false);
  }
  auto shows = [&](int row, int col) {
    return row >= 0 && col >= 0 && col < 10 &&
           (table_.faceDown[row][col] || table_.faceUp[row][col].rank != 0);
  };
  table_.undrawn = 0;
  for (int slot = 0; slot < kTableauSlots; ++slot) {
    const TableauPlace& place = kTableauShape[static_cast<std::size_t>(slot)];
    const std::size_t at = static_cast<std::size_t>(slot);
    backSeen_[at] = backSeen_[at] || table_.faceDown[place.row][place.col];
    faceSeen_[at] = faceSeen_[at] || table_.faceUp[place.row][place.col].rank != 0;
    // A card leaves its slot only for the waste, face up: one seen only
    // face down that no longer shows, with nothing in front of it, is still
    // there, its face not drawn.
    if (backSeen_[at] && !faceSeen_[at] && !shows(place.row, place.col) &&
        !shows(place.row - 1, place.col) && !shows(place.row - 1, place.col + 1))
      ++table_.undrawn;
  }
}

Reading PysolReader::Read(const Bitmap& window) {
  if (!ReadPysolTable(window, cards_, table_)) {
    Reading reading = live_.AsRecorded();
    reading.fresh = true;
    return reading;
  }
  ReadPysolCounts(window, digits_, table_);
  NoteSlots();
  Reading reading = live_.Record(table_, table_.layout.canvas, FreshDeal(table_));
  if (table_.stockCount >= 0) reading.stockCount = table_.stockCount;
  return reading;
}

}  // namespace tallowin
