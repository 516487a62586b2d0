#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "board_fixture.h"
#include "engine/engine.h"
#include "engine/screen_state.h"
#include "engine/search.h"

namespace tallowin {
namespace {

using testing::BoardBuilder;
using testing::SlotX;
using testing::SlotY;

const std::string kTable = [] {
  std::string s = AllAbsentState();
  SetPresent(s, kDrawButton);
  return s;
}();

std::string WithElement(ScreenElement element) {
  std::string s = kTable;
  SetPresent(s, element);
  return s;
}

// Holds started searches until the test runs them, so that "a search is
// running" is a state the test controls.
class HeldWorkers {
 public:
  Engine::WorkerStarter Starter() {
    return [this](std::function<void()> job) {
      ++started;
      if (failNext) {
        failNext = false;
        return false;
      }
      pending_.push_back(std::move(job));
      return true;
    };
  }
  void RunAll() {
    for (auto& job : pending_) job();
    pending_.clear();
  }
  int started = 0;
  bool failNext = false;

 private:
  std::vector<std::function<void()>> pending_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetFallbackPoints({.DrawPoint = Point{29, 319}});
    BoardBuilder b;
    b.Show(6, 'C', 0, 2).Waste(5, 'D');
    LiveBoard = b.Board();
  }
  void TearDown() override { workers.RunAll(); }

