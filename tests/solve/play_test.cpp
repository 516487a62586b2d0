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

// The same deals without K-A wrap: the table refuses a king on an ace and an
// ace on a king, so a single misplay would show as a misclick; the summary
// says which rule was played, and fewer deals are won.
TEST(PlayDeals, WithoutWrapTheEngineAndTheTablePlayByTheSameRule) {
  std::ostringstream wrapped, straight;
  const PlayTotals withWrap = PlayDeals(PlayOptions{.deals = 40, .seed = 1, .wilds = 0}, wrapped);
  const PlayTotals noWrap =
      PlayDeals(PlayOptions{.deals = 40, .seed = 1, .wilds = 0, .wrap = false}, straight);
  EXPECT_EQ(noWrap.misclicks, 0);
  EXPECT_EQ(noWrap.stuck, 0);
  EXPECT_NE(straight.str().find("played 40 deals with 0 wild cards and no K-A wrap: won "),
            std::string::npos)
      << straight.str();
  EXPECT_EQ(wrapped.str().find("no K-A wrap"), std::string::npos);
  EXPECT_NE(wrapped.str(), straight.str());
  EXPECT_LE(noWrap.won, withWrap.won);
}

}  // namespace
}  // namespace tallowin
