#pragma once

#include <array>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "engine/card.h"
#include "games/pysolfc/pysol_cardset.h"
#include "games/pysolfc/pysol_count.h"

namespace tallowin {

// Where PySolFC draws Three Peaks in a capture of its window. In the game's
// own units (the set's card size) the tableau's card at (row, col) lies at
// (margin + step * (col + row / 2), margin + rowStep * (3 - row) / 2), the
// stock at (margin, 2 * margin + 2.5 * rowStep) and the waste one step right
// of it, fanning further right; the step is the card width plus a ninth, the
// row step the card height plus an eighth, the margin a ninth of the width.
// All of it is scaled by one factor to the window.
struct PysolLayout {
  Rect canvas;  // the table's part of the window, inclusive
  int cardWidth = 0;
  int cardHeight = 0;
  double step = 0;
  double rowStep = 0;
  double margin = 0;
  Point origin;  // the front row's first card's top-left corner, less the rows above

  bool Valid() const { return cardWidth > 0 && cardHeight > 0; }
  // The top-left corner of the tableau card at (row, col).
  Point SlotAt(int row, int col) const;
  Point StockAt() const;
};

// What one capture shows, in the engine's terms.
struct PysolTable {
  struct Seen {
    int rank = 0;  // 0: no face-up card
    char suit = kUnknownSuit;
    Point centre;  // where a click plays it, window coordinates
  };
  PysolLayout layout;
  bool stockLeft = false;
  Point stockCentre;
  Seen faceUp[4][10];
  bool faceDown[4][10]{};
  Seen waste;
  int unsure = 0;              // slots showing a card that could not be told for sure
  std::array<int, 3> baize{};  // the table's colour: blue, green, red
  // The numbers printed under the stock and the waste: how many cards each
  // holds; -1 when not read.
  int stockCount = -1;
  int wasteCount = -1;
  // Uncovered slots that show a back, or no card although theirs never went
  // to the waste (seen there face down only, or face up but never on the
  // waste): PySolFC has not drawn the card as it is yet.
  int undrawn = 0;
};

// Reads a capture of the window with the set's pictures, scaled to the card
// size the capture shows. False when no board shows.
bool ReadPysolTable(const Bitmap& window, PysolCardset& cards, PysolTable& table);

// Reads the numbers under the stock and the waste of a table read from the
// same capture into `table`; each stays -1 unless it was read and the two
// add up with the tableau's cards to the deck's 52.
void ReadPysolCounts(const Bitmap& window, CountDigits& digits, PysolTable& table);

}  // namespace tallowin
