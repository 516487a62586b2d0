#include "engine/game_result.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/screen_state.h"
#include "practice/practice_game.h"

namespace tallowin {
namespace {

bool RunInline(std::function<void()> job) {
  job();
  return true;
}

// Whole deals of the practice table played by the engine: the result read
// from the last reading before the final click is the deal's true ending,
// won or lost with every card the table still holds (face-down ones too).
TEST(GameResult, LastReadingTellsHowEveryDealEnded) {
  for (int wilds : {0, 1}) {
    Engine engine(RunInline);
    engine.SetFallbackPoints({.DrawPoint = CentreOf(PracticeGame::DrawRect()),
                              .EyePoint = CentreOf(PracticeGame::EyeRect()),
                              .WildPoint = CentreOf(PracticeGame::WildRect())});
    DealLatch latch;
    ResetDeck(LiveBoard);
    int won = 0;
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
      PracticeGame game(MakeDeal(seed), wilds);
      CardBoard lastBoard;
      std::string lastState;
      for (int click = 0; click < 120 && !game.Won(); ++click) {
        lastState = game.ReadTable(LiveBoard, latch, engine.StreakCount());
        lastBoard = LiveBoard;
        if (engine.GetMove(lastState) != CommandList{PlayMoveCommand}) break;
        if (game.Click(engine.MovePoint()) == PracticeGame::Outcome::kLost) break;
      }
      const GameResult result = ReadGameResult(lastBoard, lastState);
      EXPECT_EQ(result.won, game.Won()) << "seed " << seed << " wilds " << wilds;
      EXPECT_EQ(result.cardsLeft, game.CardsLeft()) << "seed " << seed << " wilds " << wilds;
      won += game.Won();
      std::string between = AllAbsentState();
      SetPresent(between, kPlayAgainButton);
      engine.GetMove(between);
    }
    // Both endings were seen.
    EXPECT_GT(won, 20);
    EXPECT_LT(won, 140);
  }
}

TEST(GameResult, RecordsThatDescribeNoTableCountTheFaceUpCards) {
  CardBoard board;
  ResetDeck(board);
  SetCardPlace(board, 5, 'H', 0, 3, 100, 200);
  SetCardPlace(board, 9, 'S', 0, 4, 120, 200);
  // No waste top was read: the shape of the table is unknown.
  std::string state = AllAbsentState();
  SetPresent(state, kEyeMarker);
  EXPECT_EQ(ReadGameResult(board, state), (GameResult{false, 2}));
}

}  // namespace
}  // namespace tallowin
