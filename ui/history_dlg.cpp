/*
 * Builds a dialog showing the history report as text above a chart picture, a legend and, when a
 * path is given, the file's place; the chart is rendered to a bitmap once, while the members are
 * initialised, and does not change afterwards.
 */
#include "ui/history_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "history/history_chart.h"
#include "ui/wx_picture.h"

namespace tallowin {

CHistoryDlg::CHistoryDlg(wxWindow* parent, const HistoryFile& history, const std::string& path,
                         std::chrono::system_clock::time_point now)
    : wxDialog(parent, wxID_ANY, "Game history"),
      report_(HistoryReport(history, now)),
      chart_(ToWxImage(
          RenderHistoryChart(history.games, kChartWidth, kChartHeight, history.earlier))) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  // report_ keeps its trailing newlines for ReportText; the copy shown drops them so that no blank
  // lines stand above the chart.
  std::string figures = report_;
  while (figures.ends_with('\n')) figures.pop_back();
  auto* text = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(figures));
  column->Add(text, 0, wxALL, 10);
  column->Add(new wxStaticBitmap(this, wxID_ANY, chart_), 0, wxLEFT | wxRIGHT, 10);
  auto* legend =
      new wxStaticText(this, wxID_ANY,
                       "Win rate over the last games (10 at a time); dashed: all games.\n"
                       "Each square is a game: green won, red lost.");
  column->Add(legend, 0, wxALL, 10);
  if (!path.empty()) {
    auto* where = new wxStaticText(this, wxID_ANY, "Kept in " + wxString::FromUTF8(path));
    where->SetFont(where->GetFont().Smaller());
    column->Add(where, 0, wxLEFT | wxRIGHT, 10);
  }
  // As the id is wxID_OK, wxDialog closes the box itself, and Escape does the same, there being no
  // Cancel button.
  auto* close = new wxButton(this, wxID_OK, "Close");
  column->Add(close, 0, wxALL | wxALIGN_RIGHT, 10);
  SetSizerAndFit(column);
  close->SetDefault();
}

}  // namespace tallowin
