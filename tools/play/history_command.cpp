/*
 * Loads the record of games once, prints its figures and, when a chart file is given, saves a
 * chart of the same record and says how many games it shows. Each step runs only if the one before
 * succeeded, and a failure ends the command with status 1 and a line on standard error.
 */
#include "tools/play/history_command.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>

#include "history/chart_data.h"
#include "history/game_history.h"
#include "history/history_chart.h"

namespace tallowin {

namespace {

std::string Games(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " game" : " games");
}

// What --chart wrote: the file and the games the chart shows.
std::string ChartWrittenText(const HistoryFile& history, const std::string& path) {
  const std::int64_t total = history.GameCount();
  // Counted from the same two inputs that SaveHistoryChart gets; change one call without the other
  // and this line may misstate the chart.
  const auto shown =
      static_cast<std::int64_t>(BuildChartData(history.games, history.earlier).games.size());
  if (total == 0) return "Empty chart written to " + path + " (no games recorded yet)\n";
  if (shown == total) return "Chart of " + Games(total) + " written to " + path + "\n";
  return "Chart of the last " + std::to_string(shown) + " of " + Games(total) + " written to " +
         path + "\n";
}

}  // namespace

int RunHistoryCommand(const std::optional<std::string>& chartFile) {
  const std::string path = DefaultHistoryPath();
  if (path.empty()) {
    std::cerr << "tallowin-play: no folder for the history: HOME and XDG_STATE_HOME are unset\n";
    return 1;
  }
  const HistoryFile history = LoadHistory(path);
  if (!history.error.empty()) {
    std::cerr << "tallowin-play: cannot read " << path << ": " << history.error << "\n";
    return 1;
  }
  std::cout << HistoryReport(history, std::chrono::system_clock::now()) << std::flush;
  // Tested after the flush, because a full disk or closed pipe may only show once the buffered
  // text goes out. Failing here also leaves the chart unwritten.
  if (!std::cout) {
    std::cerr << "tallowin-play: cannot write to standard output\n";
    return 1;
  }
  if (!chartFile) return 0;
  std::string error;
  if (!SaveHistoryChart(history.games, *chartFile, error, history.earlier)) {
    std::cerr << "tallowin-play: " << error << "\n";
    return 1;
  }
  std::cout << ChartWrittenText(history, *chartFile) << std::flush;
  if (!std::cout) {
    std::cerr << "tallowin-play: cannot write to standard output\n";
    return 1;
  }
  return 0;
}

}  // namespace tallowin
