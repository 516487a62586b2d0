#include "vision/cards/glyph_net.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "tests/cards/synthetic_cards.h"
#include "vision/cards/corner_model.h"

namespace tallowin {
namespace {

// A network of 3 inputs, 2 hidden units and 2 outputs whose weights make
// output 1 win when the first input is large.
GlyphNet SmallNet() {
  GlyphNet net(3, 2, 2);
  std::vector<float>& w = net.Weights();
  w[0] = 1;                        // hidden 0 follows input 0
  w[4] = 1;                        // hidden 1 follows input 1
  w[net.OutputWeights() + 2] = 4;  // output 1 from hidden 0
  w[net.OutputWeights() + 1] = 4;  // output 0 from hidden 1
  return net;
}

TEST(GlyphNet, ProbabilitiesFollowTheWeights) {
  const GlyphNet net = SmallNet();
  const std::vector<float> high = net.Probabilities(std::vector<float>{1, 0, 0});
  ASSERT_EQ(high.size(), 2u);
  EXPECT_GT(high[1], 0.95f);
  EXPECT_NEAR(std::accumulate(high.begin(), high.end(), 0.0f), 1.0f, 1e-5f);
  EXPECT_GT(net.Probabilities(std::vector<float>{0, 1, 0})[0], 0.95f);
  // Negative sums are cut off in the hidden layer: no evidence either way.
  EXPECT_NEAR(net.Probabilities(std::vector<float>{-5, -5, 0})[0], 0.5f, 1e-5f);
  EXPECT_TRUE(net.Probabilities(std::vector<float>{1, 0}).empty());
  EXPECT_TRUE(GlyphNet().Probabilities(std::vector<float>{1}).empty());
}

TEST(GlyphNet, FileRoundTripsAndBrokenBytesAreRefused) {
  const GlyphNet net = SmallNet();
  std::vector<std::uint8_t> bytes;
  net.Serialise(bytes);
  GlyphNet again;
  std::size_t at = 0;
  ASSERT_TRUE(again.Parse(bytes, at));
  EXPECT_EQ(at, bytes.size());
  EXPECT_EQ(again.Weights(), net.Weights());

  auto changed = [&](std::size_t where, std::uint8_t value) {
    std::vector<std::uint8_t> b = bytes;
    b[where] = value;
    return b;
  };
  std::vector<std::uint8_t> notANumber = bytes;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::memcpy(notANumber.data() + 6, &nan, 4);
  const std::vector<std::vector<std::uint8_t>> broken = {
      {},
      std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 5),
      std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1),  // a weight short
      changed(0, 0),                                              // no inputs
      changed(4, 1),                                              // one output
      changed(3, 0x7F),                                           // hidden layer too large
      notANumber,
  };
  for (std::size_t i = 0; i < broken.size(); ++i) {
    SCOPED_TRACE(i);
    GlyphNet parsed = net;
    std::size_t from = 0;
    EXPECT_FALSE(parsed.Parse(broken[i], from));
    EXPECT_TRUE(parsed.Empty());
    EXPECT_EQ(from, 0u);
  }
}

// A model's networks in its file: they round-trip, and networks of the wrong
// shape, too many of them, or ranks without suits are refused.
TEST(CornerModelNetworks, FileHoldsTheNetworks) {
  const int rankInputs = kRankGridWidth * kRankGridHeight + 1;
  const int suitInputs = kSuitGrid * kSuitGrid + 2;
  auto model = [&](int rankNets, int suitNets, int rankOutputs) {
    CornerModel m;
    m.SetNetworks(std::vector<GlyphNet>(rankNets, GlyphNet(rankInputs, 2, rankOutputs)),
                  std::vector<GlyphNet>(suitNets, GlyphNet(suitInputs, 2, 4)));
    return m.Serialise();
  };
  const std::vector<std::uint8_t> good = model(2, 1, 13);
  CornerModel parsed;
  ASSERT_TRUE(parsed.Parse(good));
  EXPECT_FALSE(parsed.Empty());
  EXPECT_EQ(parsed.RankNetworks().size(), 2u);
  EXPECT_EQ(parsed.Serialise(), good);
  // One rank network and no suit network: the file cut after the rank's.
  std::vector<std::uint8_t> rankNet;
  GlyphNet(rankInputs, 2, 13).Serialise(rankNet);
  std::vector<std::uint8_t> ranksOnly = model(1, 1, 13);
  ranksOnly.resize(17 + rankNet.size());
  ranksOnly.push_back(0);
  for (const auto& bytes : {ranksOnly, model(1, 1, 12), model(9, 1, 13)}) {
    EXPECT_FALSE(parsed.Parse(bytes));
    EXPECT_TRUE(parsed.Empty());
  }
}

// Networks that disagree leave a vote unsure, however sure each one is.
TEST(CornerModelNetworks, DisagreeingNetworksAreNotSure) {
  const int suitInputs = kSuitGrid * kSuitGrid + 2;
  // Each network sure of one suit whatever it is shown: the bias decides.
  auto sureOf = [&](int suit) {
    GlyphNet net(suitInputs, 1, 4);
    net.Weights()[net.OutputBias() + suit] = 20;
    return net;
  };
  const int rankInputs = kRankGridWidth * kRankGridHeight + 1;
  GlyphNet rank(rankInputs, 1, 13);
  rank.Weights()[rank.OutputBias()] = 20;
  const GlyphShape pip{std::vector<std::uint8_t>(kSuitGrid * kSuitGrid, 100), 1.0f, 0};

  CornerModel agreeing;
  agreeing.SetNetworks({rank}, {sureOf(0), sureOf(0)});
  EXPECT_TRUE(CornerModel::Confident(agreeing.ClassifySuit(pip)));
  CornerModel disagreeing;
  disagreeing.SetNetworks({rank}, {sureOf(0), sureOf(0), sureOf(3)});
  const Vote vote = disagreeing.ClassifySuit(pip);
  EXPECT_EQ(vote.label, 0);
  EXPECT_FALSE(CornerModel::Confident(vote));
}

}  // namespace
}  // namespace tallowin
