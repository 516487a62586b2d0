#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/bitmap.h"
#include "vision/cards/corner.h"

// Rank and suit of a card from its corner index, by nearest neighbours among
// glyph shapes learned from many decks (tools/learn_decks). A reading is
// doubtful when its nearest shape is far, or when a shape of another rank
// (suit) is nearly as near: such a card must not be played on.

namespace tallowin {

struct CardReading {
  int rank = 0;     // 1 (ace) .. 13 (king); 0 when nothing was read
  char suit = '.';  // 'S', 'H', 'D', 'C'; '.' when nothing was read
  bool doubtful = true;
  friend bool operator==(const CardReading&, const CardReading&) = default;
};

// How sure one classification is: the squared distance to the nearest shape
// and to the nearest shape of any other label.
struct Vote {
  int label = -1;
  float nearest = 0;
  float other = 0;
};

class CornerModel {
 public:
  // Reads a model file's bytes; false (and an empty model) when they are not
  // one.
  bool Parse(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> Serialise() const;
  bool Empty() const { return ranks_.empty() || suits_.empty(); }
  std::size_t RankShapes() const { return ranks_.size(); }
  std::size_t SuitShapes() const { return suits_.size(); }

  // Learning: rank 1..13, suit index 0..3 (S H D C).
  void AddRank(int rank, const GlyphShape& shape);
  void AddSuit(int suit, const GlyphShape& shape);

  Vote ClassifyRank(const GlyphShape& shape) const;
  Vote ClassifySuit(const GlyphShape& shape) const;
  static bool Confident(const Vote& vote);

  CardReading Read(const CornerIndex& index) const;
  CardReading Read(const Bitmap& card) const { return Read(FindCornerIndex(card)); }

  // The model built into the program.
  static const CornerModel& Builtin();

  static constexpr char kSuits[4] = {'S', 'H', 'D', 'C'};

 private:
  // A shape as it is compared: the grid as a unit vector, then the aspect
  // and colour terms, all quantised as the file stores them.
  struct Stored {
    int label = 0;
    std::uint8_t aspect = 0;
    std::uint8_t redness = 0;
    std::vector<std::uint8_t> grid;
    std::vector<float> vector;
  };
  static Stored Store(int label, const GlyphShape& shape, bool suit);
  static void Prepare(Stored& stored, bool suit);
  static Vote Classify(const std::vector<Stored>& shapes, const Stored& probe);

  std::vector<Stored> ranks_;
  std::vector<Stored> suits_;
};

}  // namespace tallowin
