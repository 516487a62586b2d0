#include <gtest/gtest.h>

#include "controller/session.h"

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

TEST(Session, SearchRulesComeFromTheirOwnSettings) {
  const struct {
    bool streak, win, wildbadge;
  } cases[] = {
      {true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
  for (const auto& c : cases) {
    Settings settings;
    settings.streak = c.streak;
    settings.win = c.win;
    settings.wildbadge = c.wildbadge;
    EXPECT_EQ(SearchRulesFrom(settings),
              (SearchRules{.streak = c.streak, .win = c.win, .wildbadge = c.wildbadge}));
  }
  EXPECT_EQ(SearchRulesFrom(Settings{}), SearchRules{});  // the same defaults
}

}  // namespace
}  // namespace tallowin
