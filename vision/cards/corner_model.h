#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/bitmap.h"
#include "vision/cards/corner.h"
#include "vision/cards/glyph_net.h"

// Rank and suit of a card from its corner index, by two small networks
// learned from many decks (tools/learn_decks), or by nearest neighbours among
// glyph shapes added one by one when the model has no networks. A reading is
// doubtful when the network is not sure of it (or the nearest shape is far,
// or a shape of another rank or suit is nearly as near): such a card must not
// be played on.

namespace tallowin {

struct CardReading {
  int rank = 0;     // 1 (ace) .. 13 (king); 0 when nothing was read
  char suit = '.';  // 'S', 'H', 'D', 'C'; '.' when nothing was read
  bool doubtful = true;
  friend bool operator==(const CardReading&, const CardReading&) = default;
};

// How sure one classification is: the squared distance to the nearest shape
// and to the nearest shape of any other label; by networks, one less their
// mean probability of the best label and of the second best, and whether
// they all put the best label first.
struct Vote {
  int label = -1;
  float nearest = 0;
  float other = 0;
  bool byNetwork = false;
  bool agreed = true;
};

class CornerModel {
 public:
  // Reads a model file's bytes; false (and an empty model) when they are not
  // one.
  bool Parse(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> Serialise() const;
  bool Empty() const {
    return (ranks_.empty() && rankNets_.empty()) || (suits_.empty() && suitNets_.empty());
  }
  std::size_t RankShapes() const { return ranks_.size(); }
  std::size_t SuitShapes() const { return suits_.size(); }

  // Learning: rank 1..13, suit index 0..3 (S H D C).
  void AddRank(int rank, const GlyphShape& shape);
  void AddSuit(int suit, const GlyphShape& shape);

  // Learning by the tool: networks over RankFeatures (13 labels, rank - 1)
  // and SuitFeatures (4 labels, S H D C), a few of each learned apart; once
  // set they classify in place of the shapes, by their mean probabilities,
  // and are sure only where they all agree.
  void SetNetworks(std::vector<GlyphNet> rank, std::vector<GlyphNet> suit);
  const std::vector<GlyphNet>& RankNetworks() const { return rankNets_; }
  const std::vector<GlyphNet>& SuitNetworks() const { return suitNets_; }
  static std::vector<float> RankFeatures(const GlyphShape& shape);
  static std::vector<float> SuitFeatures(const GlyphShape& shape);

  Vote ClassifyRank(const GlyphShape& shape) const;
  Vote ClassifySuit(const GlyphShape& shape) const;
  static bool Confident(const Vote& vote);

  // One index; or a card picture, whose index is read at both its corners
  // (and, when asked, the two indices found: the top-left one and the
  // bottom-right one turned upright).
  CardReading Read(const CornerIndex& index) const;
  CardReading Read(const Bitmap& card) const;
  CardReading Read(const Bitmap& card, CornerIndex* top, CornerIndex* bottom) const;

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
  // The reading of one index and how sure it is, 0..1: the lesser of the
  // rank's and the suit's probabilities, 0 when the pip's colour disagrees
  // or the networks do.
  CardReading Judge(const CornerIndex& index, float& strength) const;
  static Stored Store(int label, const GlyphShape& shape, bool suit);
  static void Prepare(Stored& stored, bool suit);
  static Vote Classify(const std::vector<Stored>& shapes, const Stored& probe);
  static Vote Classify(const std::vector<GlyphNet>& nets, const std::vector<float>& features,
                       int first);

  std::vector<Stored> ranks_;
  std::vector<Stored> suits_;
  std::vector<GlyphNet> rankNets_;
  std::vector<GlyphNet> suitNets_;
};

}  // namespace tallowin
