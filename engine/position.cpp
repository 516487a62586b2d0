/*
 * Infers which empty-looking slots hold covered cards, and turns faces into board indexes that a
 * bit mask gathers, so a card read again in a later position counts once.
 */
#include "engine/position.h"

#include <bit>

#include "engine/expert_table.h"

namespace tallowin {

void CoverHiddenSlots(Position& position) {
  // Slots come front row first: the slots covering one are settled before it.
  for (int s = 0; s < kTableauSlots; ++s) {
    SlotContent& slot = position.tableau[static_cast<std::size_t>(s)];
    if (slot.state != SlotState::kEmpty) continue;
    for (std::uint32_t rest = SlotCovers(s); rest != 0; rest &= rest - 1) {
      const int front = std::countr_zero(rest);
      if (position.tableau[static_cast<std::size_t>(front)].state != SlotState::kEmpty) {
        slot.state = SlotState::kFaceDown;
        break;
      }
    }
  }
}

// Thirteen indexes per suit, in kSuits order: rank 12 of 'H' gives 2 * 13 + 12 - 1 = 37. The wild
// card takes the last index of the deck.
int CardIndex(const CardFace& face) {
  if (face.rank == kWildRank && face.suit == kWildSuit) return kDeckSize - 1;
  if (face.rank < 1 || face.rank > 13) return -1;
  constexpr char kSuits[4] = {'S', 'D', 'H', 'C'};
  for (int s = 0; s < 4; ++s) {
    if (kSuits[s] == face.suit) return s * 13 + face.rank - 1;
  }
  return -1;
}

void SeenCards::Add(const Position& position) {
  auto add = [this](const CardFace& face) {
    const int index = CardIndex(face);
    // An unread face gives -1, and a shift by a negative count is undefined.
    if (index >= 0) mask_ |= std::uint64_t{1} << index;
  };
  for (const SlotContent& slot : position.tableau) {
    if (slot.state == SlotState::kFaceUp) add(slot.card);
  }
  if (position.waste) add(*position.waste);
}

int SeenCards::Count() const {
  return std::popcount(mask_);
}

}  // namespace tallowin
