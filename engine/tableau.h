#pragma once

#include <array>

namespace tallowin {

// A place of the tableau: row 0 is the front row of ten cards, row 3 the
// three peak tops; the card at (row, col) is covered by (row - 1, col) and
// (row - 1, col + 1).
struct TableauPlace {
  int row;
  int col;
};

inline constexpr int kTableauSlots = 28;

// The tableau's 28 places, front row first and left to right within a row.
// A slot number is an index into this table.
inline constexpr std::array<TableauPlace, kTableauSlots> kTableauShape = {{
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9},
    {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {2, 0},
    {2, 1}, {2, 3}, {2, 4}, {2, 6}, {2, 7}, {3, 0}, {3, 3}, {3, 6},
}};

// The slot number of (row, col); -1 for a place the tableau does not have.
constexpr int TableauSlot(int row, int col) {
  for (int s = 0; s < kTableauSlots; ++s) {
    if (kTableauShape[static_cast<std::size_t>(s)].row == row &&
        kTableauShape[static_cast<std::size_t>(s)].col == col)
      return s;
  }
  return -1;
}

}  // namespace tallowin
