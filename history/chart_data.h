#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "history/game_record.h"

namespace tallowin {

// Games shown, and the games the running win rate of each one looks back on.
inline constexpr int kChartGames = 50;
inline constexpr int kChartWindow = 10;

// One game of the chart.
struct ChartGame {
  bool won = false;
  // The share of games won (0..1) among this one and up to kChartWindow - 1
  // games before it, shown or not.
  double rate = 0;

  friend bool operator==(const ChartGame&, const ChartGame&) = default;
};

// The x axis is labelled by local calendar date, or by game number (in the
// whole record, from 1) when every shown game is of one date.
enum class ChartAxis { kDates, kGameNumbers };

// The first shown game of a local date, and the date's label: "12 Dec", or
// "12 Dec 2026" when the shown games span more than one year.
struct ChartDay {
  int game = 0;  // an index into ChartData::games
  std::string label;

  friend bool operator==(const ChartDay&, const ChartDay&) = default;
};

// What the win-rate chart shows, worked out from the record before any
// drawing.
struct ChartData {
  std::vector<ChartGame> games;  // the last kChartGames finished games, oldest first
  std::int64_t firstNumber = 0;  // the number of games[0] in the whole record
  double allTimeRate = 0;        // won / games over the whole record; 0 without games
  int allTimePercent = 0;        // the same as a whole percentage (WinPercent)
  ChartAxis axis = ChartAxis::kGameNumbers;
  std::vector<ChartDay> days;  // kDates: one per date, oldest first, the first at game 0
};

// The chart of `games` (the kept games, oldest first); the all-time rate and
// the game numbers count the `earlier` games too, those before `games` that
// a long record only counted. Only finished games are shown and numbered:
// abandoned deals are left out.
ChartData BuildChartData(const std::vector<GameRecord>& games, GameTally earlier = {});

}  // namespace tallowin
