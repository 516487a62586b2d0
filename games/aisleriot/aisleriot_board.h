#pragma once

#include "base/bitmap.h"
#include "base/geometry.h"
#include "engine/card.h"
#include "games/aisleriot/card_theme.h"

namespace tallowin {

// Where Aisleriot draws Triple Peaks in its window, as functions of the green
// board's size. The board is eleven columns wide (the stock in the first,
// the waste from the second, the tableau from half a column in); every card
// is centred in its column. Rows are a vertical step apart, the peak tops
// one and a half steps below the stock and each row half a step below the
// one behind it. The step is the card's height while the width limits the
// cards, and the board's height over 4.5 when the height does.
struct AisleriotLayout {
  Rect board;         // the green board, inclusive, window coordinates
  int cardWidth = 0;  // 0 while only the empty stock shows: unknown
  int cardHeight = 0;
  int stockTop = 0;  // window y of the stock's top edge
  double columnStep = 0;
  double rowStep = 0;

  bool Valid() const { return cardHeight > 0; }
  // The top-left corner of a card at column `u` and `k` row steps below the
  // stock (both in board units, halves allowed).
  Point CardAt(double u, double k) const;
  // A tableau slot in the engine's numbering (row 0 the ten front cards).
  Point SlotAt(int row, int col) const;
};

// Finds the board and the card size in a capture of the window; an invalid
// layout when no board shows.
AisleriotLayout FindLayout(const Bitmap& window);

// What one capture shows, in the engine's terms.
struct AisleriotTable {
  struct Seen {
    int rank = 0;
    char suit = kUnknownSuit;
    Point centre;  // where a click plays it, window coordinates
  };
  AisleriotLayout layout;
  bool stockLeft = false;  // the stock still holds cards
  Point stockCentre;
  Seen faceUp[4][10];      // by row and column; rank 0: no face-up card
  bool faceDown[4][10]{};  // a back shows there
  Seen waste;              // rank 0: none
  int unsure = 0;          // cards shown whose face matched two faces alike
};

// Reads the cards of a capture with the theme's pictures (rendered at the
// card size found). False when there is no board or the theme cannot be
// rendered at its size. A card whose face is not sure is left out and
// counted in `unsure`.
bool ReadAisleriotTable(const Bitmap& window, CardTheme& theme, AisleriotTable& table);

// Whether the capture shows the theme's back (on the stock or a peak), at
// the size the board gives it: a quick test of which theme the game shows.
bool ShowsBackOf(const Bitmap& window, const CardTheme& theme);

// Whether the table holds any card read (a back, a face or the waste).
bool AnyCardRead(const AisleriotTable& table);

}  // namespace tallowin
