#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/card.h"
#include "engine/move.h"
#include "engine/reading.h"
#include "engine/screen_state.h"

namespace tallowin {

// Moves and screen elements in test failure messages.
inline void PrintTo(const Move& move, std::ostream* out) {
  static constexpr const char* kKinds[] = {"none", "card", "draw", "wild", "end game", "element"};
  *out << kKinds[static_cast<int>(move.kind)];
  if (move.kind == MoveKind::kCard) {
    *out << " #" << move.card << " at (" << move.row << "," << move.col << ")";
  }
  if (move.kind == MoveKind::kElement) *out << " " << static_cast<int>(move.element);
}
inline void PrintTo(const ScreenElements& elements, std::ostream* out) {
  *out << StateText(elements);
}

}  // namespace tallowin

namespace tallowin::testing {

// Slot centres of the practice table for a game origin at (300, 150).
inline constexpr int kOriginX = 300;
inline constexpr int kOriginY = 150;
inline int SlotX(int row, int col) {
  static constexpr int kLeft[4] = {-219, -186, -152, -119};
  return kOriginX + kLeft[row] + 67 * col;
}
inline int SlotY(int row) {
  static constexpr int kTop[4] = {161, 108, 53, -3};
  return kOriginY + kTop[row];
}
inline constexpr int kWasteX = kOriginX + 83;
inline constexpr int kWasteY = kOriginY + 285;

// A reading of the game table showing `elements` over `board`.
inline Reading TableReading(const CardBoard& board, const ScreenElements& elements,
                            const FallbackPoints& points = {}) {
  Reading reading;
  reading.screen = ScreenKind::kGameTable;
  reading.elements = elements;
  reading.board = board;
  reading.points = points;
  reading.fresh = true;
  return reading;
}

// The move that plays the card of `rank` and `suit` on `board`.
inline Move PlayOf(const CardBoard& board, int rank, char suit) {
  for (int i = 0; i < board.size(); ++i) {
    if (board[i].rank == rank && board[i].suit == suit) return Move::PlayCard(board, i);
  }
  ADD_FAILURE() << "no card " << rank << suit << " on the board";
  return Move{};
}

// Builds boards the way the board reader records them.
class BoardBuilder {
 public:
  BoardBuilder() { ResetDeck(board_); }
  // A face-up tableau card at (row, col).
  BoardBuilder& Show(int rank, char suit, int row, int col) {
    SetCardPlace(board_, rank, suit, row, col, SlotX(row, col), SlotY(row));
    return *this;
  }
  // The waste top.
  BoardBuilder& Waste(int rank, char suit) {
    SetCardPlace(board_, rank, suit, -1, -1, kWasteX, kWasteY);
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
