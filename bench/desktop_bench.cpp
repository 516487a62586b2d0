// The desktop the player would take (OpenDesktopPlatform: X11, a wlroots
// compositor, the GNOME portal, KWin; TALLOWIN_PLATFORM forces one), measured
// through the same calls the player makes: a capture of a game-window-sized
// area and of the whole screen, and a click to the first capture that shows
// what it did, on a browser window titled "tallowin-latency" whose page
// turns from black to white (and back) at each press (bench/latency.html,
// started by bench/desktop_latency.sh). The click's figures are each
// click's own: their median and slowest as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_platform.h"

namespace tallowin {
namespace {

// Opened once for the whole run: a portal asks the user at each start.
Desktop* TheDesktop(benchmark::State& state) {
  static DesktopPlatform opened = [] {
    DesktopPlatform desktop = OpenDesktopPlatform();
    if (!desktop.note.empty()) std::fprintf(stderr, "bench-desktop: %s\n", desktop.note.c_str());
    return desktop;
  }();
  if (!opened.platform) state.SkipWithError(("no desktop: " + opened.note).c_str());
  return opened.platform.get();
}

void Capture(benchmark::State& state, Rect area) {
  Desktop* desktop = TheDesktop(state);
  if (!desktop) return;
  ScreenCapture& capture = desktop->Capture();
  area.right = std::min(area.right, capture.ScreenWidth() - 1);
  area.bottom = std::min(area.bottom, capture.ScreenHeight() - 1);
  Bitmap shot;
  for (auto _ : state) {
    if (!capture.CaptureScreen(area, shot)) {
      state.SkipWithError("the capture failed");
      return;
    }
    benchmark::DoNotOptimize(shot.Bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * (area.right - area.left + 1) *
                          (area.bottom - area.top + 1) * 3);
}

void DesktopCaptureGameWindow(benchmark::State& state) {
  Capture(state, {100, 100, 100 + 850 - 1, 100 + 650 - 1});  // inclusive
}
BENCHMARK(DesktopCaptureGameWindow)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

void DesktopCaptureScreen(benchmark::State& state) {
  Capture(state, {0, 0, 1 << 15, 1 << 15});  // cut to the screen
}
BENCHMARK(DesktopCaptureScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// The latency page's window; kNoWindow when none showed within 30 s.
WindowId LatencyWindow(Desktop& desktop) {
  WindowList& windows = desktop.Windows();
  for (int wait = 0; wait < 300; ++wait) {
    for (WindowId window : windows.TopLevelWindows())
      if (windows.WindowTitle(window).find("tallowin-latency") != std::string::npos) return window;
    desktop.Host().Sleep(100);
  }
  return kNoWindow;
}

// The page's part of the window: the page area where the desktop knows it,
// else the window without the top 100 pixels (a title bar, the browser's
// own bars).
std::optional<Rect> PageOf(WindowList& windows, WindowId window) {
  Rect rect;
  if (windows.PageArea(window, rect)) return rect;
  if (!windows.GetWindowRect(window, rect) || rect.Height() < 200) return std::nullopt;
  rect.top += 100;
  return rect;
}

// From the press to the first capture of a few pixels near it that shows
// the page's new colour: the desktop taking the press in, the browser
// drawing, the compositor, and the capture.
void DesktopClickToFrame(benchmark::State& state) {
  Desktop* desktop = TheDesktop(state);
  if (!desktop) return;
  WindowList& windows = desktop->Windows();
  const WindowId page = LatencyWindow(*desktop);
  const std::optional<Rect> rect = page == kNoWindow ? std::nullopt : PageOf(windows, page);
  if (!rect) {
    state.SkipWithError("no browser window titled tallowin-latency");
    return;
  }
  windows.SetForegroundWindow(page);
  desktop->Host().Sleep(500);
  const Point centre{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
  const Rect spot{centre.x + 20, centre.y, centre.x + 22, centre.y + 2};  // off the pointer
  Bitmap shot;
  auto colour = [&]() -> std::optional<Colour> {
    if (!desktop->Capture().CaptureScreen(spot, shot)) return std::nullopt;
    return shot.Pixel(1, 1);
  };
  std::vector<double> clicks;
  for (auto _ : state) {
    const std::optional<Colour> before = colour();
    if (!before) {
      state.SkipWithError("the capture failed");
      return;
    }
    auto start = std::chrono::steady_clock::now();
    ClickRequest click{.game = page, .screen = centre, .holdMs = 1};
    click.beforePress = [&start] { start = std::chrono::steady_clock::now(); };
    const ClickResult result = desktop->Pointer().ClickAt(click);
    if (result != ClickResult::kPressed) {
      state.SkipWithError(
          (std::string("the click was refused: ") + ClickResultName(result)).c_str());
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
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    clicks.push_back(seconds * 1000);
    // The next click is a new one for the page, not a double click.
    desktop->Host().Sleep(300);
  }
  std::sort(clicks.begin(), clicks.end());
  if (!clicks.empty()) {
    state.counters["median_ms"] = clicks[clicks.size() / 2];
    state.counters["slowest_ms"] = clicks.back();
  }
}
BENCHMARK(DesktopClickToFrame)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
