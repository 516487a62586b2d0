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
  Point origin;             // the game origin; (0, 0) when not located
  ScreenElements elements;  // which elements show
  CardBoard board;          // the cards as recorded up to this reading
  std::array<Rect, kScreenElementCount> elementRects{};
  FallbackPoints points;  // draw button, eye marker, wild card
  Rect tableArea;         // the game table's part of the window (inclusive); table readings only
  bool newDeal = false;   // this reading saw a new deal start
  bool fresh = false;     // read from a capture now, not repeated from before
  // The table's own buttons show where its marker puts them (the draw
  // button or the eye marker, one of which a table always shows): false for
  // a table seen at another scale, whose cards are not where they seem.
  bool aligned = true;

  bool Located() const { return screen != ScreenKind::kNone; }
  bool OnGameTable() const { return screen == ScreenKind::kGameTable; }
};

// Whether two readings show the same position: the same screen at the same
// place, the same elements, and the same cards face up where they were.
inline bool SamePosition(const Reading& a, const Reading& b) {
  if (a.screen != b.screen || a.origin != b.origin || !(a.elements == b.elements) ||
      a.board.size() != b.board.size())
    return false;
  for (int i = 0; i < a.board.size(); ++i) {
    const Card& x = a.board[i];
    const Card& y = b.board[i];
    if (x.visible != y.visible || x.pivot != y.pivot) return false;
    if (x.visible && (x.row != y.row || x.col != y.col || x.x != y.x || x.y != y.y)) return false;
  }
  return true;
}

}  // namespace tallowin
