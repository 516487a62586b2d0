#include "engine/game_result.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/move.h"
#include "games/reading.h"
#include "practice/practice_game.h"

namespace tallowin {
namespace {

bool RunInline(std::function<void()> job) {
  job();
  return true;
}

// Whole deals of the practice table played by the engine: the result read
// from the last reading before the final click is the deal's true ending,
// won or lost with every card the table still holds (face-down ones too),
// with K-A wrap and without it (where a last king over an ace is no win).
TEST(GameResult, LastReadingTellsHowEveryDealEnded) {
  for (const auto [wilds, wrap] : {std::pair{0, true}, {1, true}, {0, false}, {1, false}}) {
    SCOPED_TRACE(std::to_string(wilds) + (wrap ? " wilds, wrap" : " wilds, no wrap"));
    Engine engine(RunInline);
    engine.SetRules(SearchRules{.wrap = wrap});
    DealLatch latch;
    CardBoard board;
    ResetDeck(board);
    int won = 0;
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
      PracticeGame game(MakeDeal(seed), wilds, wrap);
      Reading last;
      for (int click = 0; click < 120 && !game.Won(); ++click) {
        last = game.ReadTable(board, latch);
        const Move move = engine.GetMove(last.position);
        if (move.IsNone()) break;
        const Point point = TableMovePoint(move, last);
        ASSERT_NE(point, kNoPoint) << "seed " << seed << " wilds " << wilds;
        if (game.Click(point) == PracticeGame::Outcome::kLost) break;
      }
      const GameResult result = ReadGameResult(last.board, last.position, wrap);
      EXPECT_EQ(result.won, game.Won()) << "seed " << seed << " wilds " << wilds;
      EXPECT_EQ(result.cardsLeft, game.CardsLeft()) << "seed " << seed << " wilds " << wilds;
      won += game.Won();
      engine.PositionLost();  // the screen between deals
    }
    // Both endings were seen.
    EXPECT_GT(won, 20);
    EXPECT_LT(won, 140);
  }
}

TEST(GameResult, RecordsThatDescribeNoTableCountTheFaceUpCards) {
  CardBoard board;
  ResetDeck(board);
  SetCardPlace(board, 5, 'H', 0, 3);
  SetCardPlace(board, 9, 'S', 0, 4);
  // No waste top was read: the shape of the table is unknown.
  Position position;
  position.stock = StockState::kSpent;
  EXPECT_EQ(ReadGameResult(board, position), (GameResult{false, 2}));
}

}  // namespace
}  // namespace tallowin
