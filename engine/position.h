#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/card.h"
#include "engine/tableau.h"

namespace tallowin {

// A card by its face: rank 1..13 (kWildRank for the wild card) and suit;
// rank 0 or suit kUnknownSuit for a face that could not be read.
struct CardFace {
  int rank = 0;
  char suit = kUnknownSuit;
  friend bool operator==(const CardFace&, const CardFace&) = default;
};

// What one tableau slot holds.
enum class SlotState : std::uint8_t {
  kEmpty,     // its card has been played (or was never dealt)
  kFaceDown,  // a card still covered by cards in front of it
  kFaceUp,    // a card whose face shows
};

struct SlotContent {
  SlotState state = SlotState::kEmpty;
  CardFace card;  // kFaceUp only
  friend bool operator==(const SlotContent&, const SlotContent&) = default;
};

// What a draw does now.
enum class StockState : std::uint8_t {
  kUnknown,  // the game shows neither (the deal is over, or it was not read whole)
  kDraws,    // a draw turns the next card of the stock onto the waste
  kSpent,    // the stock is empty: a draw ends the deal
};

// One position of a deal as a game reads it: everything the engine decides
// from, in the game's own terms.
struct Position {
  std::array<SlotContent, kTableauSlots> tableau{};  // by slot number (engine/tableau.h)
  std::optional<CardFace> waste;  // the waste top when it was read; the wild card as itself
  StockState stock = StockState::kUnknown;
  bool wildInHand = false;  // a wild card may be played onto the waste
  bool newDeal = false;     // this position starts a new deal

  friend bool operator==(const Position&, const Position&) = default;
};

// Marks face down every empty slot that a card in front of it still covers
// (face up or face down), for games that see only the faces.
void CoverHiddenSlots(Position& position);

// The cards seen since the deal began (tableau or waste), by board index.
class SeenCards {
 public:
  void Reset() { mask_ = 0; }
  void Add(const Position& position);
  bool Seen(int index) const {
    return index >= 0 && index < kDeckSize && (mask_ >> index & 1) != 0;
  }
  int Count() const;
  friend bool operator==(const SeenCards&, const SeenCards&) = default;

 private:
  std::uint64_t mask_ = 0;
};

// The board index of a face (board order of ResetDeck); -1 for no card.
int CardIndex(const CardFace& face);

}  // namespace tallowin
