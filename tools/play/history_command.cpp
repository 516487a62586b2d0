#include "tools/play/history_command.h"

#include <chrono>
#include <iostream>

#include "history/game_history.h"
#include "history/history_chart.h"

namespace tallowin {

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
  if (!std::cout) {
    std::cerr << "tallowin-play: cannot write to standard output\n";
    return 1;
  }
  std::string error;
  if (chartFile && !SaveHistoryChart(history.games, *chartFile, error, history.earlier)) {
    std::cerr << "tallowin-play: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tallowin
