#pragma once

#include "base/bitmap.h"
#include "vision/cards/corner.h"

// The pips in a card's body. On the cards 2 to 10 of most decks the body
// holds as many pips as the rank, all alike and larger than the index: a
// count that tells the rank without reading any glyph.

namespace tallowin {

struct BodyPips {
  int count = 0;      // 2..10 when the body shows that many pips alike, else 0
  Colour colour = 0;  // their mean colour
  GlyphShape pip;     // the first of them, as an index's pip
};

// Counts the pips of `card`, leaving out what lies wholly in the window of
// either index (see CornerWindow): a glyph found there may be a faint
// index's neighbour, a pip of the body. A body with a picture, parts of
// other sizes or more than ten parts gives no count.
BodyPips CountBodyPips(const Bitmap& card);

}  // namespace tallowin
