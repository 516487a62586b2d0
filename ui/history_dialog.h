#pragma once

#include <chrono>
#include <string>

#include <wx/dialog.h>

#include "history/game_history.h"
#include "ui/history_chart_window.h"

namespace tallowin {

// "Game history": today's and all-time counts of the games the assistant
// counted, and the chart of the win rate over the last games.
class HistoryDialog : public wxDialog {
 public:
  // `history` as read from `path` (named in the box's small print). The
  // chart is scaled for `dpi` dots per inch (0: those the toolkit sets text
  // at), never below its size at 96.
  HistoryDialog(wxWindow* parent, const HistoryFile& history, const std::string& path,
                std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                int dpi = 0);

  const std::string& ReportText() const { return report_; }
  HistoryChartWindow* Chart() const { return chart_; }

 private:
  std::string report_;
  HistoryChartWindow* chart_ = nullptr;  // a child window, owned by the dialog
};

// The chart's scale for a screen of `dpi` dots per inch: dpi / 96, at least 1
// and at most kMaxChartScale.
double ChartScaleFor(int dpi);

}  // namespace tallowin
