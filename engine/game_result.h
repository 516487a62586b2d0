#pragma once

#include "engine/card.h"
#include "engine/screen_state.h"

namespace tallowin {

struct GameResult {
  bool won = false;
  int cardsLeft = 0;  // tableau cards still on the table

  friend bool operator==(const GameResult&, const GameResult&) = default;
};

// How a game ended, judged from the last reading of its table (the board as
// the reader recorded it and the screen elements) just before the game gave way
// to the between-games screen. The last plays come too fast to be read, so a
// table whose remaining cards all show and can all be played off from the
// waste top, without drawing or a wild card from the hand, counts as won;
// anything else as lost with the cards it still held, face-down slots
// counted by the tableau's shape.
GameResult ReadGameResult(const CardBoard& board, const ScreenElements& elements);

}  // namespace tallowin
