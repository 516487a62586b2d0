/*
 * Checks that a seed alone determines a deal, that the deal covers the full deck, and that its
 * names and JSON text keep their form. Cards are plain indices from 0 to 51, which MakeDeal
 * spreads over four rows, the waste and the stock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/deal.h"

namespace tallowin {
namespace {

// Pins the exact result for one seed, so a change to the shuffle, the dealing order or the JSON
// layout shows up here.
TEST(Deal, SeedOneIsTheKnownDeal) {
  const Deal deal = MakeDeal(1);
  EXPECT_EQ(CardName(deal.row3[0]), "9S");
  EXPECT_EQ(CardName(deal.row3[1]), "AS");
  EXPECT_EQ(CardName(deal.row3[2]), "TS");
  EXPECT_EQ(CardName(deal.waste), "QC");
  const std::string json = DealJson(deal);
  EXPECT_EQ(json.rfind("{\"seed\":1,\"row0\":[\"KH\",", 0), 0u) << json;
  EXPECT_NE(json.find("\"row3\":[\"9S\",\"AS\",\"TS\"],\"waste\":\"QC\",\"stock\":[\"5D\","),
            std::string::npos)
      << json;
}

// The set drops duplicates, so 52 entries running from 0 to 51 prove that no card is absent. The
// seeds include both ends of the 32-bit range.
TEST(Deal, EveryDealUsesEachCardOnce) {
  for (std::uint32_t seed : {0u, 1u, 2u, 77u, 123456789u, 4294967295u}) {
    const Deal d = MakeDeal(seed);
    std::set<int> cards(d.row0.begin(), d.row0.end());
    cards.insert(d.row1.begin(), d.row1.end());
    cards.insert(d.row2.begin(), d.row2.end());
    cards.insert(d.row3.begin(), d.row3.end());
    cards.insert(d.waste);
    cards.insert(d.stock.begin(), d.stock.end());
    EXPECT_EQ(cards.size(), 52u) << seed;
    EXPECT_EQ(*cards.begin(), 0);
    EXPECT_EQ(*cards.rbegin(), 51);
  }
  EXPECT_NE(DealJson(MakeDeal(2)), DealJson(MakeDeal(3)));
  EXPECT_EQ(DealJson(MakeDeal(2)), DealJson(MakeDeal(2)));
}

// Index / 13 picks the suit and index % 13 the rank: 23 gives suit 1 and rank offset 10, JD. Ten
// is written T, keeping names at two characters.
TEST(Deal, CardNames) {
  EXPECT_EQ(CardName(0), "AS");
  EXPECT_EQ(CardName(9), "TS");
  EXPECT_EQ(CardName(13 + 10), "JD");
  EXPECT_EQ(CardName(26 + 11), "QH");
  EXPECT_EQ(CardName(51), "KC");
}

}  // namespace
}  // namespace tallowin
