#pragma once

#include <cstdint>

#include "engine/card.h"
#include "engine/position.h"

namespace tallowin {

// A position as the searches read it: the card records of the whole deck
// (the cards showing, and the cards seen since the deal began) and what the
// position tells beyond its cards.
struct BoardState {
  CardBoard board;
  bool wasteRead = false;  // the waste top is known: a move can follow it
  StockState stock = StockState::kUnknown;
  bool wildInHand = false;
  std::uint32_t faceDown = 0;  // tableau slots the game reports face down
};

// The card records of `position`: its face-up cards at their slots, its waste
// top as the pivot, and every card of `seen` marked seen and placed.
BoardState BoardStateOf(const Position& position, const SeenCards& seen);

}  // namespace tallowin
