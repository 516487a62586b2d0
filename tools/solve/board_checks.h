#pragma once

#include <optional>
#include <string>

#include "engine/card.h"
#include "games/card_points.h"

namespace tallowin {

// Largest click coordinate a position may give: X11 coordinates are 16-bit.
inline constexpr int kMaxClickCoordinate = 32767;

// Why no game can show `board`, or nothing when one can:
// - every card is either at no place (row and col -1) or in a tableau slot,
//   and no two cards share a slot;
// - at most one card is the waste top;
// - a face-up card is the waste top or lies in the tableau, and a face-up
//   tableau card has no face-up card covering it (so no more cards show than
//   the tableau and the waste hold);
// - a card that can be played has a click point in `points` inside the game
//   window (not (-1, -1), which means "no click").
std::optional<std::string> ImpossibleBoard(const CardBoard& board, const CardPoints& points);

}  // namespace tallowin
