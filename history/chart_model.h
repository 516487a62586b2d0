#pragma once

#include <string>
#include <vector>

#include "base/geometry.h"
#include "history/game_record.h"

namespace tallowin {

// The win-rate chart as shapes in pixel coordinates, worked out once and drawn
// by both the bitmap and the SVG renderer. Rectangles are whole pixels, so
// that grid lines, dashes and squares come out crisp in both.
struct ChartRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  Colour colour = 0;
};

struct ChartPoint {
  double x = 0;
  double y = 0;
};

// A label of digits and '%', `height` pixels from top to baseline.
struct ChartText {
  int x = 0;  // the left end, or the right end when alignRight
  int top = 0;
  int height = 0;
  bool alignRight = false;
  std::string text;
  Colour colour = 0;
};

struct ChartModel {
  int width = 0;
  int height = 0;
  int scale = 1;  // line widths and text grow with larger charts
  Colour background = 0;
  std::vector<ChartRect> grid;   // lines at 0, 50 and 100 %
  std::vector<ChartPoint> line;  // the moving win rate, left to right; empty for no games
  double baseline = 0;           // the area under the line is filled down to here
  double lineWidth = 0;
  Colour lineColour = 0;
  double areaOpacity = 0;          // the area is the line colour at this opacity
  std::vector<ChartRect> dashes;   // the all-time win rate
  std::vector<ChartRect> squares;  // one per game, green won, red lost
  std::vector<ChartText> texts;    // axis labels and the all-time figure
};

// Games shown, and the games the moving win rate of each one looks back on.
inline constexpr int kChartGames = 50;
inline constexpr int kChartWindow = 10;

// The chart of the last kChartGames of `games` (oldest first) at the given
// size, which must be within kMin/kMaxChart* (else an empty model). The
// all-time win rate counts the `earlier` games too, those before `games`.
inline constexpr int kMinChartWidth = 160;
inline constexpr int kMinChartHeight = 80;
inline constexpr int kMaxChartSide = 4096;
ChartModel BuildChartModel(const std::vector<GameRecord>& games, int width, int height,
                           GameTally earlier = {});

// The width of a label in the chart's pixel font at `scale`.
int ChartTextWidth(const std::string& text, int scale);
inline constexpr int kChartGlyphWidth = 5;
inline constexpr int kChartGlyphHeight = 7;

}  // namespace tallowin
