// One reading of Aisleriot's Triple Peaks window at 1280 x 1000, as the
// assistant reads each capture: the board and card size found, the 28 slots,
// the stock and the waste matched against the theme rendered at that size
// (rendered once, before the loop, as the reader keeps it).

#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace
}  // namespace tallowin
