/*
 * Paints a chart in a window of fixed size, straight through cairo where a context can be had and
 * DrawChart succeeds, else by copying a rendered bitmap.
 */
#include "ui/history_chart_window.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>

#include <memory>
#include <utility>

#include "history/history_chart.h"
#include "ui/wx_picture.h"

namespace tallowin {

HistoryChartWindow::HistoryChartWindow(wxWindow* parent, ChartData data, double scale)
    : wxWindow(parent, wxID_ANY), data_(std::move(data)), size_(ChartSizeFor(scale)) {
  const wxSize size(size_.width, size_.height);
  SetInitialSize(size);
  SetMinSize(size);
  SetMaxSize(size);
  // With this style the toolkit does not erase the background first, so OnPaint has to cover the
  // whole window itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &HistoryChartWindow::OnPaint, this);
}

void HistoryChartWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  wxGraphicsRenderer* cairo = wxGraphicsRenderer::GetCairoRenderer();
  // Declared after dc, so it is destroyed before the device it draws on.
  const std::unique_ptr<wxGraphicsContext> context(cairo ? cairo->CreateContext(dc) : nullptr);
  if (context != nullptr &&
      DrawChart(static_cast<cairo_t*>(context->GetNativeContext()), data_, size_)) {
    return;
  }
  // A toolkit built without cairo: the same drawing, as a picture.
  const Bitmap picture = RenderChart(data_, size_);
  if (!picture.Empty()) dc.DrawBitmap(wxBitmap(ToWxImage(picture)), 0, 0);
}

}  // namespace tallowin
