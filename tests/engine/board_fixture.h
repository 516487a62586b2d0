#pragma once

#include "engine/card.h"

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
