#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "board_fixture.h"
#include "engine/engine.h"
#include "engine/move.h"
#include "engine/reading.h"
#include "engine/screen_state.h"
#include "engine/search.h"

namespace tallowin {
namespace {

using testing::BoardBuilder;
using testing::PlayOf;
using testing::SlotX;
using testing::SlotY;
using testing::TableReading;

constexpr FallbackPoints kPoints{
    .DrawPoint = {29, 319}, .EyePoint = {20, 315}, .WildPoint = {188, 317}};

const ScreenElements kTable{.drawButton = true};

ScreenElements WithElement(ScreenElement element) {
  ScreenElements elements = kTable;
  elements.Set(element);
  return elements;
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

bool RunInline(std::function<void()> job) {
  job();
  return true;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BoardBuilder b;
    b.Show(6, 'C', 0, 2).Waste(5, 'D');
    board = b.Board();
    playSix = PlayOf(board, 6, 'C');
  }
  void TearDown() override { workers.RunAll(); }

  // A reading of the table with the test's board.
  Reading Table(const ScreenElements& elements = kTable) const {
    return TableReading(board, elements, kPoints);
  }

  HeldWorkers workers;
  Engine engine{workers.Starter()};
  CardBoard board;
  Move playSix;
  const Point sixOfClubs{SlotX(0, 2), SlotY(0)};
};

TEST_F(EngineTest, FirstCallStartsASearchAndTheNextOffersItsResult) {
  EXPECT_EQ(engine.GetMove(Table()), Move{});
  EXPECT_EQ(workers.started, 1);
  EXPECT_TRUE(engine.SearchBusy());
  workers.RunAll();
  EXPECT_FALSE(engine.SearchBusy());
  EXPECT_EQ(engine.NextMove(), playSix);
  EXPECT_EQ(PointOnBoard(engine.NextMove(), board, kPoints), sixOfClubs);
  EXPECT_EQ(engine.GetMove(Table()), playSix);
  // Nothing changed: the same result is offered again without a new search.
  EXPECT_EQ(engine.GetMove(Table()), playSix);
  EXPECT_EQ(workers.started, 1);
}

TEST_F(EngineTest, CallsDuringASearchNeitherRefreshNorStartAnother) {
  engine.GetMove(Table());
  const CardBoard started = board;
  BoardBuilder moved;
  moved.Show(7, 'C', 0, 3).Waste(6, 'C');
  board = moved.Board();
  EXPECT_EQ(engine.GetMove(Table()), Move{});
  EXPECT_EQ(workers.started, 1);
  workers.RunAll();
  // The search ran on the board as it was when it started.
  EXPECT_EQ(engine.NextMove(), playSix);
  EXPECT_EQ(PointOnBoard(engine.NextMove(), started, kPoints), sixOfClubs);
  EXPECT_EQ(engine.GetMove(Table()), Move{});  // the new board: a new search
  EXPECT_EQ(workers.started, 2);
}

TEST_F(EngineTest, DialogElementIsClickedAtOnceAndForcesASearchAfterwards) {
  engine.GetMove(Table());
  workers.RunAll();
  EXPECT_EQ(engine.GetMove(Table(WithElement(kPlayAgainButton))), Move::Click(kPlayAgainButton));
  EXPECT_EQ(workers.started, 1);
  // Same board and elements as before the button showed: still a new search.
  EXPECT_EQ(engine.GetMove(Table()), Move{});
  EXPECT_EQ(workers.started, 2);
}

TEST_F(EngineTest, LowestDialogElementWins) {
  ScreenElements both = kTable;
  both.continueButton = true;
  both.continueGameButton = true;
  EXPECT_EQ(engine.GetMove(Table(both)), Move::Click(kContinueButton));
  EXPECT_EQ(workers.started, 0);
}

TEST_F(EngineTest, ElementsAboveTenNeverShortCut) {
  EXPECT_EQ(engine.GetMove(Table(WithElement(kDealMarker))), Move{});
  EXPECT_EQ(workers.started, 1);
}

TEST_F(EngineTest, OptionsChangedDuringASearchIsConsumedWithoutAnExtraSearch) {
  engine.GetMove(Table());
  engine.GetMove(Table(), /*optionsChanged=*/true);
  workers.RunAll();
  EXPECT_EQ(engine.GetMove(Table()), playSix);
  EXPECT_EQ(workers.started, 1);

  // While idle it forces one new search.
  EXPECT_EQ(engine.GetMove(Table(), /*optionsChanged=*/true), Move{});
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
    fresh.GetMove(TableReading(BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D'), kTable, kPoints));
    held.RunAll();
    fresh.GetMove(TableReading(c.board, kTable, kPoints));
    EXPECT_EQ(held.started, c.newSearch ? 2 : 1) << c.name;
    held.RunAll();
  }
}

// The rules go to the worker with the board: a search already running keeps
// the ones it started with.
TEST_F(EngineTest, RulesReachOnlyTheSearchesStartedAfterThem) {
  ScreenElements withWild = kTable;
  withWild.wildCardAvailable = true;
  board = BoardBuilder().Show(9, 'C', 0, 2).Waste(5, 'D');  // nothing to play
  engine.GetMove(Table(withWild));
  engine.SetRules({.streak = false, .win = false, .wildbadge = true});
  workers.RunAll();
  EXPECT_EQ(engine.NextMove(), Move::Draw());  // a draw, by the old rules
  EXPECT_EQ(PointOnBoard(engine.NextMove(), board, kPoints), kPoints.DrawPoint);

  engine.GetMove(Table(withWild), /*optionsChanged=*/true);
  workers.RunAll();
  EXPECT_EQ(engine.NextMove(), Move::Wild());  // the badge rule plays the wild card
  EXPECT_EQ(PointOnBoard(engine.NextMove(), board, kPoints), kPoints.WildPoint);
}

// A move is offered exactly when the search decided one: the answer to the
// next request is the search's move, and no move when it found none.
TEST_F(EngineTest, AMoveIsOfferedExactlyWhenTheSearchDecidedOne) {
  const CardBoard sixPlays = BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D');
  const CardBoard nothingPlays = BoardBuilder().Show(9, 'C', 0, 2).Waste(5, 'D');
  const CardBoard noWaste = BoardBuilder().Show(9, 'C', 0, 2);
  const struct {
    const char* name;
    CardBoard board;
    ScreenElements elements;
    Move expected;
  } cases[] = {
      {"a card plays", sixPlays, kTable, PlayOf(sixPlays, 6, 'C')},
      {"nothing plays, the draw button shows: draw", nothingPlays, kTable, Move::Draw()},
      {"nothing plays, the eye marker shows: end the deal", nothingPlays,
       ScreenElements{.eyeMarker = true}, Move::EndGame()},
      {"neither draw button nor eye marker: no move", nothingPlays,
       ScreenElements{.wildCardAvailable = true}, Move{}},
      {"no waste top read: no move", noWaste, kTable, Move{}},
  };
  for (const auto& c : cases) {
    HeldWorkers held;
    Engine fresh(held.Starter());
    const Reading reading = TableReading(c.board, c.elements, kPoints);
    EXPECT_EQ(fresh.GetMove(reading), Move{}) << c.name;
    held.RunAll();
    EXPECT_EQ(fresh.NextMove(), c.expected) << c.name;
    EXPECT_EQ(fresh.GetMove(reading), c.expected) << c.name;
    EXPECT_EQ(held.started, 1) << c.name;
  }
}

TEST_F(EngineTest, FailedThreadStartLeavesNoSearchRunning) {
  workers.failNext = true;
  EXPECT_EQ(engine.GetMove(Table()), Move{});
  EXPECT_FALSE(engine.SearchBusy());
  // No change since: no new search until something changes.
  EXPECT_EQ(engine.GetMove(Table()), Move{});
  EXPECT_EQ(workers.started, 1);
}

// The streak of tableau plays rises with each play the searches decide on a
// new waste top, falls to zero with a draw, and starts again with a new deal.
TEST(EngineStreak, PlaysRaiseItDrawsAndNewDealsRestartIt) {
  Engine engine(RunInline);
  EXPECT_EQ(engine.StreakCount(), 0);
  engine.GetMove(TableReading(BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D'), kTable));
  EXPECT_EQ(engine.StreakCount(), 1);
  engine.GetMove(TableReading(BoardBuilder().Show(7, 'C', 0, 3).Waste(6, 'C'), kTable));
  EXPECT_EQ(engine.StreakCount(), 2);
  engine.StartNewDeal();
  EXPECT_EQ(engine.StreakCount(), 0);

  engine.GetMove(TableReading(BoardBuilder().Show(8, 'C', 0, 4).Waste(7, 'C'), kTable));
  ASSERT_EQ(engine.StreakCount(), 1);
  // Another waste top on which nothing plays: a draw.
  EXPECT_EQ(engine.GetMove(TableReading(BoardBuilder().Show(9, 'C', 0, 4).Waste(7, 'H'), kTable)),
            Move::Draw());
  EXPECT_EQ(engine.StreakCount(), 0);
}

// The streak reaches the wild-card rule through the engine's own searches:
// eight plays and then a run of two after the wild card make ten.
TEST(EngineStreak, ReachesTheWildCardRuleAcrossSearches) {
  Engine engine(RunInline);
  engine.SetRules({.streak = true, .win = false, .wildbadge = false});
  ScreenElements withWild = kTable;
  withWild.wildCardAvailable = true;
  for (int waste = 1; waste <= 8; ++waste) {
    const CardBoard board = BoardBuilder().Show(waste + 1, 'D', 0, 0).Waste(waste, 'S');
    EXPECT_EQ(engine.GetMove(TableReading(board, withWild)), PlayOf(board, waste + 1, 'D'))
        << waste;
  }
  ASSERT_EQ(engine.StreakCount(), 8);
  // Nothing plays on the 2 of hearts; 9C and 10C run after the wild card.
  const CardBoard stuck = BoardBuilder().Show(9, 'C', 0, 0).Show(10, 'C', 0, 1).Waste(2, 'H');
  EXPECT_EQ(engine.GetMove(TableReading(stuck, withWild)), Move::Wild());

  // After a new deal the same position falls short of ten: a draw.
  engine.StartNewDeal();
  engine.GetMove(TableReading(BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D'), withWild));
  ASSERT_EQ(engine.StreakCount(), 1);
  EXPECT_EQ(engine.GetMove(TableReading(stuck, withWild)), Move::Draw());
}

// With real threads: the engine's own worker reads the engine's search
// state, so destroying the engine waits for it (a worker outliving the
// engine shows in the sanitizer builds); and the result arrives by polling.
TEST(EngineThreads, DestructionWaitsForTheWorkerAndResultsArrive) {
  BoardBuilder b;
  // Ten face-up cards of neighbouring ranks after a wild card: a long search.
  const int ranks[10] = {5, 6, 7, 5, 6, 7, 5, 6, 7, 6};
  const char suits[10] = {'S', 'S', 'S', 'D', 'D', 'D', 'H', 'H', 'H', 'C'};
  for (int i = 0; i < 10; ++i) b.Show(ranks[i], suits[i], 0, i);
  b.Waste(kWildRank, kWildSuit);
  const Reading table = TableReading(b.Board(), kTable, kPoints);

  // Destroyed at once, with the search it just started most likely running.
  for (int round = 0; round < 3; ++round) {
    Engine engine;
    const Move first = engine.GetMove(table);
    EXPECT_EQ(engine.SearchesStarted(), 1u) << round;
    // Whether or not the search is over: no move yet, or the search's move.
    EXPECT_TRUE(first.IsNone() || first.kind == MoveKind::kCard) << round;
  }

  Engine engine;
  engine.GetMove(table);
  Move move;
  for (int i = 0; i < 5000 && move.IsNone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    move = engine.GetMove(table);
  }
  EXPECT_EQ(move.kind, MoveKind::kCard);
  EXPECT_EQ(engine.NextMove(), move);
  EXPECT_FALSE(engine.SearchBusy());
  EXPECT_EQ(engine.SearchesStarted(), 1u);  // polling an unchanged table starts no other
  EXPECT_NE(PointOnBoard(move, table.board, kPoints), kNoPoint);
}

}  // namespace
}  // namespace tallowin
