// One reading of Aisleriot's Triple Peaks window at 1280 x 1000, as the
// assistant reads each capture: the board and card size found, the 28 slots,
// the stock and the waste matched against the theme rendered at that size
// (rendered once, before the loop, as the reader keeps it).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "games/aisleriot/aisleriot_reading.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

void BM_ReadAisleriot1280x1000(benchmark::State& state) {
  const Bitmap window = LoadPictureFile(std::string(AISLERIOT_FIXTURES) + "/deal_1280x1000.png");
  AisleriotReader reader("/usr/share/aisleriot/cards/bonded.svgz");
  reader.Read(window);
  for (auto _ : state) benchmark::DoNotOptimize(reader.Read(window));
  state.counters["cards"] = static_cast<double>(CountTableauVisible(reader.Live().Board()));
}
BENCHMARK(BM_ReadAisleriot1280x1000)->Unit(benchmark::kMillisecond);

// Finding the theme the game shows, as the reader does when the settings
// file changed: a name found at once, and one that is not there, for which
// the game's table of themes is walked to the first that loads.
void BM_ResolveAisleriotTheme(benchmark::State& state) {
  const std::string setting = state.range(0) == 0 ? "svg:bonded.svgz" : "svg:nosuch.svgz";
  const std::vector<std::string> folders = {kAisleriotCardFolder};
  for (auto _ : state) benchmark::DoNotOptimize(AisleriotThemePath(setting, folders));
}
BENCHMARK(BM_ResolveAisleriotTheme)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Loading a theme and rendering its 53 cards at the size of a 1024 x 768
// window: what a changed theme or window size costs once.
void BM_RenderAisleriotTheme(benchmark::State& state) {
  const std::string path = std::string(kAisleriotCardFolder) +
                           (state.range(0) == 0 ? "/bonded.svgz" : "/gnomangelo_bitmap.svgz");
  for (auto _ : state) {
    CardTheme theme;
    if (!theme.Load(path) || !theme.Render(88, theme.HeightFor(88))) {
      state.SkipWithError("the theme is not installed");
      break;
    }
    benchmark::DoNotOptimize(theme.Cards().data());
  }
}
BENCHMARK(BM_RenderAisleriotTheme)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
