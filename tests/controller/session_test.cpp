#include <gtest/gtest.h>

#include "controller/session.h"

#include <functional>

#include "board_fixture.h"
#include "engine/engine.h"

namespace tallowin {
namespace {

TEST(Session, StartsWithEveryFlagOffAndTheMoveRequestConsumesOptionsChanged) {
  Session session;
  EXPECT_FALSE(session.AutoPlayOn || session.PlayHintOnce || session.OptionsChanged);
  EXPECT_FALSE(session.TakeOptionsChanged());
  session.OptionsChanged = true;
  EXPECT_TRUE(session.TakeOptionsChanged());
  EXPECT_FALSE(session.OptionsChanged);
  EXPECT_FALSE(session.TakeOptionsChanged());  // one new search per change
}

bool RunInline(std::function<void()> job) {
  job();
  return true;
}

// The wild-card settings reach the search: on a position where only the wild
// card helps, each setting alone decides whether it is played.
TEST(Session, EachWildCardSettingDecidesWhetherTheSearchPlaysTheWildCard) {
  using testing::BoardBuilder;
  // Only two peak tops are left and nothing plays on the waste: the wild card
  // clears them and wins the deal.
  const CardBoard peakTops = BoardBuilder().Show(9, 'C', 3, 0).Show(10, 'C', 3, 3).Waste(2, 'H');
  // One card plays after the wild card: no streak of ten, no win.
  const CardBoard oneAfter = BoardBuilder().Show(9, 'C', 0, 0).Waste(2, 'H');
  const struct {
    const char* what;
    bool streak, win, wildbadge;
    const CardBoard& board;
    bool wild;
  } cases[] = {
      {"the win rule on", false, true, false, peakTops, true},
      {"every rule off", false, false, false, peakTops, false},
      {"badge wilds on", false, false, true, oneAfter, true},
      {"only the streak rule, which a run of one cannot meet", true, false, false, oneAfter, false},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.streak = c.streak;
    settings.win = c.win;
    settings.wildbadge = c.wildbadge;
    Engine engine(RunInline);
    engine.SetRules(SearchRulesFrom(settings));
    EXPECT_EQ(engine.GetMove(testing::PositionOf(c.board, StockState::kDraws, true)),
              c.wild ? Move::Wild() : Move::Draw())
        << c.what;
  }
}

}  // namespace
}  // namespace tallowin
