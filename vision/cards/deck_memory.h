#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/bitmap.h"
#include "vision/cards/corner_model.h"

namespace tallowin {

// What one game has learned of its deck. A card read with confidence leaves
// the exact pixels of its corner behind, so that later reads of that card are
// one exact comparison; a card read with doubt is remembered as doubtful
// until the user names it. A capture's cards are read together: the 52 cards
// are all different, so two places read as one card are a misread, and both
// become doubtful.
class DeckMemory {
 public:
  explicit DeckMemory(const CornerModel& model = CornerModel::Builtin()) : model_(&model) {}

  // One card picture (see FindCornerIndex).
  CardReading Read(const Bitmap& card);
  // Every face-up card of one capture, in its order.
  std::vector<CardReading> ReadAll(std::span<const Bitmap> cards);

  // The user's name for the card whose picture this is: rank 1..13, suit
  // S, H, D or C. False when the picture has no corner or the name is none.
  bool Name(const Bitmap& card, int rank, char suit);

  // Pictures remembered: read with confidence (or named), and doubtful.
  std::size_t Sure() const;
  std::size_t Doubtful() const;
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    Bitmap corner;
    CardReading reading;
    bool named = false;
  };
  // Hash of the corner's pixels, or false when the picture has none.
  static bool CornerOf(const Bitmap& card, Bitmap& corner, std::uint64_t& hash);
  Entry* Find(const Bitmap& corner, std::uint64_t hash);
  void Erase(const Bitmap& corner, std::uint64_t hash);

  const CornerModel* model_;
  std::unordered_multimap<std::uint64_t, Entry> entries_;
};

// Marks doubtful every sure reading that another sure reading of the list
// shares: a deck holds each card once.
void MarkRepeatedCards(std::span<CardReading> readings);

}  // namespace tallowin
