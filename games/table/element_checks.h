#pragma once

#include "games/reading.h"
#include "games/table/game_locator.h"
#include "games/table/table_geometry.h"

namespace tallowin {

// Which of the screen's buttons and markers show on a frame, by template
// searches in their rectangles. Checks only the elements that the kind of
// screen can show. Some checks move their element's rectangle to where the
// button was found (the Continue buttons, the Play Again look that matched).
ScreenElements CheckElements(Frame& frame, ScreenKind kind, ElementRects& rects);

// Whether the wild card's picture shows in the area.
bool FindWildCard(Frame& frame, const Rect& area);

}  // namespace tallowin
