#pragma once

#include <cmath>

#include "history/chart_data.h"

// cairo's own declaration, so that users of the chart need not see cairo.h.
typedef struct _cairo cairo_t;

namespace tallowin {

// The chart's size in pixels, and the scale of its text, lines and marks:
// 1 at 96 dots per inch, 1.25 at 120.
struct ChartSize {
  int width = 0;
  int height = 0;
  double scale = 1;

  friend bool operator==(const ChartSize&, const ChartSize&) = default;
};

// The usual size at scale 1; ChartSizeFor gives it at another scale.
inline constexpr int kChartWidth = 480;
inline constexpr int kChartHeight = 220;
inline ChartSize ChartSizeFor(double scale) {
  return {static_cast<int>(std::lround(kChartWidth * scale)),
          static_cast<int>(std::lround(kChartHeight * scale)), scale};
}

// Sizes that leave room for the chart's text: scale 0.5 to 4, width and
// height from kMinChart* times the scale up to kMaxChartSide.
inline constexpr double kMinChartScale = 0.5;
inline constexpr double kMaxChartScale = 4;
inline constexpr int kMinChartWidth = 240;
inline constexpr int kMinChartHeight = 120;
inline constexpr int kMaxChartSide = 4096;
bool IsChartSize(ChartSize size);

// Draws the chart on `cr` over the rectangle (0, 0) to (width, height) of its
// user space, background included, and nowhere else: the running win rate
// as a line over a filled area, the all-time rate as a dashed line with its
// figure, grid lines at every 25 %, one mark per game below the plot (green
// won, red lost), the x axis in dates or game numbers, and a legend in words.
// Text is set in DejaVu Sans (or the nearest face installed), with the same
// font options on every surface. False, drawing nothing, for a size that is
// not IsChartSize or a context in an error state.
bool DrawChart(cairo_t* cr, const ChartData& data, ChartSize size);

}  // namespace tallowin
