// Move search speed: the hardest position, a typical set taken from played
// deals, and the plain board-copy search for comparison; expert play's
// decision time over the positions of played deals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/expert.h"
#include "engine/move.h"
#include "engine/search.h"
#include "games/reading.h"
#include "practice/practice_game.h"
#include "reference/reference_search.h"

namespace tallowin {
namespace {

using ExploreFunction = std::int64_t (*)(const CardBoard&, Card, int&, int&, bool);

// Ten face-up cards of three neighbouring ranks (three 5s, four 6s, three 7s)
// and the wild card on the waste: every order of them is a run to score.
CardBoard HardestPosition() {
  CardBoard board;
  ResetDeck(board);
  const int ranks[10] = {5, 5, 5, 6, 6, 6, 6, 7, 7, 7};
  const char suits[10] = {'S', 'D', 'H', 'S', 'D', 'H', 'C', 'S', 'D', 'H'};
  for (int i = 0; i < 10; ++i) SetCardPlace(board, ranks[i], suits[i], 0, i);
  SetCardPlace(board, kWildRank, kWildSuit, -1, -1);
  SetPivot(board, kWildRank, kWildSuit);
  return board;
}

// Every position the engine searched while playing the first deals.
std::vector<CardBoard> TypicalPositions() {
  std::vector<CardBoard> positions;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    PracticeGame game(MakeDeal(seed), 1);
    CardBoard board;
    ResetDeck(board);
    DealLatch latch;
    for (int click = 0; click < 120 && !game.Won(); ++click) {
      const Reading reading = game.ReadTable(board, latch);
      positions.push_back(board);
      int card = -1;
      int length = 0;
      ExploreCards(board, FindPivot(board), card, length, true);
      const Point target =
          card >= 0 ? reading.cardPoints.Of(board[card]) : CentreOf(PracticeGame::DrawRect());
      if (game.Click(target) == PracticeGame::Outcome::kLost) break;
    }
  }
  return positions;
}

// `wrap`: a king and an ace are one apart.
std::int64_t Run(ExploreFunction explore, const CardBoard& board, bool wrap = true) {
  int card = -1;
  int length = 0;
  return explore(board, FindPivot(board), card, length, wrap);
}

void BM_Hardest(benchmark::State& state, ExploreFunction explore, bool wrap = true) {
  const CardBoard board = HardestPosition();
  std::int64_t explored = 0;
  for (auto _ : state) benchmark::DoNotOptimize(explored = Run(explore, board, wrap));
  state.counters["explored"] = explored;
}
BENCHMARK_CAPTURE(BM_Hardest, bitmask, &ExploreCards)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hardest, bitmask_no_wrap, &ExploreCards, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hardest, board_copy, &ExploreByCopy)->Unit(benchmark::kMillisecond);

// Times each position of the typical set once per iteration and reports the
// median and the largest single search.
void BM_TypicalSet(benchmark::State& state, ExploreFunction explore, bool wrap = true) {
  const std::vector<CardBoard> positions = TypicalPositions();
  std::vector<double> micros(positions.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(Run(explore, positions[i], wrap));
      micros[i] =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count();
    }
  }
  std::sort(micros.begin(), micros.end());
  state.counters["positions"] = static_cast<double>(positions.size());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["max_us"] = micros.back();
}
BENCHMARK_CAPTURE(BM_TypicalSet, bitmask, &ExploreCards)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypicalSet, bitmask_no_wrap, &ExploreCards, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TypicalSet, board_copy, &ExploreByCopy)->Unit(benchmark::kMillisecond);

// How many times faster the bitmask search is than the board-copy one on the
// hardest position (best of five runs each).
void BM_SpeedRatio(benchmark::State& state) {
  const CardBoard board = HardestPosition();
  auto best = [&board](ExploreFunction explore) {
    double fastest = 1e30;
    for (int i = 0; i < 5; ++i) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(Run(explore, board));
      fastest = std::min(fastest, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
    }
    return fastest;
  };
  double ratio = 0;
  for (auto _ : state) ratio = best(&ExploreByCopy) / best(&ExploreCards);
  state.counters["copy_over_bitmask"] = ratio;
}
BENCHMARK(BM_SpeedRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every position expert play decided while playing the first 40 deals, as
// the engine searched it.
std::vector<BoardState> ExpertPositions() {
  std::vector<BoardState> positions;
  Engine engine([](std::function<void()> job) {
    job();
    return true;
  });
  engine.SetRules(SearchRules{.expert = true});
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    PracticeGame game(MakeDeal(seed), 1);
    CardBoard board;
    ResetDeck(board);
    DealLatch latch;
    for (int click = 0; click < 120 && !game.Won(); ++click) {
      const Reading reading = game.ReadTable(board, latch);
      engine.Observe(reading.position);
      positions.push_back(BoardStateOf(reading.position, engine.Seen()));
      const Move move = engine.GetMove(reading.position, true);
      if (game.Click(TableMovePoint(move, reading)) == PracticeGame::Outcome::kLost) break;
    }
  }
  return positions;
}

double ThreadCpuMillis() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times each decision once per iteration and reports the median and the
// slowest, in milliseconds of wall time and of the thread's processor time
// (the second unaffected by other programs sharing the processor). Each
// decision counts with its fastest iteration: on a shared or virtual machine
// a single timing can take in a pause of the whole process.
void BM_ExpertDecision(benchmark::State& state) {
  const std::vector<BoardState> positions = ExpertPositions();
  std::vector<double> wall(positions.size(), 1e30);
  std::vector<double> cpu(positions.size(), 1e30);
  SearchContext context;
  context.rules.expert = true;
  for (auto _ : state) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      context.state = positions[i];
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = ThreadCpuMillis();
      benchmark::DoNotOptimize(RunExpert(context));
      cpu[i] = std::min(cpu[i], ThreadCpuMillis() - cpuStart);
      wall[i] = std::min(wall[i], std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
    }
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  state.counters["positions"] = static_cast<double>(positions.size());
  state.counters["median_ms"] = wall[wall.size() / 2];
  state.counters["max_ms"] = wall.back();
  state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
  state.counters["cpu_max_ms"] = cpu.back();
}
BENCHMARK(BM_ExpertDecision)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin
