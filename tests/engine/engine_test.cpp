#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "board_fixture.h"
#include "engine/engine.h"
#include "engine/move.h"
#include "engine/position.h"
#include "engine/search.h"

namespace tallowin {
namespace {

using testing::BoardBuilder;
using testing::PlayOf;
using testing::PositionOf;

constexpr StockState kDraws = StockState::kDraws;
constexpr StockState kSpent = StockState::kSpent;

Position WithWild(const CardBoard& board) {
  return PositionOf(board, kDraws, /*wildInHand=*/true);
}

Position NewDeal(Position position) {
  position.newDeal = true;
  return position;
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

  // The position of the test's board.
  Position Table() const { return PositionOf(board); }

  HeldWorkers workers;
  Engine engine{workers.Starter()};
  CardBoard board;
  Move playSix;
};

TEST_F(EngineTest, FirstCallStartsASearchAndTheNextOffersItsResult) {
  EXPECT_EQ(engine.GetMove(Table()), Move{});
  EXPECT_EQ(workers.started, 1);
  EXPECT_TRUE(engine.SearchBusy());
  workers.RunAll();
  EXPECT_FALSE(engine.SearchBusy());
  EXPECT_EQ(engine.NextMove(), Move::PlayCard(TableauSlot(0, 2)));
  EXPECT_EQ(engine.GetMove(Table()), playSix);
  // Nothing changed: the same result is offered again without a new search.
  EXPECT_EQ(engine.GetMove(Table()), playSix);
  EXPECT_EQ(workers.started, 1);
}

TEST_F(EngineTest, CallsDuringASearchNeitherRefreshNorStartAnother) {
  engine.GetMove(Table());
  BoardBuilder moved;
  moved.Show(7, 'C', 0, 3).Waste(6, 'C');
  board = moved.Board();
  EXPECT_EQ(engine.GetMove(Table()), Move{});
  EXPECT_EQ(workers.started, 1);
  workers.RunAll();
  // The search ran on the board as it was when it started.
  EXPECT_EQ(engine.NextMove(), playSix);
  EXPECT_EQ(engine.GetMove(Table()), Move{});  // the new board: a new search
  EXPECT_EQ(workers.started, 2);
}

// The game showed something else meanwhile (a dialog, its screen between
// deals): the same position is searched again.
TEST_F(EngineTest, APositionLostMeanwhileIsSearchedAgain) {
  engine.GetMove(Table());
  workers.RunAll();
  engine.PositionLost();
  EXPECT_EQ(engine.GetMove(Table()), Move{});
  EXPECT_EQ(workers.started, 2);
  workers.RunAll();
  EXPECT_EQ(engine.GetMove(Table()), playSix);
  EXPECT_EQ(workers.started, 2);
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

// Each change of the position alone starts a new search; the first search
// saw 6C showing and 5D on the waste, the stock drawing and no wild card.
TEST_F(EngineTest, EachChangeOfThePositionAloneStartsANewSearch) {
  const CardBoard first = BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D');
  const struct {
    const char* name;
    Position next;
    bool newSearch;
  } cases[] = {
      {"nothing changed", PositionOf(first), false},
      {"waste top of another suit", PositionOf(BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'H')),
       true},
      {"waste top of another rank", PositionOf(BoardBuilder().Show(6, 'C', 0, 2).Waste(7, 'D')),
       true},
      {"one more card seen",
       PositionOf(BoardBuilder().Show(6, 'C', 0, 2).Show(9, 'S', 0, 5).Waste(5, 'D')), true},
      {"the stock spent", PositionOf(first, kSpent), true},
      {"a wild card in hand", WithWild(first), true},
      {"a new deal that looks the same", NewDeal(PositionOf(first)), true},
  };
  for (const auto& c : cases) {
    HeldWorkers held;
    Engine fresh(held.Starter());
    fresh.GetMove(PositionOf(first));
    held.RunAll();
    fresh.GetMove(c.next);
    EXPECT_EQ(held.started, c.newSearch ? 2 : 1) << c.name;
    held.RunAll();
  }
}

// The cards seen since the deal began stay seen from position to position,
// also once played, and a new deal forgets them: a card seen earlier in the
// deal changes the seen count as much as one showing now.
TEST(EngineMemory, CardsSeenSinceTheDealBeganUntilANewDeal) {
  Engine engine(RunInline);
  engine.Observe(PositionOf(BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D')));
  EXPECT_EQ(engine.Seen().Count(), 2);
  // 6C played onto the waste, 7C turned up: three seen, one of them gone.
  const Position played = PositionOf(BoardBuilder().Show(7, 'C', 0, 3).Waste(6, 'C'));
  engine.Observe(played);
  engine.Observe(played);
  EXPECT_EQ(engine.Seen().Count(), 3);
  EXPECT_TRUE(engine.Seen().Seen(CardIndex({5, 'D'})));

  const Position dealt = NewDeal(PositionOf(BoardBuilder().Show(2, 'S', 0, 0).Waste(3, 'H')));
  engine.Observe(dealt);
  EXPECT_EQ(engine.Seen().Count(), 2);
  EXPECT_FALSE(engine.Seen().Seen(CardIndex({5, 'D'})));
  // Its move asked for right after it was observed: still the same deal.
  engine.GetMove(dealt);
  engine.GetMove(PositionOf(BoardBuilder().Show(4, 'S', 0, 1).Waste(2, 'S')));
  EXPECT_EQ(engine.Seen().Count(), 3);
}

// The rules go to the worker with the board: a search already running keeps
// the ones it started with.
TEST_F(EngineTest, RulesReachOnlyTheSearchesStartedAfterThem) {
  board = BoardBuilder().Show(9, 'C', 0, 2).Waste(5, 'D');  // nothing to play
  engine.GetMove(WithWild(board));
  engine.SetRules({.streak = false, .win = false, .wildbadge = true});
  workers.RunAll();
  EXPECT_EQ(engine.NextMove(), Move::Draw());  // a draw, by the old rules

  engine.GetMove(WithWild(board), /*optionsChanged=*/true);
  workers.RunAll();
  EXPECT_EQ(engine.NextMove(), Move::Wild());  // the badge rule plays the wild card
}

// A move is offered exactly when the search decided one: the answer to the
// next request is the search's move, and no move when it found none.
TEST_F(EngineTest, AMoveIsOfferedExactlyWhenTheSearchDecidedOne) {
  const CardBoard sixPlays = BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D');
  const CardBoard nothingPlays = BoardBuilder().Show(9, 'C', 0, 2).Waste(5, 'D');
  const CardBoard noWaste = BoardBuilder().Show(9, 'C', 0, 2);
  const struct {
    const char* name;
    Position position;
    Move expected;
  } cases[] = {
      {"a card plays", PositionOf(sixPlays), PlayOf(sixPlays, 6, 'C')},
      {"nothing plays, the stock draws: draw", PositionOf(nothingPlays), Move::Draw()},
      {"nothing plays, the stock is spent: the draw that ends the deal",
       PositionOf(nothingPlays, kSpent), Move::Draw()},
      {"the stock neither draws nor is spent: no move, even with a wild card",
       PositionOf(nothingPlays, StockState::kUnknown, true), Move{}},
      {"no waste top read: no move", PositionOf(noWaste), Move{}},
  };
  for (const auto& c : cases) {
    HeldWorkers held;
    Engine fresh(held.Starter());
    EXPECT_EQ(fresh.GetMove(c.position), Move{}) << c.name;
    held.RunAll();
    EXPECT_EQ(fresh.NextMove(), c.expected) << c.name;
    EXPECT_EQ(fresh.GetMove(c.position), c.expected) << c.name;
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
  engine.GetMove(PositionOf(BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D')));
  EXPECT_EQ(engine.StreakCount(), 1);
  engine.GetMove(PositionOf(BoardBuilder().Show(7, 'C', 0, 3).Waste(6, 'C')));
  EXPECT_EQ(engine.StreakCount(), 2);
  engine.Observe(NewDeal(PositionOf(BoardBuilder().Show(2, 'S', 0, 0).Waste(9, 'H'))));
  EXPECT_EQ(engine.StreakCount(), 0);

  engine.GetMove(PositionOf(BoardBuilder().Show(8, 'C', 0, 4).Waste(7, 'C')));
  ASSERT_EQ(engine.StreakCount(), 1);
  // Another waste top on which nothing plays: a draw.
  EXPECT_EQ(engine.GetMove(PositionOf(BoardBuilder().Show(9, 'C', 0, 4).Waste(7, 'H'))),
            Move::Draw());
  EXPECT_EQ(engine.StreakCount(), 0);
}

// The streak reaches the wild-card rule through the engine's own searches:
// eight plays and then a run of two after the wild card make ten.
TEST(EngineStreak, ReachesTheWildCardRuleAcrossSearches) {
  Engine engine(RunInline);
  engine.SetRules({.streak = true, .win = false, .wildbadge = false});
  for (int waste = 1; waste <= 8; ++waste) {
    const CardBoard board = BoardBuilder().Show(waste + 1, 'D', 0, 0).Waste(waste, 'S');
    EXPECT_EQ(engine.GetMove(WithWild(board)), PlayOf(board, waste + 1, 'D')) << waste;
  }
  ASSERT_EQ(engine.StreakCount(), 8);
  // Nothing plays on the 2 of hearts; 9C and 10C run after the wild card.
  const CardBoard stuck = BoardBuilder().Show(9, 'C', 0, 0).Show(10, 'C', 0, 1).Waste(2, 'H');
  EXPECT_EQ(engine.GetMove(WithWild(stuck)), Move::Wild());

  // After a new deal the same position falls short of ten: a draw.
  engine.GetMove(NewDeal(WithWild(BoardBuilder().Show(6, 'C', 0, 2).Waste(5, 'D'))));
  ASSERT_EQ(engine.StreakCount(), 1);
  EXPECT_EQ(engine.GetMove(WithWild(stuck)), Move::Draw());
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
  const Position table = PositionOf(b.Board());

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
  EXPECT_EQ(table.tableau[static_cast<std::size_t>(move.slot)].state, SlotState::kFaceUp);
}

}  // namespace
}  // namespace tallowin
