// KWin's own interfaces on Wayland, run inside a KWin session by a program
// that a desktop entry grants KWin's screenshots and fake input (see
// tests/wayland/kde_session.sh, which runs it with --bench): a capture of a
// game-window-sized area and of the whole screen through ScreenShot2, one
// window listing script's round, and a click to the first capture that shows
// what it did, on a browser window titled "tallowin-latency" whose page turns
// from black to white (and back) at each press. Skipped outside KWin.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/kwin/kwin_bus.h"
#include "platform/kwin/kwin_platform.h"

namespace tallowin {
namespace {

std::unique_ptr<Desktop> Kwin(benchmark::State& state) {
  std::string why;
  std::unique_ptr<Desktop> desktop = OpenKwinPlatform(&why);
  if (!desktop) state.SkipWithError(("no KWin backend: " + why).c_str());
  return desktop;
}

void Capture(benchmark::State& state, const Rect& area) {
  auto desktop = Kwin(state);
  if (!desktop) return;
  Bitmap shot;
  for (auto _ : state) {
    if (!desktop->Capture().CaptureScreen(area, shot)) {
      state.SkipWithError("the capture failed");
      return;
    }
    benchmark::DoNotOptimize(shot.Bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * (area.right - area.left + 1) *
                          (area.bottom - area.top + 1) * 3);
}

void KwinCaptureGameWindow(benchmark::State& state) {
  Capture(state, {100, 100, 100 + 850 - 1, 100 + 650 - 1});  // inclusive
}
BENCHMARK(KwinCaptureGameWindow)->Unit(benchmark::kMillisecond);

void KwinCaptureScreen(benchmark::State& state) {
  Capture(state, {0, 0, 1279, 1023});
}
BENCHMARK(KwinCaptureScreen)->Unit(benchmark::kMillisecond);

void KwinWindowList(benchmark::State& state) {
  std::string why;
  auto bus = kwin::KwinBus::Open(&why);
  if (!bus) {
    state.SkipWithError(("no KWin: " + why).c_str());
    return;
  }
  for (auto _ : state) {
    if (!bus->ListWindows()) {
      state.SkipWithError("KWin ran no script");
      return;
    }
  }
}
BENCHMARK(KwinWindowList)->Unit(benchmark::kMillisecond);

// From the press to the first capture of a few pixels under it that shows
// the page's new colour: KWin taking the press in, the browser drawing,
// KWin compositing, and the capture.
void KwinClickToFrame(benchmark::State& state) {
  auto desktop = Kwin(state);
  if (!desktop) return;
  WindowList& windows = desktop->Windows();
  WindowId page = kNoWindow;
  // The browser may still be starting.
  for (int wait = 0; wait < 300 && page == kNoWindow; ++wait) {
    for (WindowId window : windows.TopLevelWindows())
      if (windows.WindowTitle(window).find("tallowin-latency") != std::string::npos) page = window;
    if (page == kNoWindow) desktop->Host().Sleep(100);
  }
  Rect rect;
  if (page == kNoWindow || !windows.PageArea(page, rect)) {
    state.SkipWithError("no browser window titled tallowin-latency");
    return;
  }
  windows.SetForegroundWindow(page);
  const Point centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  const Rect spot{centre.x + 20, centre.y, centre.x + 23, centre.y + 3};  // off the pointer
  Bitmap shot;
  auto colour = [&]() -> std::optional<Colour> {
    if (!desktop->Capture().CaptureScreen(spot, shot)) return std::nullopt;
    return shot.Pixel(1, 1);
  };
  for (auto _ : state) {
    const std::optional<Colour> before = colour();
    if (!before) {
      state.SkipWithError("the capture failed");
      return;
    }
    auto start = std::chrono::steady_clock::now();
    ClickRequest click{.game = page, .screen = centre, .holdMs = 1};
    click.beforePress = [&start] { start = std::chrono::steady_clock::now(); };
    if (desktop->Pointer().ClickAt(click) != ClickResult::kPressed) {
      state.SkipWithError("the click was refused");
      return;
    }
    bool changed = false;
    while (!changed && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
      const std::optional<Colour> now = colour();
      changed = now && *now != *before;
    }
    if (!changed) {
      state.SkipWithError("no frame showed the click");
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(KwinClickToFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
