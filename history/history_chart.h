#pragma once

#include <string>
#include <vector>

#include "base/bitmap.h"
#include "history/chart_drawing.h"
#include "history/game_record.h"

namespace tallowin {

// The win-rate chart of the last 50 games of `games` (oldest first), drawn
// by DrawChart (chart_drawing.h), as a picture or as an SVG document. The
// all-time rate counts the `earlier` games too, those before `games` that a
// long record only counted (HistoryFile::earlier). A size that is not
// IsChartSize gives an empty picture and an empty document.
Bitmap RenderHistoryChart(const std::vector<GameRecord>& games, ChartSize size = ChartSizeFor(1),
                          GameTally earlier = {});

// The same from the chart's data.
Bitmap RenderChart(const ChartData& data, ChartSize size);

// Text is drawn as outlines, so the document shows the same wherever it is
// opened, whatever fonts are installed there.
std::string HistoryChartSvg(const std::vector<GameRecord>& games, ChartSize size = ChartSizeFor(1),
                            GameTally earlier = {});

// Writes the chart at the usual size to `path`, as PNG or SVG by the name's
// extension (.png or .svg, any case). The file is written under a temporary
// name beside `path` and renamed over it. False with a one-line `error` for
// another extension or when the file cannot be written.
bool SaveHistoryChart(const std::vector<GameRecord>& games, const std::string& path,
                      std::string& error, GameTally earlier = {});

}  // namespace tallowin
