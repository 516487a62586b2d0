/*
 * Turns a list of games into the win-rate chart as plain shapes and draws nothing itself. The
 * layout comes first, in multiples of one whole-number scale, then the grid and its labels, which
 * are there even when no games are given. With games, one pass adds the moving line and the
 * squares, and the all-time rate follows as dashes with its figure.
 */
#include "history/chart_model.h"

#include <algorithm>
#include <cmath>

#include "history/game_history.h"

namespace tallowin {

namespace {

constexpr Colour kBackground = Rgb(255, 255, 255);
constexpr Colour kGrid = Rgb(229, 231, 235);
constexpr Colour kAxis = Rgb(196, 200, 206);  // the 0 % line
constexpr Colour kLabel = Rgb(107, 114, 128);
constexpr Colour kLine = Rgb(37, 99, 235);
constexpr Colour kAverage = Rgb(120, 126, 138);
constexpr Colour kWon = Rgb(34, 160, 75);
constexpr Colour kLost = Rgb(224, 49, 49);

}  // namespace

int ChartTextWidth(const std::string& text, int scale) {
  const int count = static_cast<int>(text.size());
  // Each glyph takes one blank column after it except the last, so "100%" at scale 1 is 4 * 6 - 1
  // = 23 pixels.
  return count == 0 ? 0 : (count * (kChartGlyphWidth + 1) - 1) * scale;
}

ChartModel BuildChartModel(const std::vector<GameRecord>& games, int width, int height,
                           GameTally earlier) {
  ChartModel chart;
  if (width < kMinChartWidth || height < kMinChartHeight || width > kMaxChartSide ||
      height > kMaxChartSide) {
    return chart;
  }
  // Whole-number division keeps the pixel font sharp: 960 by 440 gives min(3, 3) = 3, while sizes
  // below 320 by 140 would give 0 and are raised to 1.
  const int s = std::max(1, std::min(width / 320, height / 140));
  chart.width = width;
  chart.height = height;
  chart.scale = s;
  chart.background = kBackground;

  // Labels left and right of the plot, half a label above it for "100%",
  // and the strip of squares below it.
  const int pad = 8 * s;
  const int labelWidth = ChartTextWidth("100%", s);
  const int textHeight = kChartGlyphHeight * s;
  const int stripHeight = 8 * s;
  const int left = pad + labelWidth + 6 * s;
  const int right = width - pad - labelWidth - 6 * s;
  const int top = pad + textHeight / 2;
  const int bottom = height - pad - stripHeight - 8 * s;
  // Pixel y grows downwards, so a rate of 0 lands on bottom and 1 on top.
  const auto yOf = [&](double rate) { return bottom - rate * (bottom - top); };

  for (const double rate : {0.0, 0.5, 1.0}) {
    const int y = static_cast<int>(std::lround(yOf(rate)));
    chart.grid.push_back({left, y - s / 2, right - left, s, rate == 0 ? kAxis : kGrid});
    chart.texts.push_back({left - 6 * s, y - textHeight / 2, textHeight, true,
                           std::to_string(static_cast<int>(rate * 100)) + "%", kLabel});
  }
  chart.baseline = bottom;
  chart.lineWidth = 2.0 * s;
  chart.lineColour = kLine;
  chart.areaOpacity = 0.14;
  // The divisions by shown below rely on this return.
  if (games.empty()) return chart;

  // The moving rate looks back into games before the shown ones, so the
  // first shown game has a full window once there are enough games.
  const int total = static_cast<int>(games.size());
  const int shown = std::min(total, kChartGames);
  const int first = total - shown;
  // Running totals of wins: any window's wins are one subtraction, wonBefore[end] -
  // wonBefore[start].
  std::vector<int> wonBefore(total + 1, 0);
  for (int i = 0; i < total; ++i) wonBefore[i + 1] = wonBefore[i] + (games[i].won ? 1 : 0);

  const double slot = static_cast<double>(right - left) / shown;
  const int gap = std::max(1, static_cast<int>(slot * 0.2));
  // At width 160 a slot is 86 / 50 = 1.72 pixels, which less the gap leaves 0, so the square is
  // held at 1.
  const int size = std::max(1, std::min(stripHeight, static_cast<int>(slot) - gap));
  const int stripMiddle = height - pad - stripHeight / 2;
  for (int i = 0; i < shown; ++i) {
    const int game = first + i;
    // Game 3 has only games 0 to 3 to look back on, so its rate divides by 4, not 10.
    const int from = std::max(0, game + 1 - kChartWindow);
    const double rate =
        static_cast<double>(wonBefore[game + 1] - wonBefore[from]) / (game + 1 - from);
    const double x = left + (i + 0.5) * slot;
    // Points sit mid-slot; the first and last rates are carried level to the plot's edges.
    if (i == 0) chart.line.push_back({static_cast<double>(left), yOf(rate)});
    chart.line.push_back({x, yOf(rate)});
    if (i == shown - 1) chart.line.push_back({static_cast<double>(right), yOf(rate)});
    chart.squares.push_back({static_cast<int>(std::lround(x - size / 2.0)), stripMiddle - size / 2,
                             size, size, games[game].won ? kWon : kLost});
  }

  const std::int64_t allWon = earlier.won + wonBefore[total];
  const std::int64_t allGames = earlier.Games() + total;
  const double average = static_cast<double>(allWon) / static_cast<double>(allGames);
  const int y = static_cast<int>(std::lround(yOf(average)));
  const int dash = 4 * s;
  // The last dash is cut at the plot's edge.
  for (int x = left; x < right; x += dash + 3 * s) {
    chart.dashes.push_back({x, y - s / 2, std::min(dash, right - x), s, kAverage});
  }
  chart.texts.push_back({right + 6 * s, y - textHeight / 2, textHeight, false,
                         std::to_string(WinPercent(allWon, allGames)) + "%", kAverage});
  return chart;
}

}  // namespace tallowin
