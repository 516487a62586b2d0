/*
 * Turns one capture of a window into a reading of a three-peaks table. The layout is checked or
 * searched for first, then places already cleared are struck out, the waste is picked out, and the
 * uncovered cards are read through the card memory. From the resulting table come the recorded
 * board and whether the deal is over. The layout, the cleared places, the previous capture and the
 * sure cards carry over from call to call, so captures must be passed in the order they were
 * taken.
 */
#include "games/unknown/unknown_reading.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "engine/tableau.h"
#include "vision/image.h"

namespace tallowin {

namespace {

bool SameSize(const Bitmap& a, const Bitmap& b) {
  return a.Width() == b.Width() && a.Height() == b.Height();
}

// The slots that cover (row, col): (row - 1, col) and (row - 1, col + 1).
bool Covered(const std::array<bool, kTableauSlots>& occupied, int row, int col) {
  // Row 0 is the front row, so nothing lies on it.
  if (row == 0) return false;
  for (int c : {col, col + 1}) {
    const int slot = TableauSlot(row - 1, c);
    // A negative slot means that row has no place there, and such a place covers nothing.
    if (slot >= 0 && occupied[static_cast<std::size_t>(slot)]) return true;
  }
  return false;
}

// One number per card: the suit's index is 0 to 3, so ranks never overlap. The king of hearts
// gives 13 * 4 + 1 = 53 + 0 only if H came second, which it does in this order. An unknown suit
// gives -1.
int CardKey(int rank, char suit) {
  const char* suits = "SHDC";
  for (int i = 0; i < 4; ++i) {
    if (suits[i] == suit) return rank * 4 + i;
  }
  return -1;
}

Bitmap CardPicture(const Bitmap& window, const Rect& r) {
  return CropBitmap(window, r.left, r.top, r.right, r.bottom);
}

}  // namespace

Bitmap ButtonPictureAt(const Bitmap& capture, Point at) {
  const int r = kButtonPictureRadius;
  // A square that would cross the capture's edge gives an empty picture instead of a clipped one,
  // so pictures taken here have sides of 2r + 1 pixels and can be compared by position.
  if (at.x - r < 0 || at.y - r < 0 || at.x + r >= capture.Width() || at.y + r >= capture.Height())
    return {};
  return CropBitmap(capture, at.x - r, at.y - r, at.x + r, at.y + r);
}

bool ButtonShows(const Bitmap& capture, const NewDealButton& button) {
  if (!button.Known()) return false;
  const Bitmap now = ButtonPictureAt(capture, button.at);
  if (now.Empty() || !SameSize(now, button.picture)) return false;
  // Nearly the same: a button's text may be drawn a shade apart from one
  // showing to the next, and a pointer may lie over part of it.
  int differ = 0;
  const int side = now.Width();
  for (int y = 0; y < side; ++y) {
    const std::uint8_t* a = now.Row(y);
    const std::uint8_t* b = button.picture.Row(y);
    for (int x = 0; x < side * 3; ++x) differ += std::abs(a[x] - b[x]) > 24;
  }
  // Fewer than a tenth of the channel values may differ. A picture 21 pixels wide has 21 * 21 * 3
  // = 1323 values: 132 differing ones still pass, 133 do not.
  return differ * 10 < side * side * 3;
}

bool UnknownReader::PlaceLayout(const Bitmap& window, PeaksCheck& check) {
  if (layout_.found) {
    // The known layout is tried first, and the full search runs only when it no longer holds. If
    // that search fails too, the old layout stays for a later capture.
    check = CheckPeaksLayout(window, layout_);
    if (check.holds) return true;
  }
  PeaksLayout found = FindPeaksLayout(window);
  if (!found.found) return false;
  // The same table found again (a new deal in the same look) keeps the
  // stock and waste it had told apart.
  if (layout_.found && found.cardWidth == layout_.cardWidth &&
      found.cardHeight == layout_.cardHeight && std::abs(found.frontLeft - layout_.frontLeft) < 2 &&
      std::abs(found.frontTop - layout_.frontTop) < 2 && layout_.stock >= 0 && found.stock < 0) {
    // The stock and waste are indexes into this list, so all three must be taken over together.
    found.offTableau = layout_.offTableau;
    found.stock = layout_.stock;
    found.stockBackKnown = layout_.stockBackKnown;
    std::copy(std::begin(layout_.stockBack), std::end(layout_.stockBack), found.stockBack);
    found.waste = layout_.waste;
  }
  layout_ = std::move(found);
  // Cleared places belong to the layout they were seen in; kept on, they would hide cards of the
  // new one.
  cleared_ = {};
  check = CheckPeaksLayout(window, layout_);
  // The layout was just found in this same picture, so it holds whatever the check says.
  check.holds = true;
  return true;
}

// A place once seen empty stays empty until all the places show a card at once, which marks a new
// deal. Something drawn over a cleared place is thus not taken for a card.
void UnknownReader::KeepCleared(PeaksCheck& check) {
  bool all = true;
  for (const bool occupied : check.occupied) all = all && occupied;
  if (all) {
    cleared_ = {};
    return;
  }
  for (std::size_t s = 0; s < kTableauSlots; ++s) {
    if (cleared_[s]) check.occupied[s] = false;
    cleared_[s] = !check.occupied[s];
  }
}

void UnknownReader::FindWaste(const Bitmap& window) {
  const int off = static_cast<int>(layout_.offTableau.size());
  if (layout_.waste >= 0 && layout_.waste < off) return;
  layout_.waste = -1;
  // One card besides the stock: that is the waste.
  int others = 0, other = -1;
  // With two cards off the tableau and the stock at index 0, only index 1 is left and is the
  // waste. While the stock is unknown (-1), every card here counts.
  for (int i = 0; i < off; ++i) {
    if (i == layout_.stock) continue;
    ++others;
    other = i;
  }
  if (others == 1) {
    layout_.waste = other;
    return;
  }
  // Several: the one that changed since the last capture, a draw between.
  if (!previous_.Empty() && SameSize(previous_, window)) ResolveWaste(previous_, window, layout_);
}

void UnknownReader::ReadCards(const Bitmap& window, const PeaksCheck& check) {
  table_ = {};
  std::vector<Bitmap> pictures;
  // Runs parallel to the pictures: entry i is where reading i goes. The pointers lead into the
  // table, which must not be replaced before the readings are stored.
  std::vector<UnknownTable::Seen*> seen;
  for (std::size_t s = 0; s < kTableauSlots; ++s) {
    if (!check.occupied[s]) continue;
    const TableauPlace& place = kTableauShape[s];
    if (Covered(check.occupied, place.row, place.col)) {
      table_.faceDown[place.row][place.col] = true;
      continue;
    }
    pictures.push_back(CardPicture(window, layout_.slots[s]));
    UnknownTable::Seen& at = table_.faceUp[place.row][place.col];
    at.centre = CentreOf(layout_.slots[s]);
    seen.push_back(&at);
  }
  const auto off = [&](int i) -> const Rect* {
    if (i < 0 || i >= static_cast<int>(layout_.offTableau.size())) return nullptr;
    return &layout_.offTableau[static_cast<std::size_t>(i)];
  };
  if (off(layout_.waste) != nullptr && check.wasteShows) {
    pictures.push_back(CardPicture(window, check.wasteTop));
    table_.waste.centre = CentreOf(check.wasteTop);
    seen.push_back(&table_.waste);
  }
  if (const Rect* stock = off(layout_.stock)) {
    table_.stockCentre = CentreOf(*stock);
    table_.stockLeft = check.stockShows;
  }
  const std::vector<CardReading> readings = memory_.ReadAll(pictures);
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const CardReading& r = readings[i];
    // The rank stays 0 while the centre is already set, so a doubted card remains known by its
    // place.
    if (r.doubtful || r.rank == 0) {
      ++table_.unsure;
      continue;
    }
    seen[i]->rank = r.rank;
    seen[i]->suit = r.suit;
    const int key = CardKey(r.rank, r.suit);
    // The first sure picture of a card is kept; only naming the card replaces it.
    if (key >= 0 && !sure_.contains(key)) sure_[key] = {r.rank, r.suit, pictures[i]};
  }
}

