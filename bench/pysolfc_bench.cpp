// One reading of PySolFC's Three Peaks window at 723 x 392 (its size on a
// first start) in its default card set, as the assistant reads each capture:
// the table, the card size and the layout found, the 28 slots, the stock and
// the waste matched against the set scaled to that size (scaled once, before
// the loop, as the reader keeps it), and the counts under the stock and the
// waste (their digits drawn once per size, before the loop).

#include <benchmark/benchmark.h>

#include <string>

#include "games/pysolfc/pysol_reading.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

const Bitmap& Capture() {
  static const Bitmap window =
      LoadPictureFile(std::string(PYSOLFC_FIXTURES) + "/neo_deal12345_723x392.png");
  return window;
}

// The reader of the default set with the capture read once; false (the
// benchmark skipped) without the set.
bool ReadOnce(benchmark::State& state, PysolReader& reader) {
  if (!reader.CardsetLoaded()) {
    state.SkipWithError("PySolFC's card sets are not beside the project");
    return false;
  }
  reader.Read(Capture());
  return true;
}

void BM_ReadPysolfc723x392(benchmark::State& state) {
  const Bitmap& window = Capture();
  PysolReader reader(std::string(PYSOLFC_CARDSETS) + "/cardset-neo", "");
  if (!ReadOnce(state, reader)) return;
  for (auto _ : state) benchmark::DoNotOptimize(reader.Read(window));
  state.counters["cards"] = static_cast<double>(CountTableauVisible(reader.Live().Board()));
  state.counters["stock"] = reader.Table().stockCount;
}
BENCHMARK(BM_ReadPysolfc723x392)->Unit(benchmark::kMillisecond);

// The counts alone: the two numbers under the stock and the waste.
void BM_ReadPysolfcCounts(benchmark::State& state) {
  const Bitmap& window = Capture();
  PysolReader reader(std::string(PYSOLFC_CARDSETS) + "/cardset-neo", "");
  if (!ReadOnce(state, reader)) return;
  PysolTable table = reader.Table();
  CountDigits digits;
  ReadPysolCounts(window, digits, table);
  for (auto _ : state) {
    ReadPysolCounts(window, digits, table);
    benchmark::DoNotOptimize(table.stockCount);
  }
  state.counters["stock"] = table.stockCount;
}
BENCHMARK(BM_ReadPysolfcCounts)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
