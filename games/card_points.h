#pragma once

#include <array>

#include "base/geometry.h"
#include "engine/card.h"
#include "engine/position.h"

namespace tallowin {

inline constexpr Point kNoPoint{-1, -1};

// Where a reader last recorded each card, in game-window coordinates: the
// point a click on that card goes to. Kept beside the board, by card, so the
// engine's cards stay free of pixels; kNoPoint for a card never recorded.
class CardPoints {
 public:
  CardPoints() { points_.fill(kNoPoint); }

  Point Of(const Card& card) const { return Of(CardFace{card.rank, card.suit}); }
  Point Of(const CardFace& face) const {
    const int index = CardIndex(face);
    return index >= 0 ? points_[static_cast<std::size_t>(index)] : kNoPoint;
  }
  // An unknown face has no place to keep a point: it is dropped.
  void Set(const CardFace& face, Point point) {
    const int index = CardIndex(face);
    if (index >= 0) points_[static_cast<std::size_t>(index)] = point;
  }

  friend bool operator==(const CardPoints&, const CardPoints&) = default;

 private:
  std::array<Point, kDeckSize> points_;
};

}  // namespace tallowin
