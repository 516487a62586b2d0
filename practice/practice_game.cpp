/*
 * Plays one deal of the practice table by clicks and reports it in the board reader's terms. The
 * constructor lays out the cards, Click changes the state, and ReadTable describes that state
 * without changing the game. Both ask FaceUp, so the cards a read shows are the ones a click can
 * reach. Reading and clicking also share the slot centres and the element rectangles of one fixed
 * origin.
 */
#include "practice/practice_game.h"

#include "engine/tableau.h"
#include "games/screen_state.h"
#include "games/table/table_geometry.h"

namespace tallowin {

namespace {

// All four edges count as inside.
bool Inside(const Rect& r, Point p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

Rect PracticeGame::DrawRect() {
  return ElementRectsAt(kOrigin)[kDrawButton];
}
Rect PracticeGame::EyeRect() {
  return ElementRectsAt(kOrigin)[kEyeMarker];
}
Rect PracticeGame::WildRect() {
  return ElementRectsAt(kOrigin)[kWildCardAvailable];
}

PracticeGame::PracticeGame(const Deal& deal, int wilds, bool wrap)
    : wildsLeft_(wilds), wrap_(wrap) {
  std::size_t next = 0;
  auto place = [&](int card, int row, int col) {
    slots_[next++] = Slot{card, row, col, SlotCentre(kOrigin, row, col)};
  };
  // slots_ keeps the order of kTableauShape, which is also the order ReadTable records in.
  for (int s = 0; s < kTableauSlots; ++s) {
    const TableauPlace at = kTableauShape[static_cast<std::size_t>(s)];
    place(DealtAt(deal, s), at.row, at.col);
  }
  waste_ = deal.waste;
  stock_ = deal.stock;
}

const PracticeGame::Slot* PracticeGame::SlotAt(int row, int col) const {
  for (const Slot& slot : slots_) {
    if (slot.row == row && slot.col == col) return &slot;
  }
  return nullptr;
}

// A slot at row 2, column 3 is hidden while row 1 still holds a card at column 3 or 4. A place the
// shape lacks covers nothing.
bool PracticeGame::FaceUp(const Slot& slot) const {
  if (slot.card < 0) return false;
  if (slot.row == 0) return true;
  for (int c : {slot.col, slot.col + 1}) {
    const Slot* cover = SlotAt(slot.row - 1, c);
    if (cover != nullptr && cover->card >= 0) return false;
  }
  return true;
}

Reading PracticeGame::ReadTable(CardBoard& board, DealLatch& latch) const {
  Reading reading;
  reading.screen = ScreenKind::kGameTable;
  reading.origin = kOrigin;
  reading.fresh = true;
  reading.elementRects = ElementRectsAt(kOrigin);
  reading.points = FallbackPointsOf(reading.elementRects);
  ScreenElements& elements = reading.elements;
  elements.wildCardAvailable = wildsLeft_ > 0;
  // The draw button and the eye marker exclude each other: the eye takes over once the last stock
  // card is drawn.
  elements.drawButton = stockLeft_ > 0;
  elements.eyeMarker = stockLeft_ == 0;
  elements.dealMarker = dealt_;

  reading.newDeal = latch.Observe(elements.dealMarker, board);

  BeginTableRead(board);
  // What the reader would read at each slot: a card only where its face shows.
  for (const Slot& slot : slots_) {
    const bool showing = FaceUp(slot);
    const int rank = showing ? CardRank(slot.card) : 0;
    const char suit = showing ? CardSuit(slot.card) : kUnknownSuit;
    RecordTableauSlot(board, reading.cardPoints, rank, suit, slot.row, slot.col, slot.centre);
  }
  const int rank = Rank(waste_);
  const char suit = waste_ == kWild ? kWildSuit : CardSuit(waste_);
  RecordWasteTop(board, reading.cardPoints, rank, suit, WasteCentre(kOrigin));

  ClearEyeMarkerWhenTableauEmpty(board, elements);
  reading.board = board;
  reading.position = TablePosition(board, elements, reading.newDeal);
  return reading;
}

PracticeGame::Outcome PracticeGame::Click(Point point) {
  for (Slot& slot : slots_) {
    // The point must equal the centre exactly. Covered and played slots are passed over, so the
    // click can still reach the buttons below.
    if (slot.centre != point || !FaceUp(slot)) continue;
    // A wild on the waste takes any rank. A mismatch ends the click with the state unchanged.
    if (waste_ != kWild && !RanksAdjacent(CardRank(slot.card), Rank(waste_), wrap_)) {
      return Outcome::kMisclick;
    }
    waste_ = slot.card;
    slot.card = -1;
    --cardsLeft_;
    dealt_ = false;
    return Outcome::kPlayed;
  }
  if (Inside(DrawRect(), point) || Inside(EyeRect(), point)) {
    if (stockLeft_ == 0) return Outcome::kLost;
    // Walks the stock from the front: 23 left gives index 0, 1 left gives index 22. The empty
    // stock has returned above, as index 23 would be past the end.
    waste_ = stock_[static_cast<std::size_t>(23 - stockLeft_)];
    --stockLeft_;
    dealt_ = false;
    return Outcome::kDrew;
  }
  if (Inside(WildRect(), point) && wildsLeft_ > 0) {
    waste_ = kWild;
    --wildsLeft_;
    dealt_ = false;
    return Outcome::kPlayedWild;
  }
  return Outcome::kMisclick;
}

}  // namespace tallowin
