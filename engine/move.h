#pragma once

#include <cstdint>

namespace tallowin {

// What the engine decides to do next, in the game's own terms; the game
// turns it into a point to click.
enum class MoveKind : std::uint8_t {
  kNone,  // nothing to do
  kCard,  // play the face-up card of a tableau slot onto the waste
  kDraw,  // turn a card from the stock; on a spent stock, end the deal
  kWild,  // play the wild card
};

struct Move {
  MoveKind kind = MoveKind::kNone;
  int slot = -1;  // kCard: the tableau slot (engine/tableau.h)

  static Move PlayCard(int slot) { return Move{MoveKind::kCard, slot}; }
  static Move Draw() { return Move{MoveKind::kDraw}; }
  static Move Wild() { return Move{MoveKind::kWild}; }

  bool IsNone() const { return kind == MoveKind::kNone; }
  friend bool operator==(const Move&, const Move&) = default;
};

}  // namespace tallowin
