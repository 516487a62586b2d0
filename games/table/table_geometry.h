#pragma once

#include <array>

#include "base/geometry.h"
#include "games/reading.h"
#include "games/screen_state.h"

namespace tallowin {

// The game table's layout as offsets from the game origin (the point the
// marker pictures fix), in game-window coordinates: the element rectangles,
// the card slots, the waste and the part of the table the window shows.
using ElementRects = std::array<Rect, kScreenElementCount>;

ElementRects ElementRectsAt(Point origin);
// The click points of the draw button, the eye marker and the wild card.
FallbackPoints FallbackPointsOf(const ElementRects& rects);

// Slot centres: the left-most column's of each row, then 67 pixels a column.
Point SlotCentre(Point origin, int row, int col);
Point WasteCentre(Point origin);
// Where the wild card shows when it is the waste top.
Rect WasteWildArea(Point origin);
// The part of the table that the board display shows.
Rect TableArea(Point origin);

}  // namespace tallowin
