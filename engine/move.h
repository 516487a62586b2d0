#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "engine/card.h"
#include "engine/screen_state.h"

namespace tallowin {

inline constexpr Point kNoPoint{-1, -1};

// What the engine decides to do next, in the game's own terms; the game's
// geometry turns it into a point to click.
enum class MoveKind : std::uint8_t {
  kNone,     // nothing to do
  kCard,     // play a face-up card onto the waste
  kDraw,     // turn a card from the stock (the draw button)
  kWild,     // play the wild card
  kEndGame,  // the stock is spent and nothing plays: the eye marker ends the deal
  kElement,  // a button or dialog of the screen (Play Again, Continue...)
};

struct Move {
  MoveKind kind = MoveKind::kNone;
  int card = -1;  // kCard: the card's index on the board searched
  int row = -1;   // kCard: its tableau place; -1 for a card off the tableau
  int col = -1;
  ScreenElement element = kUnusedArea0;  // kElement

  static Move PlayCard(const CardBoard& board, int index) {
    const Card& c = board[index];
    return Move{MoveKind::kCard, index, c.row, c.col};
  }
  static Move Draw() { return Move{MoveKind::kDraw}; }
  static Move Wild() { return Move{MoveKind::kWild}; }
  static Move EndGame() { return Move{MoveKind::kEndGame}; }
  static Move Click(ScreenElement element) { return Move{MoveKind::kElement, -1, -1, -1, element}; }

  bool IsNone() const { return kind == MoveKind::kNone; }
  friend bool operator==(const Move&, const Move&) = default;
};

// Fallback click points in game-window coordinates: the draw button, the eye
// marker, the wild card.
struct FallbackPoints {
  Point DrawPoint{0, 0};
  Point EyePoint{0, 0};
  Point WildPoint{0, 0};
  friend bool operator==(const FallbackPoints&, const FallbackPoints&) = default;
};

// The point a move clicks on the board it was decided on: a card's own click
// point, the fallback point of a draw, the wild card or the end of a deal.
// kNoPoint for no move and for screen elements, which are clicked anywhere
// on their rectangle.
inline Point PointOnBoard(const Move& move, const CardBoard& board, const FallbackPoints& points) {
  switch (move.kind) {
    case MoveKind::kCard:
      if (move.card < 0 || move.card >= board.size()) return kNoPoint;
      return Point{board[move.card].x, board[move.card].y};
    case MoveKind::kDraw:
      return points.DrawPoint;
    case MoveKind::kWild:
      return points.WildPoint;
    case MoveKind::kEndGame:
      return points.EyePoint;
    default:
      return kNoPoint;
  }
}

}  // namespace tallowin