std::vector<UnknownReader::SureCard> UnknownReader::SureCards() const {
  std::vector<SureCard> cards;
  for (const auto& [key, card] : sure_) cards.push_back(card);
  return cards;
}

bool UnknownReader::TakeCard(const Bitmap& picture, int rank, char suit) {
  const int key = CardKey(rank, suit);
  // The sure cards change only once the memory has accepted the picture, so the two do not drift
  // apart.
  if (key < 0 || !memory_.Name(picture, rank, suit)) return false;
  sure_[key] = {rank, suit, picture};
  return true;
}

bool UnknownReader::NoMoveLeft() const {
  // A stock with cards, an unread waste or any doubted card leaves a move possible, so the deal is
  // not called over.
  if (table_.stockLeft || table_.waste.rank == 0 || table_.unsure > 0) return false;
  bool anyCard = false;
  for (const TableauPlace& place : kTableauShape) {
    anyCard = anyCard || table_.faceDown[place.row][place.col];
    const int rank = table_.faceUp[place.row][place.col].rank;
    if (rank == 0) continue;
    anyCard = true;
    if (RanksAdjacent(rank, table_.waste.rank, rules_.wrap)) return false;
  }
  // An empty tableau gives false here; the caller tests for that end separately.
  return anyCard;
}

Reading UnknownReader::Read(const Bitmap& window) {
  dealOver_ = false;
  PeaksCheck check;
  if (window.Empty() || !PlaceLayout(window, check)) {
    previous_ = window;
    Reading reading = live_.AsRecorded();
    reading.fresh = true;
    return reading;
  }
  // This must come before the cards are read, since a place wrongly held occupied would make the
  // cards behind it count as covered.
  KeepCleared(check);
  if (layout_.waste < 0) {
    FindWaste(window);
    if (layout_.waste >= 0) {
      // The first check ran with no waste known. Only the waste's fields are copied, so the places
      // struck out above stay struck out.
      const PeaksCheck found = CheckPeaksLayout(window, layout_);
      check.wasteShows = found.wasteShows;
      check.wasteTop = found.wasteTop;
    }
  }
  // Replaced only now, because finding the waste compares this capture with the one before.
  previous_ = window;
  ReadCards(window, check);
  const Rect area{0, 0, window.Width() - 1, window.Height() - 1};
  if (table_.unsure > 0) {
    // A card read with doubt is not played from: the table then reads as one
    // with no card, as when no card is read at all, and the reading says why.
    Reading reading = live_.AsRecorded();
    reading.fresh = true;
    reading.screen = ScreenKind::kGameTable;
    reading.tableArea = area;
    reading.points = {kNoPoint, kNoPoint, kNoPoint};
    ClearVisible(reading.board);
    ClearPivot(reading.board);
    return reading;
  }
  Reading reading = live_.Record(table_, area, ShowsFreshDeal(table_));
  bool tableauLeft = false;
  for (const bool occupied : check.occupied) tableauLeft = tableauLeft || occupied;
  dealOver_ = !tableauLeft || NoMoveLeft();
  if (dealOver_) {
    reading.screen = ScreenKind::kBetweenGames;
    if (ButtonShows(window, button_)) {
      const Point at = button_.at;
      // A small target around the remembered point, 7 pixels each way: a point at (100, 50) gives
      // 97 to 103 across and 47 to 53 down.
      reading.button = GameButton{{at.x - 3, at.y - 3, at.x + 3, at.y + 3}, true};
    }
  }
  return reading;
}

}  // namespace tallowin
