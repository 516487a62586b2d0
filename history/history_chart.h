#pragma once

#include <string>
#include <vector>

#include "base/bitmap.h"
#include "history/game_record.h"

namespace tallowin {

// The win-rate chart of the last 50 games (of `games`, oldest first): the win
// rate over a moving window of 10 games as a line over a filled area, the
// all-time win rate as a dashed line (its figure at the right), grid lines
// at 0, 50 and 100 %, and under the chart one square per game, green for a
// win and red for a loss. Sizes from 160 x 80 to 4096 x 4096; line widths
// and labels grow with the size. Any other size gives an empty picture. The
// all-time rate counts the `earlier` games too, those before `games` that a
// long record only counted (HistoryFile::earlier).
inline constexpr int kChartWidth = 320;
inline constexpr int kChartHeight = 140;

Bitmap RenderHistoryChart(const std::vector<GameRecord>& games, int width = kChartWidth,
                          int height = kChartHeight, GameTally earlier = {});

// The same chart as a standalone SVG document (empty for a size out of range).
std::string HistoryChartSvg(const std::vector<GameRecord>& games, int width = kChartWidth,
                            int height = kChartHeight, GameTally earlier = {});

// Writes the chart at the default size to `path`, as PNG or SVG by the name's
// extension (.png or .svg, any case). The file is written under a temporary
// name beside `path` and renamed over it. False with a one-line `error` for
// another extension or when the file cannot be written.
bool SaveHistoryChart(const std::vector<GameRecord>& games, const std::string& path,
                      std::string& error, GameTally earlier = {});

}  // namespace tallowin
