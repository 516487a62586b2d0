#include "vision/cards/deck_exemplars.h"

#include <algorithm>
#include <cmath>

namespace tallowin {

namespace {

// How much a glyph's proportions and a pip's redness weigh against its
// shape (a unit vector, so that two shapes are at most 2 apart).
constexpr float kAspectWeight = 0.5f;
constexpr float kRednessWeight = 0.6f;
// A match is decisive when its nearest picture is this near and every
// picture of another label this many times further (and at least kLead
// further): glyphs of one deck differ from card to card only by where they
// fall on the pixel grid.
constexpr float kNear = 0.02f;
constexpr float kRatio = 3.0f;
constexpr float kLead = 0.05f;
// A glyph this far from every picture is of a label not seen yet.
constexpr float kFar = 0.25f;
// Pictures kept per label: several, for glyphs that fall on the pixel grid
// in different ways; nearly equal ones are kept once.
constexpr std::size_t kPerLabel = 6;
constexpr float kSame = 0.002f;

float Distance(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return 1e9f;
  float d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const float e = a[i] - b[i];
    d += e * e;
  }
  return d;
}

}  // namespace

std::vector<float> DeckExemplars::Vector(const GlyphShape& shape, bool suit) {
  std::vector<float> v;
  v.reserve(shape.grid.size() + 2);
  double norm = 0;
  for (std::uint8_t c : shape.grid) norm += static_cast<double>(c) * c;
  const float scale = norm > 0 ? static_cast<float>(1 / std::sqrt(norm)) : 0.0f;
  for (std::uint8_t c : shape.grid) v.push_back(c * scale);
  v.push_back(kAspectWeight * std::log(std::clamp(shape.aspect, 0.1f, 10.0f)));
  if (suit) {
    const int redness = std::clamp(
        RedOf(shape.colour) - std::max(GreenOf(shape.colour), BlueOf(shape.colour)), 0, 255);
    v.push_back(kRednessWeight * static_cast<float>(redness) / 255.0f);
  }
  return v;
}

void DeckExemplars::Keep(std::vector<Picture>& pictures, int label, std::vector<float> vector) {
  std::size_t count = 0;
  for (const Picture& p : pictures) {
    if (p.label != label) continue;
    if (++count >= kPerLabel || Distance(p.vector, vector) < kSame) return;
  }
  pictures.push_back({label, std::move(vector)});
}

void DeckExemplars::Add(int rank, int suit, const CornerIndex& index) {
  if (rank < 1 || rank >= kRanks || suit < 0 || suit >= kSuits || !index.found) return;
  const std::size_t before = ranks_.size() + suits_.size();
  if (!index.rank.grid.empty()) Keep(ranks_, rank, Vector(index.rank, false));
  if (index.suitFound && !index.suit.grid.empty()) Keep(suits_, suit, Vector(index.suit, true));
  generation_ += ranks_.size() + suits_.size() - before;
}

void DeckExemplars::Clear() {
  ranks_.clear();
  suits_.clear();
  ++generation_;
}

bool DeckExemplars::HasRank(int rank) const {
  return std::any_of(ranks_.begin(), ranks_.end(),
                     [&](const Picture& p) { return p.label == rank; });
}

bool DeckExemplars::HasSuit(int suit) const {
  return std::any_of(suits_.begin(), suits_.end(),
                     [&](const Picture& p) { return p.label == suit; });
}

GlyphMatch DeckExemplars::Match(const std::vector<Picture>& pictures,
                                const std::vector<float>& probe, const Allowed& allowed) {
  std::array<float, kRanks> best;
  best.fill(1e9f);
  for (const Picture& p : pictures)
    if (allowed[static_cast<std::size_t>(p.label)])
      best[static_cast<std::size_t>(p.label)] =
          std::min(best[static_cast<std::size_t>(p.label)], Distance(p.vector, probe));
  GlyphMatch match;
  for (int label = 0; label < kRanks; ++label) {
    const float d = best[static_cast<std::size_t>(label)];
    if (d < match.nearest) {
      match.other = match.nearest;
      match.nearest = d;
      match.label = label;
    } else if (d < match.other) {
      match.other = d;
    }
  }
  if (match.nearest >= 1e9f) match.label = -1;
  return match;
}

GlyphMatch DeckExemplars::MatchRank(const GlyphShape& shape, const Allowed& allowed) const {
  return Match(ranks_, Vector(shape, false), allowed);
}

GlyphMatch DeckExemplars::MatchSuit(const GlyphShape& shape, const Allowed& allowed) const {
  return Match(suits_, Vector(shape, true), allowed);
}

bool DeckExemplars::Decisive(const GlyphMatch& match) {
  return match.label >= 0 && match.nearest <= kNear && match.other >= kRatio * match.nearest &&
         match.other - match.nearest >= kLead;
}

bool DeckExemplars::Near(const GlyphMatch& match) {
  return match.label >= 0 && match.nearest <= kNear;
}

bool DeckExemplars::NearNone(const GlyphMatch& match) {
  return match.nearest >= kFar;
}

}  // namespace tallowin
