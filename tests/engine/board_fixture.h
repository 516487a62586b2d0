#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/board_state.h"
#include "engine/card.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/tableau.h"

namespace tallowin {

// Moves in test failure messages.
inline void PrintTo(const Move& move, std::ostream* out) {
  static constexpr const char* kKinds[] = {"none", "card", "draw", "wild"};
  *out << kKinds[static_cast<int>(move.kind)];
  if (move.kind == MoveKind::kCard) *out << " from slot " << move.slot;
}

}  // namespace tallowin

namespace tallowin::testing {

// The position of a board built below: its face-up cards at their slots
// (with the slots they cover face down) and its waste top; the stock and the
// wild card as given.
inline Position PositionOf(const CardBoard& board, StockState stock = StockState::kDraws,
                           bool wildInHand = false) {
  Position position;
  for (const Card& card : board) {
    const int slot = TableauSlot(card.row, card.col);
    if (card.pivot) {
      position.waste = CardFace{card.rank, card.suit};
    } else if (card.visible && slot >= 0) {
      position.tableau[static_cast<std::size_t>(slot)] = {SlotState::kFaceUp,
                                                          {card.rank, card.suit}};
    }
  }
  CoverHiddenSlots(position);
  position.stock = stock;
  position.wildInHand = wildInHand;
  return position;
}

// What the searches read of a board built below: its cards as recorded, the
// waste top read when it has one, the stock and the wild card as given.
inline BoardState StateOf(const CardBoard& board, StockState stock = StockState::kDraws,
                          bool wildInHand = false) {
  BoardState state;
  state.board = board;
  state.wasteRead = FindPivot(board).pivot;
  state.stock = stock;
  state.wildInHand = wildInHand;
  return state;
}

// The move that plays the card of `rank` and `suit` from its slot on `board`.
inline Move PlayOf(const CardBoard& board, int rank, char suit) {
  for (const Card& card : board) {
    const int slot = TableauSlot(card.row, card.col);
    if (card.rank == rank && card.suit == suit && slot >= 0) return Move::PlayCard(slot);
  }
  ADD_FAILURE() << "no card " << rank << suit << " in the tableau";
  return Move{};
}

// Builds boards the way the board reader records them.
class BoardBuilder {
 public:
  BoardBuilder() { ResetDeck(board_); }
  // A face-up tableau card at (row, col).
  BoardBuilder& Show(int rank, char suit, int row, int col) {
    SetCardPlace(board_, rank, suit, row, col);
    return *this;
  }
  // The waste top.
  BoardBuilder& Waste(int rank, char suit) {
    SetCardPlace(board_, rank, suit, -1, -1);
    SetPivot(board_, rank, suit);
    return *this;
  }
  // A card seen earlier (placed) that no longer shows.
  BoardBuilder& Gone(int rank, char suit, int row, int col) {
    Show(rank, suit, row, col);
    for (Card& c : board_) {
      if (c.rank == rank && c.suit == suit) c.visible = false;
    }
    return *this;
  }
  const CardBoard& Board() const { return board_; }
  operator const CardBoard&() const { return board_; }  // NOLINT

 private:
  CardBoard board_;
};

}  // namespace tallowin::testing
