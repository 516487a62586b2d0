#pragma once

#include <array>

#include "base/geometry.h"
#include "engine/card.h"
#include "engine/move.h"
#include "engine/screen_state.h"

namespace tallowin {

// The kinds of screen the locate pass tells apart.
enum class ScreenKind : int {
  kNone = 0,  // no game located
  kBetweenGames = 1,
  kGameTable = 3,
  kPageWithHouse = 7,
  kPageWithoutHouse = 8,
};

// One reading of the game's screen: what the board reader made of a capture
// of the game window. Everything in game-window coordinates.
struct Reading {
  ScreenKind screen = ScreenKind::kNone;
  Point origin;                  // the game origin; (0, 0) when not located
  ScreenElements elements;       // which elements show
  CardBoard board;               // the cards as recorded up to this reading
  std::array<Rect, kScreenElementCount> elementRects{};
  FallbackPoints points;         // draw button, eye marker, wild card
  bool newDeal = false;          // this reading saw a new deal start
  bool fresh = false;            // read from a capture now, not repeated from before

  bool Located() const { return screen != ScreenKind::kNone; }
  bool OnGameTable() const { return screen == ScreenKind::kGameTable; }
};

}  // namespace tallowin
