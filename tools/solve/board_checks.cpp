/*
 * Finds the first reason why no game could show a board and words it as a message. One pass takes
 * the cards in board order, checks each alone and against those before it, and files tableau cards
 * by slot. A second pass compares face-up cards with their covers, which needs the grid to be
 * complete.
 */
#include "tools/solve/board_checks.h"

#include <algorithm>
#include <array>

#include "engine/deal.h"
#include "engine/tableau.h"

namespace tallowin {
namespace {

// ImpossibleBoard indexes its grid without a further bounds check, so these sizes must cover every
// row and column for which TableauSlot gives 0 or more.
constexpr int kRows = 4;
constexpr int kColumns = 10;

bool IsTableauSlot(int row, int col) {
  return TableauSlot(row, col) >= 0;
}

std::string Name(const Card& card) {
  return "card " + std::to_string(card.rank) + " " + std::string(1, card.suit);
}

std::string Slot(int row, int col) {
  return "row " + std::to_string(row) + ", col " + std::to_string(col);
}

bool InWindow(int x, int y) {
  return x >= 0 && y >= 0 && x <= kMaxClickCoordinate && y <= kMaxClickCoordinate;
}

}  // namespace

std::optional<std::string> ImpossibleBoard(const CardBoard& board, const CardPoints& points) {
  std::array<std::array<const Card*, kColumns>, kRows> slots{};
  const Card* waste = nullptr;
  for (const Card& card : board) {
    const bool placeless = card.row == -1 && card.col == -1;
    if (!placeless) {
      if (!IsTableauSlot(card.row, card.col)) {
        return Name(card) + " is at " + Slot(card.row, card.col) + ", which is no tableau slot";
      }
      // A reference to the grid cell, so the assignment below fills it and a later card with the
      // same row and col finds this one.
      const Card*& holder =
          slots[static_cast<std::size_t>(card.row)][static_cast<std::size_t>(card.col)];
      if (holder != nullptr) {
        return Name(*holder) + " and " + Name(card) + " are both at " + Slot(card.row, card.col);
      }
      holder = &card;
    }
    if (card.pivot) {
      if (waste != nullptr) return Name(*waste) + " and " + Name(card) + " are both the waste top";
      waste = &card;
    }
    if (card.visible && !card.pivot && placeless) {
      return Name(card) + " is face up but neither in the tableau nor the waste top";
    }
    const Point point = points.Of(card);
    const bool noPoint = point == kNoPoint;
    if (!noPoint && !InWindow(point.x, point.y)) {
      return Name(card) + " has the click point (" + std::to_string(point.x) + ", " +
             std::to_string(point.y) + "), outside 0.." + std::to_string(kMaxClickCoordinate);
    }
    if (card.visible && !card.pivot && noPoint) {
      return Name(card) + " is face up in the tableau but has no click point";
    }
  }
  // A face-up card at (r, c) lies under (r - 1, c) and (r - 1, c + 1).
  for (int row = 1; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      const Card* card = slots[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
      if (card == nullptr || !card->visible) continue;
      // For a card at (2, 3) these are (1, 3) and (1, 4). In column 9 the second would be column
      // 10, outside the grid, and counts as no cover.
      for (int c : {col, col + 1}) {
        const Card* cover =
            c < kColumns ? slots[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c)]
                         : nullptr;
        if (cover != nullptr && cover->visible) {
          return Name(*card) + " at " + Slot(row, col) + " is face up under face-up " +
                 Name(*cover);
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace tallowin
