#pragma once

#include <string>

#include "engine/position.h"
#include "games/reading.h"

namespace tallowin {

// A card's face in words: "the king of diamonds (KD)", "the wild card";
// "an unread card" for a face that was not read.
std::string CardFaceText(const CardFace& face);

// What an action asks of the player on the reading it was decided from, in
// words: "play the king of diamonds (KD)", "draw a card from the stock",
// "end the deal: the stock is spent", "play the wild card", "press the
// game's button for the next deal"; empty for no action.
std::string ActionText(const GameAction& action, const Reading& reading);

}  // namespace tallowin
