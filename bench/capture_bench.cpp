// Capture of a game-window-sized area of the X display (run it on a display,
// e.g. scripts/with-display build/bin/bench-capture).
#include <benchmark/benchmark.h>

#include "platform/x11/x11_platform.h"

namespace tallowin {
namespace {

void CaptureGameWindow(benchmark::State& state) {
  std::unique_ptr<Platform> platform = OpenX11Platform();
  if (!platform) {
    state.SkipWithError("no X display");
    return;
  }
  const Rect area{100, 100, 100 + 850 - 1, 100 + 650 - 1};  // inclusive
  Bitmap shot;
  for (auto _ : state) {
    platform->CaptureScreen(area, shot);
    benchmark::DoNotOptimize(shot.Bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * 850 * 650 * 3);
}
BENCHMARK(CaptureGameWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
