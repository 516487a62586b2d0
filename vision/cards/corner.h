#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"

// Finding a card's corner index: the rank glyph in the top-left corner and
// the small suit pip below it. A card picture is cut from a capture, so it
// may carry a few pixels of background at its edges; the card's paper is the
// colour that fills most of the corner, and ink is whatever differs from it.

namespace tallowin {

// A glyph's picture reduced to a fixed grid of ink amounts (0..255), its
// ink box's height over its width, and the ink's mean colour.
inline constexpr int kRankGridWidth = 10;
inline constexpr int kRankGridHeight = 14;
inline constexpr int kSuitGrid = 10;

struct GlyphShape {
  std::vector<std::uint8_t> grid;
  float aspect = 0;
  Colour colour = 0;
};

struct CornerIndex {
  bool found = false;      // a rank glyph was found
  bool suitFound = false;  // and a pip below it
  GlyphShape rank;
  GlyphShape suit;
  // Where the rank glyph and the pip are in the window.
  Rect rankBox{};
  Rect suitBox{};
  // The corner as cut: the card's top-left corner and the part of the card
  // that holds the index, exact pixels (what a deck memory compares).
  Rect window{};
  Bitmap pixels;
};

// Finds the index of `card`; found is false when the picture is too small or
// no glyph stands in its corner.
CornerIndex FindCornerIndex(const Bitmap& card);

// The card's top-left corner and the window of the index in `card`: cheap,
// and all a deck memory needs to cut the same pixels again.
bool CornerWindow(const Bitmap& card, Rect& window);

// The colour of the card's paper: what fills most of its top-left third.
Colour CardPaper(const Bitmap& card);

// The suit pip in `box` of `card` (a pip of the card's body), as the index's
// pip is reduced; an empty grid when the box is not in the card.
GlyphShape PipShape(const Bitmap& card, const Rect& box);

// The card picture turned upside down: the index most decks print again in
// the bottom-right corner is then in the top-left one.
Bitmap TurnedOver(const Bitmap& card);

}  // namespace tallowin
