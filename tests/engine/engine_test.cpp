#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "board_fixture.h"
#include "engine/engine.h"
#include "engine/screen_state.h"
#include "engine/search.h"
#include "settings/program_settings.h"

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
    ResetSearchMemory();
    StreakCount = 0;
    OptionsChanged = false;
    MovePoint.Store(kNoPoint);
    SearchBusy = false;
    DrawPoint = Point{29, 319};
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
  EXPECT_TRUE(SearchBusy);
  workers.RunAll();
  EXPECT_FALSE(SearchBusy);
  EXPECT_EQ(MovePoint.Load(), sixOfClubs);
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
  EXPECT_EQ(MovePoint.Load(), sixOfClubs);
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
  OptionsChanged = true;
  engine.GetMove(kTable);
  EXPECT_FALSE(OptionsChanged);
  workers.RunAll();
  EXPECT_EQ(engine.GetMove(kTable), CommandList{PlayMoveCommand});
  EXPECT_EQ(workers.started, 1);

  OptionsChanged = true;  // while idle it forces one new search
  EXPECT_EQ(engine.GetMove(kTable), CommandList{});
  EXPECT_EQ(workers.started, 2);
}

TEST_F(EngineTest, WasteTopOfTheSameRankButAnotherSuitIsAChange) {
  engine.GetMove(kTable);
  workers.RunAll();
  // Same seen count, same rank on the waste, other suit.
  BoardBuilder b;
  b.Show(6, 'C', 0, 2).Waste(5, 'H');
  LiveBoard = b.Board();
  ASSERT_EQ(CountSeen(LiveBoard), 2);
  engine.GetMove(kTable);
  EXPECT_EQ(workers.started, 2);
}

TEST_F(EngineTest, FailedThreadStartLeavesNoSearchRunning) {
  workers.failNext = true;
  EXPECT_EQ(engine.GetMove(kTable), CommandList{});
  EXPECT_FALSE(SearchBusy);
  // No change since: no new search until something changes.
  EXPECT_EQ(engine.GetMove(kTable), CommandList{});
  EXPECT_EQ(workers.started, 1);
}

// With real threads: the result arrives, and destroying the engine waits for
// a running worker, which may still read the shared search state.
TEST(EngineThreads, WorkerPublishesAndDestructionWaitsForIt) {
  ResetSearchMemory();
  OptionsChanged = false;
  MovePoint.Store(kNoPoint);
  BoardBuilder b;
  // Ten face-up cards of neighbouring ranks after a wild card: a long search.
  const int ranks[10] = {5, 6, 7, 5, 6, 7, 5, 6, 7, 6};
  const char suits[10] = {'S', 'S', 'S', 'D', 'D', 'D', 'H', 'H', 'H', 'C'};
  for (int i = 0; i < 10; ++i) b.Show(ranks[i], suits[i], 0, i);
  b.Waste(kWildRank, kWildSuit);
  LiveBoard = b.Board();
  {
    Engine engine;
    engine.GetMove(kTable);
  }
  EXPECT_FALSE(SearchBusy.load());
  EXPECT_NE(MovePoint.Load(), kNoPoint);

  Engine engine;
  MovePoint.Store(kNoPoint);
  OptionsChanged = true;
  engine.GetMove(kTable);
  CommandList commands;
  for (int i = 0; i < 5000 && commands.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    commands = engine.GetMove(kTable);
  }
  EXPECT_EQ(commands, CommandList{PlayMoveCommand});
}

}  // namespace
}  // namespace tallowin