  HeldWorkers workers;
  Engine engine{workers.Starter()};
  const Point sixOfClubs{SlotX(0, 2), SlotY(0)};
};

TEST_F(EngineTest, FirstCallStartsASearchAndTheNextOffersItsResult) {
  EXPECT_EQ(engine.GetMove(kTable), CommandList{});
  EXPECT_EQ(workers.started, 1);
  EXPECT_TRUE(engine.SearchBusy());
  workers.RunAll();
  EXPECT_FALSE(engine.SearchBusy());
  EXPECT_EQ(engine.MovePoint(), sixOfClubs);
  EXPECT_EQ(engine.GetMove(kTable), CommandList{PlayMoveCommand});
  // Nothing changed: the same result is offered again without a new search.
  EXPECT_EQ(engine.GetMove(kTable), CommandList{PlayMoveCommand});
  EXPECT_EQ(workers.started, 1);
}

TEST_F(EngineTest, CallsDuringASearchNeitherRefreshNorStartAnother) {
  engine.GetMove(kTable);
  BoardBuilder moved;
  moved.Show(7, 'C', 0, 3).Waste(6, 'C');
  LiveBoard = moved.Board();
  EXPECT_EQ(engine.GetMove(kTable), CommandList{});
  EXPECT_EQ(workers.started, 1);
  workers.RunAll();
  // The search ran on the board as it was when it started.
  EXPECT_EQ(engine.MovePoint(), sixOfClubs);
  EXPECT_EQ(engine.GetMove(kTable), CommandList{});  // the new board: a new search
  EXPECT_EQ(workers.started, 2);
}

TEST_F(EngineTest, DialogElementIsClickedAtOnceAndForcesASearchAfterwards) {
  engine.GetMove(kTable);
  workers.RunAll();
  EXPECT_EQ(engine.GetMove(WithElement(kPlayAgainButton)), CommandList{kPlayAgainButton});
  EXPECT_EQ(workers.started, 1);
  // Same board and state as before the button showed: still a new search.
  EXPECT_EQ(engine.GetMove(kTable), CommandList{});
  EXPECT_EQ(workers.started, 2);
}

TEST_F(EngineTest, LowestDialogElementWins) {
  std::string both = kTable;
  SetPresent(both, kContinueButton);
  SetPresent(both, kContinueGameButton);
  EXPECT_EQ(engine.GetMove(both), CommandList{kContinueButton});
  EXPECT_EQ(workers.started, 0);
}

TEST_F(EngineTest, ElementsAboveTenNeverShortCut) {
  EXPECT_EQ(engine.GetMove(WithElement(kDealMarker)), CommandList{});
  EXPECT_EQ(workers.started, 1);
}

TEST_F(EngineTest, OptionsChangedDuringASearchIsConsumedWithoutAnExtraSearch) {
  engine.GetMove(kTable);
  engine.GetMove(kTable, /*optionsChanged=*/true);
  workers.RunAll();
  EXPECT_EQ(engine.GetMove(kTable), CommandList{PlayMoveCommand});
  EXPECT_EQ(workers.started, 1);

  // While idle it forces one new search.
  EXPECT_EQ(engine.GetMove(kTable, /*optionsChanged=*/true), CommandList{});
  EXPECT_EQ(workers.started, 2);
}

// Each change of the board alone starts a new search; the first search saw
// 6C showing and 5D on the waste.
TEST_F(EngineTest, EachChangeOfTheBoardAloneStartsANewSearch) {
  const struct {
    const char* name;
    CardBoard board;
    bool newSearch;
  } cases[] = {
      {"nothing changed", BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D'), false},
      {"waste top of another suit", BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'H'), true},
      {"waste top of another rank", BoardBuilder().Show(6, 'C', 0, 2).Waste(7, 'D'), true},
      {"one more card seen", BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D').Gone(9, 'S', 1, 0),
       true},
  };
  for (const auto& c : cases) {
    HeldWorkers held;
    Engine fresh(held.Starter());
    LiveBoard = BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D');
    fresh.GetMove(kTable);
    held.RunAll();
    LiveBoard = c.board;
    fresh.GetMove(kTable);
    EXPECT_EQ(held.started, c.newSearch ? 2 : 1) << c.name;
    held.RunAll();
  }
}

// The rules and the fallback points go to the worker with the board: a
// search already running keeps the ones it started with.
TEST_F(EngineTest, RulesAndFallbackPointsReachOnlyTheSearchesStartedAfterThem) {
  std::string withWild = kTable;
  SetPresent(withWild, kWildCardAvailable);
  LiveBoard = BoardBuilder().Show(9, 'C', 0, 2).Waste(5, 'D');  // nothing to play
  engine.GetMove(withWild);
  engine.SetFallbackPoints({.DrawPoint = {40, 41}, .WildPoint = {50, 51}});
  engine.SetRules({.streak = false, .win = false, .wildbadge = true});
  workers.RunAll();
  EXPECT_EQ(engine.MovePoint(), (Point{29, 319}));  // a draw, at the old point

  engine.GetMove(withWild, /*optionsChanged=*/true);
  workers.RunAll();
  EXPECT_EQ(engine.MovePoint(), (Point{50, 51}));  // the badge rule plays the wild card
}

// A move is offered only for a point with both coordinates above -1; the
// fallback points stand in for a search result here (no card can be played).
TEST_F(EngineTest, MovePointIsOfferedOnlyWithBothCoordinatesAboveMinusOne) {
  const struct {
    Point draw;
    CommandList expected;
  } cases[] = {
      {{0, 0}, {PlayMoveCommand}}, {{-1, 7}, {}}, {{7, -1}, {}}, {{-1, -1}, {}}, {{-5, -5}, {}},
  };
  for (const auto& c : cases) {
    HeldWorkers held;
    Engine fresh(held.Starter());
    fresh.SetFallbackPoints({.DrawPoint = c.draw});
    LiveBoard = BoardBuilder().Show(9, 'C', 0, 2).Waste(5, 'D');
    fresh.GetMove(kTable);
    held.RunAll();
    EXPECT_EQ(fresh.MovePoint(), c.draw);
    EXPECT_EQ(fresh.GetMove(kTable), c.expected) << c.draw.x << "," << c.draw.y;
  }
}

TEST_F(EngineTest, FailedThreadStartLeavesNoSearchRunning) {
  workers.failNext = true;
  EXPECT_EQ(engine.GetMove(kTable), CommandList{});
  EXPECT_FALSE(engine.SearchBusy());
  // No change since: no new search until something changes.
  EXPECT_EQ(engine.GetMove(kTable), CommandList{});
  EXPECT_EQ(workers.started, 1);
}

// With real threads: destroying the engine waits for a running worker, which
// reads the engine's search state, and the result arrives by polling.
TEST(EngineThreads, DestructionWaitsForTheWorkerAndResultsArrive) {
  BoardBuilder b;
  // Ten face-up cards of neighbouring ranks after a wild card: a long search.
  const int ranks[10] = {5, 6, 7, 5, 6, 7, 5, 6, 7, 6};
  const char suits[10] = {'S', 'S', 'S', 'D', 'D', 'D', 'H', 'H', 'H', 'C'};
  for (int i = 0; i < 10; ++i) b.Show(ranks[i], suits[i], 0, i);
  b.Waste(kWildRank, kWildSuit);
  LiveBoard = b.Board();

  // The worker starts late, so an engine that did not wait would be gone
  // before the job even began.
  std::atomic<bool> jobStarted{false};
  {
    Engine engine([&jobStarted](std::function<void()> job) {
      std::thread([job = std::move(job), &jobStarted] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        jobStarted = true;
        job();
      }).detach();
      return true;
    });
    engine.GetMove(kTable);
  }
  EXPECT_TRUE(jobStarted);

  Engine engine;
  engine.GetMove(kTable);
  CommandList commands;
  for (int i = 0; i < 5000 && commands.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    commands = engine.GetMove(kTable);
  }
  EXPECT_EQ(commands, CommandList{PlayMoveCommand});
  EXPECT_NE(engine.MovePoint(), kNoPoint);
}

}  // namespace
}  // namespace tallowin
