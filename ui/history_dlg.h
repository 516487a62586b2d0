#pragma once

#include <chrono>
#include <string>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "history/game_history.h"

namespace tallowin {

// "Game history": today's and all-time counts of the games the assistant
// counted, and the chart of the win rate over the last games.
class CHistoryDlg : public wxDialog {
 public:
  // `history` as read from `path` (named in the box's small print).
  CHistoryDlg(wxWindow* parent, const HistoryFile& history, const std::string& path,
              std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

  const std::string& ReportText() const { return report_; }
  const wxBitmap& Chart() const { return chart_; }

 private:
  std::string report_;
  wxBitmap chart_;
};

}  // namespace tallowin
