#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "vision/cards/corner.h"

// The glyphs one deck in play has shown: the rank glyph and the suit pip of
// each card read for sure, kept as this deck's own pictures of its ranks and
// suits. A deck draws a rank the same way on every card, so a glyph the
// recognizer was unsure of is told by how near it is to these, and a glyph
// of a rank not seen yet is near none of them.

namespace tallowin {

struct GlyphMatch {
  int label = -1;        // the nearest label allowed, -1 when none has a picture
  float nearest = 1e9f;  // squared distance to it
  float other = 1e9f;    // and to the nearest picture of any other allowed label
};

class DeckExemplars {
 public:
  static constexpr int kRanks = 14;  // indexed by rank, 1..13
  static constexpr int kSuits = 4;   // S H D C
  using Allowed = std::array<bool, kRanks>;

  // The glyphs of a card read for sure (rank 1..13, suit 0..3); an index
  // whose rank or pip was not found gives only what it has.
  void Add(int rank, int suit, const CornerIndex& index);
  void Clear();
  // Grows with every picture kept: a reading that failed may succeed when
  // it has grown.
  std::size_t Generation() const { return generation_; }
  bool HasRank(int rank) const;
  bool HasSuit(int suit) const;

  // The nearest label among those allowed (allowed[label]; suits use the
  // first four entries).
  GlyphMatch MatchRank(const GlyphShape& shape, const Allowed& allowed) const;
  GlyphMatch MatchSuit(const GlyphShape& shape, const Allowed& allowed) const;

  // Near one label's picture and no other's nearly as near.
  static bool Decisive(const GlyphMatch& match);
  // Near some picture of its label, decisive or not.
  static bool Near(const GlyphMatch& match);
  // Near no picture at all: a glyph of a label not yet shown.
  static bool NearNone(const GlyphMatch& match);

 private:
  struct Picture {
    int label = 0;
    std::vector<float> vector;
  };
  static std::vector<float> Vector(const GlyphShape& shape, bool suit);
  static void Keep(std::vector<Picture>& pictures, int label, std::vector<float> vector);
  static GlyphMatch Match(const std::vector<Picture>& pictures, const std::vector<float>& probe,
                          const Allowed& allowed);

  std::vector<Picture> ranks_;
  std::vector<Picture> suits_;
  std::size_t generation_ = 0;
};

}  // namespace tallowin
