// A TriPeaks found from its card outlines alone: the first look at a window
// (corners, layout, stock) and each capture after it with the layout known.
// Aisleriot at 1280 x 1000 is the size the goals are set at; the practice
// table at its own 848 x 600.

#include <benchmark/benchmark.h>

#include <string>

#include "games/unknown/peaks_layout.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

Bitmap Capture(int which) {
  return which == 0 ? LoadPictureFile(std::string(AISLERIOT_FIXTURES) + "/deal_1280x1000.png")
                    : LoadPictureFile(std::string(TABLE_FIXTURES) + "/table.png");
}

void BM_FirstFind(benchmark::State& state) {
  const Bitmap window = Capture(static_cast<int>(state.range(0)));
  if (window.Empty()) {
    state.SkipWithError("the capture is missing");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(FindPeaksLayout(window));
  state.counters["found"] = FindPeaksLayout(window).found ? 1 : 0;
}
BENCHMARK(BM_FirstFind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CheckKnownLayout(benchmark::State& state) {
  const Bitmap window = Capture(static_cast<int>(state.range(0)));
  const PeaksLayout layout = FindPeaksLayout(window);
  if (!layout.found) {
    state.SkipWithError("no layout in the capture");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(CheckPeaksLayout(window, layout));
}
BENCHMARK(BM_CheckKnownLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallowin
