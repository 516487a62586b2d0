// One reading of the game table as the controller polls it, on a capture of
// the practice table (deal 1: ten face-up cards, the waste, four elements).
// The fake desktop's capture is a copy in memory; the X11 capture of the
// same area is measured by bench-capture.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/card.h"
#include "games/table/game_screen.h"
#include "platform/fake/page_desktop.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

struct Table {
  Table() {
    desktop.ShowPage(LoadPictureFile(std::string(TABLE_FIXTURES) + "/table.png"));
    for (int pass = 0; pass < 6 && screen.Kind() != ScreenKind::kGameTable; ++pass) screen.Locate();
  }
  PageDesktop desktop;
  GameScreen screen{desktop.Platform()};
};

// Locate (tracking step, capture included), the four element checks, 28
// slots and the waste read, the table picture cut.
void BM_GetScreenState(benchmark::State& state) {
  Table table;
  for (auto _ : state) table.screen.KeepPictures(table.screen.GetScreenState());
  state.counters["cards"] = static_cast<double>(CountTableauVisible(table.screen.LiveBoard()));
}
BENCHMARK(BM_GetScreenState)->Unit(benchmark::kMillisecond);

// The locate pass once the game is placed: the capture, the house icon over
// its strip, and the marker within 25 pixels of where it was.
void BM_LocateTracking(benchmark::State& state) {
  Table table;
  for (auto _ : state) benchmark::DoNotOptimize(table.screen.Locate());
  state.counters["step"] = table.screen.ScanStep();
}
BENCHMARK(BM_LocateTracking)->Unit(benchmark::kMicrosecond);

// The cards alone: every slot and the waste, from the capture in hand.
void BM_ReadCards(benchmark::State& state) {
  Table table;
  table.screen.GetScreenState();
  CardBoard board = table.screen.LiveBoard();
  CardPoints points;
  const Point origin = table.screen.GetOrigin();
  for (auto _ : state) table.screen.Cards().ReadCards(origin, board, points);
}
BENCHMARK(BM_ReadCards)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
