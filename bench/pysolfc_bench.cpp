// One reading of PySolFC's Three Peaks window at 723 x 392 (its size on a
// first start) in its default card set, as the assistant reads each capture:
// the table, the card size and the layout found, the 28 slots, the stock and
// the waste matched against the set scaled to that size (scaled once, before
// the loop, as the reader keeps it).

#include <benchmark/benchmark.h>

#include <string>

#include "games/pysolfc/pysol_reading.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

void BM_ReadPysolfc723x392(benchmark::State& state) {
  const Bitmap window =
      LoadPictureFile(std::string(PYSOLFC_FIXTURES) + "/neo_deal12345_723x392.png");
  PysolReader reader(std::string(PYSOLFC_CARDSETS) + "/cardset-neo", "");
  if (!reader.CardsetLoaded()) {
    state.SkipWithError("PySolFC's card sets are not beside the project");
    return;
  }
  reader.Read(window);
  for (auto _ : state) benchmark::DoNotOptimize(reader.Read(window));
  state.counters["cards"] = static_cast<double>(CountTableauVisible(reader.Live().Board()));
}
BENCHMARK(BM_ReadPysolfc723x392)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
