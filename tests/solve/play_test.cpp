#include <gtest/gtest.h>

#include <sstream>

#include "tools/solve/play.h"

namespace tallowin {
namespace {

TEST(PlayDeals, PlaysWholeDealsWithoutMisclicksAndRepeatsForTheSameSeed) {
  std::ostringstream first, second;
  const PlayOptions options{.deals = 20, .seed = 7, .wilds = 1};
  const PlayTotals totals = PlayDeals(options, first);
  PlayDeals(options, second);
  EXPECT_EQ(first.str(), second.str());
  EXPECT_EQ(totals.deals, 20);
  EXPECT_EQ(totals.misclicks, 0);
  EXPECT_EQ(totals.stuck, 0);
  EXPECT_GT(totals.won, 0);
  EXPECT_NE(first.str().find("deal 20 seed 26: "), std::string::npos);
  EXPECT_NE(first.str().find("played 20 deals with 1 wild card: won "), std::string::npos);
}

TEST(PlayDeals, ExpertPlayRepeatsItselfAndNeverMisclicks) {
  std::ostringstream first, second;
  const PlayOptions options{.deals = 4, .seed = 3, .wilds = 1, .expert = true};
  const PlayTotals totals = PlayDeals(options, first);
  PlayDeals(options, second);
  EXPECT_EQ(first.str(), second.str());
  EXPECT_EQ(totals.deals, 4);
  EXPECT_EQ(totals.misclicks, 0);
  EXPECT_EQ(totals.stuck, 0);
  EXPECT_NE(first.str().find("played 4 deals with 1 wild card: won "), std::string::npos);
}

}  // namespace
}  // namespace tallowin
