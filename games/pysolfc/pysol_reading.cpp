#include "games/pysolfc/pysol_reading.h"

#include "engine/tableau.h"

namespace tallowin {

PysolReader::PysolReader() {
  faceSeen_.fill(-1);
  const CardsetInUse inUse = CurrentCardset();
  setName_ = inUse.name;
  digits_ = CountDigits(inUse.font);
  if (!inUse.folder.empty()) cards_.Load(inUse.folder, inUse.back);
}

PysolReader::PysolReader(const std::string& cardsetFolder, const std::string& back)
    : setName_(CardsetName(cardsetFolder)) {
  faceSeen_.fill(-1);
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

namespace {

// A face's index, suit * 13 + rank - 1 (suits C D H S); -1 for none.
int FaceIndex(const PysolTable::Seen& seen) {
  for (int suit = 0; suit < 4; ++suit) {
    if (seen.rank >= 1 && seen.rank <= 13 && PysolCardset::kSuitOrder[suit] == seen.suit)
      return suit * 13 + seen.rank - 1;
  }
  return -1;
}

}  // namespace

void PysolReader::NoteSlots() {
  if (FreshDeal(table_)) {
    backSeen_.fill(false);
    faceSeen_.fill(-1);
    wasteSeen_ = 0;
  }
  if (const int waste = FaceIndex(table_.waste); waste >= 0)
    wasteSeen_ |= std::uint64_t{1} << waste;
  auto shows = [&](int row, int col) {
    return row >= 0 && col >= 0 && col < 10 &&
           (table_.faceDown[row][col] || table_.faceUp[row][col].rank != 0);
  };
  table_.undrawn = 0;
  for (int slot = 0; slot < kTableauSlots; ++slot) {
    const TableauPlace& place = kTableauShape[static_cast<std::size_t>(slot)];
    const std::size_t at = static_cast<std::size_t>(slot);
    backSeen_[at] = backSeen_[at] || table_.faceDown[place.row][place.col];
    if (const int face = FaceIndex(table_.faceUp[place.row][place.col]); face >= 0) {
      // A card already played, or seen at another slot, is a face drawn
      // amiss (or misread): it is no card to play from.
      bool elsewhere = (wasteSeen_ >> face & 1) != 0 && FaceIndex(table_.waste) != face;
      for (int other = 0; other < kTableauSlots; ++other)
        elsewhere =
            elsewhere || (other != slot && faceSeen_[static_cast<std::size_t>(other)] == face);
      if (elsewhere) {
        ++table_.undrawn;
        continue;
      }
      faceSeen_[at] = face;
    }
    if (shows(place.row - 1, place.col) || shows(place.row - 1, place.col + 1)) continue;
    // Nothing in front: PySolFC turns the card face up at once, and the
    // card leaves only for the waste, where it shows. A back, or no card
    // where one was seen face down only, or face up but never on the waste,
    // is a card not drawn as it is.
    const int face = faceSeen_[at];
    if (table_.faceDown[place.row][place.col] ||
        (table_.faceUp[place.row][place.col].rank == 0 &&
         (face < 0 ? backSeen_[at] : (wasteSeen_ >> face & 1) == 0)))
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
