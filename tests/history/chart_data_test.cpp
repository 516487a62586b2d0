#include "history/chart_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/game_history.h"
#include "history_test_support.h"

namespace tallowin {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::Game;
using testing::ScopedTimeZone;

std::vector<GameRecord> GamesAt(const std::vector<sys_seconds>& times) {
  std::vector<GameRecord> games;
  for (std::size_t i = 0; i < times.size(); ++i) games.push_back(Game(times[i], i % 2 == 0));
  return games;
}

TEST(ChartData, TheRunningRateLooksBackTenGames) {
  std::vector<GameRecord> games;
  for (int i = 0; i < 20; ++i) games.push_back(Game(sys_days(2026y / 12 / 1) + minutes(i), i < 10));
  const ChartData data = BuildChartData(games);
  ASSERT_EQ(data.games.size(), 20u);
  const struct {
    int game;
    double rate;
  } cases[] = {{0, 1.0}, {9, 1.0}, {10, 0.9}, {14, 0.5}, {19, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    EXPECT_DOUBLE_EQ(data.games[c.game].rate, c.rate);
    EXPECT_EQ(data.games[c.game].won, c.game < 10);
  }
  EXPECT_DOUBLE_EQ(data.allTimeRate, 0.5);
  EXPECT_EQ(data.allTimePercent, 50);
}

// Of a long record the chart shows the last fifty games; their rates look
// back on games that are not shown, and their numbers and the all-time rate
// count the games only counted before the kept ones.
TEST(ChartData, ShowsTheLastFiftyGamesNumberedInTheWholeRecord) {
  std::vector<GameRecord> games;
  for (int i = 0; i < 70; ++i) games.push_back(Game(sys_days(2026y / 12 / 1) + minutes(i), i < 15));
  const GameTally earlier{30, 50};
  const ChartData data = BuildChartData(games, earlier);
  ASSERT_EQ(data.games.size(), 50u);
  EXPECT_EQ(data.firstNumber, 80 + 20 + 1);
  // Every shown game was lost, but the first looks back on four won ones.
  EXPECT_DOUBLE_EQ(data.games.front().rate, 0.4);
  EXPECT_DOUBLE_EQ(data.games.back().rate, 0.0);
  EXPECT_DOUBLE_EQ(data.allTimeRate, 45.0 / 150.0);
  EXPECT_EQ(data.allTimePercent, 30);
}

TEST(ChartData, TheXAxisIsInDatesOrInGameNumbersOfOneDate) {
  const ScopedTimeZone zone("CET-1");
  const sys_days day = sys_days(2026y / 12 / 1);
  const struct {
    const char* name;
    std::vector<sys_seconds> times;
    ChartAxis axis;
    std::vector<ChartDay> days;
  } cases[] = {
      {"one game", {day + 9h}, ChartAxis::kGameNumbers, {}},
      {"one local date", {day + 0h, day + 12h, day + 22h + 59min}, ChartAxis::kGameNumbers, {}},
      // 23:30 UTC is half past midnight of the next date in CET.
      {"over local midnight",
       {day + 22h, day + 23h + 30min, day + 23h + 40min},
       ChartAxis::kDates,
       {{0, "1 Dec"}, {1, "2 Dec"}}},
      {"three dates",
       {day + 8h, day + 9h, day + 24h + 9h, day + 72h, day + 73h},
       ChartAxis::kDates,
       {{0, "1 Dec"}, {2, "2 Dec"}, {3, "4 Dec"}}},
      {"two years",
       {day + days(30) + 9h, day + days(31) + 9h},
       ChartAxis::kDates,
       {{0, "31 Dec 2026"}, {1, "1 Jan 2027"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartData data = BuildChartData(GamesAt(c.times));
    EXPECT_EQ(data.axis, c.axis);
    EXPECT_EQ(data.days, c.days);
  }
}

// Only the shown games count: a date before the last fifty has no label, and
// the first shown game labels its date even when that date began earlier.
TEST(ChartData, DatesAreThoseOfTheShownGames) {
  const ScopedTimeZone zone("UTC0");
  std::vector<sys_seconds> times;
  for (int i = 0; i < 60; ++i) times.push_back(sys_days(2026y / 12 / 1) + hours(i));
  const ChartData data = BuildChartData(GamesAt(times));
  ASSERT_EQ(data.games.size(), 50u);
  const std::vector<ChartDay> days = {{0, "1 Dec"}, {14, "2 Dec"}, {38, "3 Dec"}};
  EXPECT_EQ(data.days, days);
}

TEST(ChartData, NoGamesShowNothing) {
  const ChartData data = BuildChartData({});
  EXPECT_TRUE(data.games.empty());
  EXPECT_TRUE(data.days.empty());
  EXPECT_EQ(data.allTimeRate, 0);
  EXPECT_EQ(data.allTimePercent, 0);
  // Games only counted still give the all-time rate.
  EXPECT_EQ(BuildChartData({}, GameTally{1, 3}).allTimePercent, 25);
}

// Abandoned deals are no games of the chart: it is the chart of the finished
// games alone, numbered among them, and its all-time rate is the one the
// figures give.
TEST(ChartData, AbandonedDealsAreLeftOutAsTheFiguresLeaveThemOut) {
  const ScopedTimeZone zone("UTC0");
  std::vector<GameRecord> finished, kept;
  for (int i = 0; i < 70; ++i) {
    const sys_seconds at = sys_days(2026y / 12 / 1) + hours(i);
    finished.push_back(Game(at, i % 3 != 0));
    kept.push_back(finished.back());
    if (i % 4 == 0) {
      GameRecord deal = Game(at + 1min, false);
      deal.abandoned = true;
      kept.push_back(deal);
    }
  }
  const ChartData data = BuildChartData(kept, GameTally{7, 5, 9});
  const ChartData expected = BuildChartData(finished, GameTally{7, 5});
  EXPECT_EQ(data.games, expected.games);
  EXPECT_EQ(data.firstNumber, 12 + 20 + 1);
  EXPECT_EQ(data.firstNumber, expected.firstNumber);
  EXPECT_DOUBLE_EQ(data.allTimeRate, expected.allTimeRate);
  EXPECT_EQ(data.days, expected.days);

  HistoryFile history;
  history.games = kept;
  history.earlier = {7, 5, 9};
  const HistorySummary summary = SummarizeHistory(history, sys_days(2026y / 12 / 13));
  EXPECT_EQ(data.allTimePercent, WinPercent(summary.allWon, summary.AllGames()));
  const std::string allTime = "All time: 82 games, 53 won, 29 lost (" +
                              std::to_string(data.allTimePercent) + " %), 27 abandoned\n";
  EXPECT_NE(HistoryReport(history, sys_days(2026y / 12 / 13)).find(allTime), std::string::npos)
      << HistoryReport(history, sys_days(2026y / 12 / 13));
}

}  // namespace
}  // namespace tallowin
