/*
 * Builds a dialog that stacks the text report, the chart window, the optional file path and a
 * Close button in one column, with everything computed once from the history given to the
 * constructor.
 */
#include "ui/history_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "history/chart_data.h"
#include "ui/text_dpi.h"

namespace tallowin {

double ChartScaleFor(int dpi) {
  // 72 dpi gives 0.75, which is raised to 1; 144 dpi gives 1.5 before the upper limit applies.
  return std::clamp(dpi / 96.0, 1.0, kMaxChartScale);
}

HistoryDialog::HistoryDialog(wxWindow* parent, const HistoryFile& history, const std::string& path,
                             std::chrono::system_clock::time_point now, int dpi)
    : wxDialog(parent, wxID_ANY, "Game history"), report_(HistoryReport(history, now)) {
  if (dpi <= 0) dpi = ToolkitTextDpi();
  auto* column = new wxBoxSizer(wxVERTICAL);
  // Only the label loses the trailing newlines; ReportText still returns the report whole.
  std::string figures = report_;
  while (figures.ends_with('\n')) figures.pop_back();
  auto* text = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(figures));
  column->Add(text, 0, wxALL, 10);
  chart_ = new HistoryChartWindow(this, BuildChartData(history.games, history.earlier),
                                  ChartScaleFor(dpi));
  column->Add(chart_, 0, wxLEFT | wxRIGHT, 10);
  if (!path.empty()) {
    auto* where = new wxStaticText(this, wxID_ANY, "Kept in " + wxString::FromUTF8(path));
    where->SetFont(where->GetFont().Smaller());
    column->Add(where, 0, wxLEFT | wxRIGHT | wxTOP, 10);
  }
  // wxID_OK makes wxDialog's own handling close the box, so no handler is bound here.
  auto* close = new wxButton(this, wxID_OK, "Close");
  column->Add(close, 0, wxALL | wxALIGN_RIGHT, 10);
  SetSizerAndFit(column);
  close->SetDefault();
}

}  // namespace tallowin
