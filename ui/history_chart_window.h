#pragma once

#include <wx/window.h>

#include "history/chart_drawing.h"

namespace tallowin {

// The win-rate chart drawn straight onto the window with cairo, at a fixed
// size for its scale (ChartSizeFor).
class HistoryChartWindow : public wxWindow {
 public:
  HistoryChartWindow(wxWindow* parent, ChartData data, double scale);

  ChartSize Size() const { return size_; }

 private:
  void OnPaint(wxPaintEvent& event);

  ChartData data_;
  ChartSize size_;
};

}  // namespace tallowin
