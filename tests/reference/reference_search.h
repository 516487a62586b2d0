#pragma once

#include <cstdint>

#include "engine/card.h"

namespace tallowin {

// The move search written the plain way: a full copy of the board for every
// play explored. Slow, and kept only to check and measure Explore against it.
// Has its own statistics and its own copy of the scoring rule (nothing of
// the engine's search); same contract as ExploreCards.
std::int64_t ExploreByCopy(const CardBoard& board, Card pivot, int& card, int& length, bool wrap);

}  // namespace tallowin
