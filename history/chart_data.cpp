#include "history/chart_data.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>

#include "history/game_history.h"

namespace tallowin {

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<std::tm> LocalDate(std::chrono::system_clock::time_point time) {
  const auto moment = static_cast<std::time_t>(
      std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
  std::tm local{};
  if (::localtime_r(&moment, &local) == nullptr) return std::nullopt;
  return local;
}

bool SameDate(const std::tm& a, const std::tm& b) {
  return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
}

std::string DateLabel(const std::tm& date, bool withYear) {
  std::string label = std::to_string(date.tm_mday) + " " + kMonths[date.tm_mon % 12];
  if (withYear) label += " " + std::to_string(date.tm_year + 1900L);
  return label;
}

}  // namespace

ChartData BuildChartData(const std::vector<GameRecord>& kept, GameTally earlier) {
  // The chart is of finished games: an abandoned deal has no place in a win
  // rate, nor a number among the games.
  std::vector<GameRecord> games;
  games.reserve(kept.size());
  std::copy_if(kept.begin(), kept.end(), std::back_inserter(games),
               [](const GameRecord& game) { return !game.abandoned; });
  ChartData data;
  const int total = static_cast<int>(games.size());
  const int shown = std::min(total, kChartGames);
  const int first = total - shown;
  data.firstNumber = earlier.Games() + first + 1;

  // The running rate looks back into games before the shown ones, so the
  // first shown game has a full window once there are enough games.
  std::vector<int> wonBefore(total + 1, 0);
  for (int i = 0; i < total; ++i) wonBefore[i + 1] = wonBefore[i] + (games[i].won ? 1 : 0);
  for (int game = first; game < total; ++game) {
    const int from = std::max(0, game + 1 - kChartWindow);
    const double rate =
        static_cast<double>(wonBefore[game + 1] - wonBefore[from]) / (game + 1 - from);
    data.games.push_back({games[game].won, rate});
  }

  const std::int64_t allWon = earlier.won + wonBefore[total];
  const std::int64_t allGames = earlier.Games() + total;
  if (allGames > 0) {
    data.allTimeRate = static_cast<double>(allWon) / static_cast<double>(allGames);
    data.allTimePercent = WinPercent(allWon, allGames);
  }

  // A time with no local date (far outside the calendar) stays on the date
  // of the game before it.
  std::vector<std::tm> starts;
  for (int i = 0; i < shown; ++i) {
    const std::optional<std::tm> date = LocalDate(games[first + i].finished);
    if (!date || (!starts.empty() && SameDate(*date, starts.back()))) continue;
    starts.push_back(*date);
    data.days.push_back({i, {}});
  }
  if (data.days.size() < 2) {
    data.days.clear();
    return data;
  }
  data.axis = ChartAxis::kDates;
  data.days.front().game = 0;
  const bool withYear = starts.front().tm_year != starts.back().tm_year;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    data.days[i].label = DateLabel(starts[i], withYear);
  }
  return data;
}

}  // namespace tallowin
