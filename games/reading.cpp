/*
 * Converts between what was read off the screen and what the engine works with, in both
 * directions. Recorded cards and screen elements become a Position, and a chosen move becomes a
 * click point on the same Reading. Tableau slots link the two: a slot filled from a card's row and
 * column is later looked up on the board by that same place. The remaining checks judge a reading
 * or a planned click without changing either.
 */
#include "games/reading.h"

#include "engine/game_result.h"
#include "engine/tableau.h"

namespace tallowin {

namespace {

// The card showing at a tableau slot of `board`, or nothing.
const Card* CardAtSlot(const CardBoard& board, int slot) {
  if (slot < 0 || slot >= kTableauSlots) return nullptr;
  const TableauPlace place = kTableauShape[static_cast<std::size_t>(slot)];
  for (const Card& card : board) {
    // A pivot is the waste card, so its row and column must not pass for a tableau place.
    if (card.visible && !card.pivot && card.row == place.row && card.col == place.col) return &card;
  }
  return nullptr;
}

}  // namespace

Position BoardPosition(const CardBoard& board, StockState stock, bool wildInHand, bool newDeal) {
  Position position;
  for (const Card& card : board) {
    if (card.pivot) {
      // The first pivot in board order wins, and it counts even when not marked visible, because
      // this test comes before the visibility check.
      if (!position.waste) position.waste = CardFace{card.rank, card.suit};
      continue;
    }
    const int slot = TableauSlot(card.row, card.col);
    if (!card.visible || slot < 0) continue;
    position.tableau[static_cast<std::size_t>(slot)] = {SlotState::kFaceUp, {card.rank, card.suit}};
  }
  // Has to follow the loop, since the covered slots are worked out from the face-up cards already
  // placed.
  CoverHiddenSlots(position);
  position.stock = stock;
  position.wildInHand = wildInHand;
  position.newDeal = newDeal;
  return position;
}

Position TablePosition(const CardBoard& board, const ScreenElements& elements, bool newDeal) {
  // The draw button outranks the eye marker if both show; with neither, the stock stays unknown
  // rather than spent.
  const StockState stock = elements.drawButton  ? StockState::kDraws
                           : elements.eyeMarker ? StockState::kSpent
                                                : StockState::kUnknown;
  return BoardPosition(board, stock, elements.wildCardAvailable, newDeal);
}

std::optional<GameButton> TableButton(const ScreenElements& elements,
                                      const std::array<Rect, kScreenElementCount>& rects) {
  const std::optional<ScreenElement> dialog = elements.FirstDialog();
  if (!dialog) return std::nullopt;
  return GameButton{rects[static_cast<std::size_t>(*dialog)], *dialog == kPlayAgainButton};
}

Point CardPoint(const Reading& reading, int slot) {
  const Card* card = CardAtSlot(reading.board, slot);
  return card != nullptr ? reading.cardPoints.Of(*card) : kNoPoint;
}

Point TableMovePoint(const Move& move, const Reading& reading) {
  switch (move.kind) {
    case MoveKind::kCard:
      return CardPoint(reading, move.slot);
    case MoveKind::kDraw:
      // An unknown stock still goes to the draw point.
      return reading.position.stock == StockState::kSpent ? reading.points.EyePoint
                                                          : reading.points.DrawPoint;
    case MoveKind::kWild:
      return reading.points.WildPoint;
    default:
      return kNoPoint;
  }
}

Point CardOrStockPoint(const Move& move, const Reading& reading) {
  switch (move.kind) {
    case MoveKind::kCard:
      return CardPoint(reading, move.slot);
    case MoveKind::kDraw:
      return reading.points.DrawPoint;
    default:
      return kNoPoint;
  }
}

bool ClickEndsDeal(const GameAction& action, const Reading& reading) {
  if (action.IsButton()) return false;
  switch (action.move.kind) {
    case MoveKind::kCard:
      // The reading predates the click, so the card about to be played is still counted: one left
      // means this click empties the tableau.
      return ReadCardsLeft(reading.board, reading.position) == 1;
    case MoveKind::kDraw:
      return reading.position.stock == StockState::kSpent;
    default:
      return false;
  }
}

bool NoCardRead(const Reading& reading) {
  if (!reading.OnGameTable() || reading.position.waste) return false;
  for (const SlotContent& slot : reading.position.tableau) {
    if (slot.state == SlotState::kFaceUp) return false;
  }
  return true;
}

}  // namespace tallowin
