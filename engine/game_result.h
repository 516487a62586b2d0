#pragma once

#include "engine/card.h"
#include "engine/position.h"

namespace tallowin {

struct GameResult {
  bool won = false;
  int cardsLeft = 0;  // tableau cards still on the table

  friend bool operator==(const GameResult&, const GameResult&) = default;
};

// How a game ended, judged from the last position read of its table (its
// cards as recorded, the seen ones among them, and the position itself) just
// before the game gave way to its screen between deals. The last plays come
// too fast to be read, so a table whose remaining cards all show and can all
// be played off from the waste top, without drawing or a wild card from the
// hand, counts as won; anything else as lost with the cards it still held,
// face-down slots counted by the tableau's shape. `wrap`: the game's rule for
// king and ace.
GameResult ReadGameResult(const CardBoard& board, const Position& position, bool wrap = true);

// The tableau cards a reading still holds, face-down slots counted by the
// tableau's shape, whether or not they could be played off.
int ReadCardsLeft(const CardBoard& board, const Position& position);

}  // namespace tallowin
