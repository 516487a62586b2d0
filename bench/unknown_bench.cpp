// A TriPeaks found from its card outlines alone: the first look at a window
// (corners, layout, stock) and each capture after it with the layout known;
// the unknown game's whole reading at first sight and once its deck is
// learned.
// Aisleriot at 1280 x 1000 is the size the goals are set at; the practice
// table at its own 848 x 600.

#include <benchmark/benchmark.h>

#include <string>

#include "games/unknown/peaks_layout.h"
#include "games/unknown/unknown_reading.h"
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

// The unknown game's reader at first sight of a game: the layout found and
// every face-up card read by the recognizer.
void BM_FirstSightReading(benchmark::State& state) {
  const Bitmap window = Capture(static_cast<int>(state.range(0)));
  if (window.Empty()) {
    state.SkipWithError("the capture is missing");
    return;
  }
  for (auto _ : state) {
    UnknownReader reader;
    benchmark::DoNotOptimize(reader.Read(window));
  }
}
BENCHMARK(BM_FirstSightReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A capture once the deck is learned: the layout checked, each card one
// exact comparison with the picture its deck memory keeps.
void BM_LearnedReading(benchmark::State& state) {
  const Bitmap window = Capture(static_cast<int>(state.range(0)));
  UnknownReader reader;
  if (window.Empty() || !reader.Read(window).Located()) {
    state.SkipWithError("no game in the capture");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(reader.Read(window));
  state.counters["unsure"] = reader.Table().unsure;
}
BENCHMARK(BM_LearnedReading)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
