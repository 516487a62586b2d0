// Capture of a game-window-sized area: of the X display (XShm; run it on a
// display, e.g. scripts/with-display build/bin/bench-capture), of the same
// display read window by window (as on XWayland), and of a wlroots
// compositor's output through screencopy (run it inside a sway session; it
// is skipped without $WAYLAND_DISPLAY).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/x11/x11_platform.h"
#ifdef TALLOWIN_HAS_WAYLAND
#include "platform/wayland/screencopy_capture.h"
#endif

namespace tallowin {
namespace {

void CaptureGameWindow(benchmark::State& state) {
  std::unique_ptr<Desktop> platform = OpenX11Platform();
  if (!platform) {
    state.SkipWithError("no X display");
    return;
  }
  const Rect area{100, 100, 100 + 850 - 1, 100 + 650 - 1};  // inclusive
  Bitmap shot;
  for (auto _ : state) {
    platform->Capture().CaptureScreen(area, shot);
    benchmark::DoNotOptimize(shot.Bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * 850 * 650 * 3);
}
BENCHMARK(CaptureGameWindow)->Unit(benchmark::kMillisecond);

void CaptureGameWindowFromWindows(benchmark::State& state) {
  std::unique_ptr<Desktop> platform = OpenX11Platform(nullptr, X11Capture::kWindows);
  if (!platform) {
    state.SkipWithError("no X display");
    return;
  }
  const Rect area{100, 100, 100 + 850 - 1, 100 + 650 - 1};
  Bitmap shot;
  for (auto _ : state) {
    platform->Capture().CaptureScreen(area, shot);
    benchmark::DoNotOptimize(shot.Bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * 850 * 650 * 3);
}
BENCHMARK(CaptureGameWindowFromWindows)->Unit(benchmark::kMillisecond);

#ifdef TALLOWIN_HAS_WAYLAND
void CaptureGameWindowScreencopy(benchmark::State& state) {
  if (!std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no Wayland display");
    return;
  }
  auto capturer = wayland::ScreencopyCapturer::Open();
  if (!capturer) {
    state.SkipWithError("no screencopy on this Wayland display");
    return;
  }
  const Rect area{100, 100, 100 + 850 - 1, 100 + 650 - 1};
  Bitmap shot;
  for (auto _ : state) {
    if (!capturer->Capture(area, shot)) {
      state.SkipWithError("the capture failed");
      return;
    }
    benchmark::DoNotOptimize(shot.Bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * 850 * 650 * 3);
}
BENCHMARK(CaptureGameWindowScreencopy)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace tallowin
