#include "vision/cards/corner_model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "vision/cards/builtin_model.h"

namespace tallowin {

namespace {

constexpr std::uint8_t kMagic[4] = {'T', 'C', 'R', 'N'};
constexpr std::uint8_t kVersion = 2;
// How much a glyph's proportions and a pip's colour weigh against its shape.
constexpr float kAspectWeight = 0.35f;
constexpr float kRednessWeight = 0.6f;
// A vote is sure when its nearest shape is this near (squared distance) and
// every shape of another label this many times further.
constexpr float kMaxNearest = 0.20f;
constexpr float kMinLead = 0.002f;
constexpr float kMinRatio = 1.7f;
// A network's vote is sure when its best label has at least this probability.
constexpr float kNetworkSure = 0.99f;
constexpr int kMostNetworks = 8;
// Two readings of one card's two indices that agree, one sure and the other
// this sure, or both this sure, make the card sure.
constexpr float kBothLikely = 0.9f;
constexpr float kBothSure = 0.95f;
// Redness (see Redness) a red suit's pip has at least and a black one at most.
constexpr int kRedSuit = 60;
constexpr int kBlackSuit = 30;

constexpr std::size_t RankCells() {
  return std::size_t{kRankGridWidth} * kRankGridHeight;
}
constexpr std::size_t SuitCells() {
  return std::size_t{kSuitGrid} * kSuitGrid;
}

std::uint8_t QuantiseAspect(float aspect) {
  const double q = (std::log(std::max(aspect, 0.01f)) + 2.0) * 50.0;
  return static_cast<std::uint8_t>(std::clamp(std::lround(q), 0L, 255L));
}

// How much redder than green and blue the colour is, 0 (none) .. 255.
std::uint8_t Redness(Colour colour) {
  const int r = RedOf(colour) - std::max(GreenOf(colour), BlueOf(colour));
  return static_cast<std::uint8_t>(std::clamp(r, 0, 255));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

bool GetU32(std::span<const std::uint8_t> bytes, std::size_t& at, std::uint32_t& value) {
  if (bytes.size() - at < 4 || at > bytes.size()) return false;
  value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
  at += 4;
  return true;
}

}  // namespace

CornerModel::Stored CornerModel::Store(int label, const GlyphShape& shape, bool suit) {
  Stored stored;
  stored.label = label;
  stored.aspect = QuantiseAspect(shape.aspect);
  stored.redness = suit ? Redness(shape.colour) : 0;
  stored.grid = shape.grid;
  stored.grid.resize(suit ? SuitCells() : RankCells(), 0);
  Prepare(stored, suit);
  return stored;
}

void CornerModel::Prepare(Stored& stored, bool suit) {
  double norm = 0;
  for (std::uint8_t v : stored.grid) norm += static_cast<double>(v) * v;
  norm = norm > 0 ? std::sqrt(norm) : 1;
  stored.vector.clear();
  stored.vector.reserve(stored.grid.size() + 2);
  for (std::uint8_t v : stored.grid) stored.vector.push_back(static_cast<float>(v / norm));
  stored.vector.push_back(static_cast<float>(stored.aspect / 50.0 * kAspectWeight));
  stored.vector.push_back(suit ? static_cast<float>(stored.redness / 255.0 * kRednessWeight) : 0);
}

void CornerModel::AddRank(int rank, const GlyphShape& shape) {
  if (rank >= 1 && rank <= 13) ranks_.push_back(Store(rank, shape, false));
}

void CornerModel::AddSuit(int suit, const GlyphShape& shape) {
  if (suit >= 0 && suit < 4) suits_.push_back(Store(suit, shape, true));
}

Vote CornerModel::Classify(const std::vector<Stored>& shapes, const Stored& probe) {
  // The nearest distance per label, then the best and the best of the rest.
  float best[16];
  std::fill(std::begin(best), std::end(best), std::numeric_limits<float>::infinity());
  const std::size_t n = probe.vector.size();
  for (const Stored& s : shapes) {
    if (s.vector.size() != n) continue;
    float d = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const float e = s.vector[i] - probe.vector[i];
      d += e * e;
    }
    best[s.label] = std::min(best[s.label], d);
  }
  Vote vote;
  vote.nearest = vote.other = std::numeric_limits<float>::infinity();
  for (int label = 0; label < 16; ++label) {
    if (best[label] < vote.nearest) {
      vote.other = vote.nearest;
      vote.nearest = best[label];
      vote.label = label;
    } else if (best[label] < vote.other) {
      vote.other = best[label];
    }
  }
  if (!std::isfinite(vote.nearest)) vote.label = -1;
  return vote;
}

void CornerModel::SetNetworks(std::vector<GlyphNet> rank, std::vector<GlyphNet> suit) {
  rankNets_ = std::move(rank);
  suitNets_ = std::move(suit);
}

namespace {

// The grid's cells as 0..1, then the glyph's proportions (log of height over
// width, so that 1 is 0).
void AddShape(const GlyphShape& shape, std::size_t cells, std::vector<float>& out) {
  for (std::size_t i = 0; i < cells; ++i)
    out.push_back(i < shape.grid.size() ? shape.grid[i] / 255.0f : 0.0f);
  out.push_back(std::log(std::clamp(shape.aspect, 0.1f, 10.0f)));
}

}  // namespace

std::vector<float> CornerModel::RankFeatures(const GlyphShape& shape) {
  std::vector<float> out;
  out.reserve(RankCells() + 1);
  AddShape(shape, RankCells(), out);
  return out;
}

std::vector<float> CornerModel::SuitFeatures(const GlyphShape& shape) {
  std::vector<float> out;
  out.reserve(SuitCells() + 2);
  AddShape(shape, SuitCells(), out);
  out.push_back(Redness(shape.colour) / 255.0f);
  return out;
}

Vote CornerModel::Classify(const std::vector<GlyphNet>& nets, const std::vector<float>& features,
                           int first) {
  Vote vote;
  vote.byNetwork = true;
  std::vector<float> mean;
  bool agree = true;
  int agreed = -1;
  for (const GlyphNet& net : nets) {
    const std::vector<float> p = net.Probabilities(features);
    if (p.empty() || (!mean.empty() && p.size() != mean.size())) return vote;
    if (mean.empty()) mean.assign(p.size(), 0.0f);
    const int best = static_cast<int>(std::max_element(p.begin(), p.end()) - p.begin());
    agree = agree && (agreed < 0 || agreed == best);
    agreed = best;
    for (std::size_t i = 0; i < p.size(); ++i) mean[i] += p[i] / static_cast<float>(nets.size());
  }
  if (mean.empty()) return vote;
  float best = -1, second = -1;
  for (std::size_t i = 0; i < mean.size(); ++i) {
    if (mean[i] > best) {
      second = best;
      best = mean[i];
      vote.label = static_cast<int>(i) + first;
    } else if (mean[i] > second) {
      second = mean[i];
    }
  }
  vote.nearest = 1 - best;
  vote.other = 1 - second;
  vote.agreed = agree;
  return vote;
}

Vote CornerModel::ClassifyRank(const GlyphShape& shape) const {
  if (!rankNets_.empty()) return Classify(rankNets_, RankFeatures(shape), 1);
  return Classify(ranks_, Store(0, shape, false));
}

Vote CornerModel::ClassifySuit(const GlyphShape& shape) const {
  if (!suitNets_.empty()) return Classify(suitNets_, SuitFeatures(shape), 0);
  return Classify(suits_, Store(0, shape, true));
}

bool CornerModel::Confident(const Vote& vote) {
  if (vote.label < 0) return false;
  // Networks that disagree leave the vote unsure whatever their mean says.
  if (vote.byNetwork) return vote.agreed && vote.nearest <= 1 - kNetworkSure;
  return vote.nearest <= kMaxNearest && vote.other - vote.nearest >= kMinLead &&
         vote.other >= kMinRatio * vote.nearest;
}

CardReading CornerModel::Judge(const CornerIndex& index, float& strength) const {
  CardReading reading;
  strength = 0;
  if (!index.found || Empty()) return reading;
  const Vote rank = ClassifyRank(index.rank);
  if (rank.label < 1) return reading;
  reading.rank = rank.label;
  if (!index.suitFound) return reading;
  const Vote suit = ClassifySuit(index.suit);
  if (suit.label < 0) return reading;
  reading.suit = kSuits[suit.label];
  // Hearts and diamonds are red, spades and clubs are not: a pip whose
  // colour says otherwise (or nothing clear) leaves the card doubtful.
  const int redness = Redness(index.suit.colour);
  const bool redSuit = reading.suit == 'H' || reading.suit == 'D';
  const bool colourAgrees = redSuit ? redness >= kRedSuit : redness <= kBlackSuit;
  reading.doubtful = !Confident(rank) || !Confident(suit) || !colourAgrees;
  if (colourAgrees && rank.agreed && suit.agreed) {
    auto sureness = [](const Vote& v) {
      return v.byNetwork ? 1 - v.nearest : (Confident(v) ? 1.0f : 0.0f);
    };
    strength = std::min(sureness(rank), sureness(suit));
  }
  return reading;
}

CardReading CornerModel::Read(const CornerIndex& index) const {
  float strength = 0;
  return Judge(index, strength);
}

CardReading CornerModel::Read(const Bitmap& card) const {
  return Read(card, nullptr, nullptr);
}

// Most decks print the index twice, the second upside down in the bottom
// right corner. Both are read: two readings of one card that agree, each
// nearly sure, make a sure card; a second reading of another card, however
// unsure, makes even a sure first one doubtful; with no second index (no
// rank and pip found there) the first stands.
CardReading CornerModel::Read(const Bitmap& card, CornerIndex* top, CornerIndex* bottom) const {
  float upper = 0, lower = 0;
  CornerIndex first = FindCornerIndex(card);
  CardReading reading = Judge(first, upper);
  if (top != nullptr) *top = std::move(first);
  if ((reading.rank == 0 || reading.suit == '.') && bottom == nullptr) return reading;
  CornerIndex turned = FindCornerIndex(TurnedOver(card));
  const CardReading second = Judge(turned, lower);
  if (bottom != nullptr) *bottom = std::move(turned);
  if (reading.rank == 0 || reading.suit == '.') return reading;
  if (second.rank == 0 || second.suit == '.') return reading;
  const bool same = reading.rank == second.rank && reading.suit == second.suit;
  if (!same) {
    reading.doubtful = true;
    return reading;
  }
  const float stronger = std::max(upper, lower), weaker = std::min(upper, lower);
  reading.doubtful = !((stronger >= kNetworkSure && weaker >= kBothLikely) || weaker >= kBothSure);
  return reading;
}

// File: "TCRN", version, the three grid sizes, then the rank shapes and the
// suit shapes, each a count and records of label, aspect, redness and grid,
// then the rank networks and the suit networks, each a count byte and the
// networks (none of either, or some of both).
std::vector<std::uint8_t> CornerModel::Serialise() const {
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  out.push_back(kVersion);
  out.push_back(kRankGridWidth);
  out.push_back(kRankGridHeight);
  out.push_back(kSuitGrid);
  for (const std::vector<Stored>* shapes : {&ranks_, &suits_}) {
    PutU32(out, static_cast<std::uint32_t>(shapes->size()));
    for (const Stored& s : *shapes) {
      out.push_back(static_cast<std::uint8_t>(s.label));
      out.push_back(s.aspect);
      out.push_back(s.redness);
      out.insert(out.end(), s.grid.begin(), s.grid.end());
    }
  }
  const bool networks = !rankNets_.empty() && !suitNets_.empty();
  for (const std::vector<GlyphNet>* nets : {&rankNets_, &suitNets_}) {
    out.push_back(networks ? static_cast<std::uint8_t>(nets->size()) : 0);
    if (networks)
      for (const GlyphNet& net : *nets) net.Serialise(out);
  }
  return out;
}

bool CornerModel::Parse(std::span<const std::uint8_t> bytes) {
  ranks_.clear();
  suits_.clear();
  rankNets_.clear();
  suitNets_.clear();
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 4) != 0 || bytes[4] != kVersion ||
      bytes[5] != kRankGridWidth || bytes[6] != kRankGridHeight || bytes[7] != kSuitGrid)
    return false;
  std::size_t at = 8;
  std::vector<Stored> ranks, suits;
  for (bool suit : {false, true}) {
    std::uint32_t count = 0;
    if (!GetU32(bytes, at, count)) return false;
    const std::size_t cells = suit ? SuitCells() : RankCells();
    if (count > (bytes.size() - at) / (3 + cells)) return false;
    std::vector<Stored>& shapes = suit ? suits : ranks;
    for (std::uint32_t i = 0; i < count; ++i) {
      Stored s;
      s.label = bytes[at];
      if (suit ? s.label > 3 : (s.label < 1 || s.label > 13)) return false;
      s.aspect = bytes[at + 1];
      s.redness = bytes[at + 2];
      s.grid.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 3),
                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 3 + cells));
      at += 3 + cells;
      Prepare(s, suit);
      shapes.push_back(std::move(s));
    }
  }
  std::vector<GlyphNet> nets[2];
  for (int task = 0; task < 2; ++task) {
    if (at >= bytes.size() || bytes[at] > kMostNetworks) return false;
    const int count = bytes[at++];
    const int inputs = static_cast<int>(task == 0 ? RankCells() + 1 : SuitCells() + 2);
    for (int i = 0; i < count; ++i) {
      GlyphNet net;
      if (!net.Parse(bytes, at) || net.Inputs() != inputs || net.Outputs() != (task == 0 ? 13 : 4))
        return false;
      nets[task].push_back(std::move(net));
    }
  }
  if (nets[0].empty() != nets[1].empty() || at != bytes.size()) return false;
  ranks_ = std::move(ranks);
  suits_ = std::move(suits);
  rankNets_ = std::move(nets[0]);
  suitNets_ = std::move(nets[1]);
  return true;
}

const CornerModel& CornerModel::Builtin() {
  static const CornerModel model = [] {
    CornerModel m;
    m.Parse(BuiltinCornerModelBytes());
    return m;
  }();
  return model;
}

}  // namespace tallowin
