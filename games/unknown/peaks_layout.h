#pragma once

#include <array>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "engine/tableau.h"

namespace tallowin {

// The three peaks of any TriPeaks, found from the outlines of its cards: 28
// places in rows of 10, 9, 6 and 3 from the front, each row half a column in
// from the one in front of it and a row step above it, the peak tops three
// columns apart. The stock and the waste are cards of the same size off the
// tableau. Rectangles are inclusive, in the picture's pixels.
struct PeaksLayout {
  bool found = false;
  // 0..1: how much of what shows the layout explains.
  double confidence = 0;
  int cardWidth = 0;
  int cardHeight = 0;
  double columnStep = 0;  // from one card of a row to the next
  double rowStep = 0;     // from one row's top to the next's
  double frontLeft = 0;   // top-left corner of the front row's first place
  double frontTop = 0;
  // Every place, by slot number (kTableauShape), and whether a card showed
  // there when the layout was found.
  std::array<Rect, kTableauSlots> slots{};
  std::array<bool, kTableauSlots> occupied{};
  // Cards of the same size off the tableau: the stock and waste are among
  // them. A card like the tableau's face-down ones is taken for the stock;
  // the waste is the one that changes when the stock is clicked
  // (ResolveWaste) and unknown until then.
  std::vector<Rect> offTableau;
  int stock = -1;  // index into offTableau; -1 when none looks face down
  // The mean colour across the top of the stock's back when the layout was
  // found: a stock spent may leave a card-shaped mark at its place, which
  // is no back. Not kept with a learned layout.
  bool stockBackKnown = false;
  double stockBack[3] = {0, 0, 0};
  int waste = -1;  // index into offTableau once known

  // The top-left corner of a place at (row, col) in the engine's numbering.
  Point PlaceAt(int row, int col) const;
};

// Finds the layout in a capture of a window; found is false when the card
// outlines do not make three peaks.
PeaksLayout FindPeaksLayout(const Bitmap& picture);

// A capture looked at again with the layout known: which places show a card,
// and whether the layout still holds (some card shows at a place of it, or
// the stock or the waste shows where it was).
struct PeaksCheck {
  bool holds = false;
  std::array<bool, kTableauSlots> occupied{};
  bool stockShows = false;
  bool wasteShows = false;
  // The waste's top card: at the waste's place, or further right where the
  // waste fans out and each card lies a little right of the one below.
  Rect wasteTop{};
};
PeaksCheck CheckPeaksLayout(const Bitmap& picture, const PeaksLayout& layout);

// After a click on the stock: the waste is the card off the tableau, other
// than the stock, whose picture changed between the two captures. False when
// none or more than one changed.
bool ResolveWaste(const Bitmap& before, const Bitmap& after, PeaksLayout& layout);

}  // namespace tallowin
