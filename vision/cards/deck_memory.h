#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/bitmap.h"
#include "vision/cards/body_pips.h"
#include "vision/cards/corner_model.h"
#include "vision/cards/deck_exemplars.h"

namespace tallowin {

// What one game has learned of its deck. A card read with confidence leaves
// the exact pixels of its corner behind, so that later reads of that card are
// one exact comparison, and its rank glyph and pip as this deck's pictures of
// that rank and suit. A card the recognizer reads with doubt is read from
// those pictures once they tell it: its glyphs near the pictures of one rank
// and one suit and of no other that a card still unseen could have (or, for
// the last rank not shown yet, near none of the others, where the recognizer
// puts it first); or, on the cards 2 to 10, from as many pips in its body as
// the rank the recognizer puts first. Else it is remembered as doubtful until
// the user names it. A capture's cards are read together: the 52 cards are
// all different, so two places read as one card are a misread, and both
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
  const DeckExemplars& Exemplars() const { return exemplars_; }
  void Clear() {
    entries_.clear();
    exemplars_.Clear();
  }

 private:
  // A doubtful picture's two indices, the pips of its body and the
  // recognizer's first choice.
  struct Pending {
    CornerIndex top, bottom;
    BodyPips pips;
    CardReading guess;
    // The exemplars' generation it was last tried with; none at first.
    std::size_t tried = std::numeric_limits<std::size_t>::max();
  };
  struct Entry {
    Bitmap corner;
    CardReading reading;
    bool named = false;
    std::optional<Pending> pending;
  };
  using Taken = std::array<std::array<bool, 4>, DeckExemplars::kRanks>;

  // Hash of the corner's pixels, or false when the picture has none.
  static bool CornerOf(const Bitmap& card, Bitmap& corner, std::uint64_t& hash);
  Entry* Find(const Bitmap& corner, std::uint64_t hash);
  // The cards some sure picture holds.
  Taken TakenCards() const;
  // Reads a pending entry from the exemplars when they have grown since.
  void Resolve(Entry& entry, const Taken& taken);

  const CornerModel* model_;
  std::unordered_multimap<std::uint64_t, Entry> entries_;
  DeckExemplars exemplars_;
};

// Marks doubtful every sure reading that another sure reading of the list
// shares: a deck holds each card once.
void MarkRepeatedCards(std::span<CardReading> readings);

}  // namespace tallowin
