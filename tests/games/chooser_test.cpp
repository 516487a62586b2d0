// The chooser plays whichever known game's window shows, switching in
// mid-session as windows come and go.
#include "games/chooser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "games/unknown/unknown_game.h"
#include "platform/fake/page_desktop.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

Bitmap Picture(const std::string& path) {
  return LoadPictureFile(path);
}

// The practice table in a browser window, and Aisleriot started and closed
// beside it.
class ChooserTest : public ::testing::Test {
 protected:
  ChooserTest() {
    // The page's window, on a screen with room for Aisleriot beside it.
    const Bitmap page = Picture(std::string(TABLE_FIXTURES) + "/table.png");
    desktop.ShowPage(page);
    desktop.Platform().SetScreenSize(2100, 1100);
    desktop.Platform().DrawPicture(PageDesktop::kWindowCorner, page);
  }

  WindowId StartAisleriot() {
    FakePlatform& fake = desktop.Platform();
    const Bitmap deal = Picture(std::string(AISLERIOT_FIXTURES) + "/deal_1024x768.png");
    leader = fake.AddWindow({"Sol", "AisleRiot", {10, 10, 20, 20}, false});
    const Rect place{1000, 50, 1000 + deal.Width(), 50 + deal.Height()};
    const WindowId main = fake.AddWindow({"Sol", "Triple Peaks", place});
    fake.DrawPicture({place.left, place.top}, deal);
    return main;
  }

  // Locate passes until the game is placed: the table's pass looks at one
  // part of the window at a time.
  static bool Located(Game& game) {
    for (int pass = 0; pass < 6; ++pass) {
      if (game.Locate() && game.GetScreenState().Located() && !game.Describe().starts_with("7:"))
        return true;
    }
    return false;
  }

  PageDesktop desktop;
  WindowId leader = kNoWindow;
};

TEST_F(ChooserTest, SwitchesGamesAsTheirWindowsComeAndGo) {
  GameChooser chooser(desktop.Platform(), AllGames(desktop.Platform()));
  EXPECT_TRUE(Located(chooser));
  EXPECT_EQ(chooser.Name(), "table");
  EXPECT_EQ(chooser.GameWindow(), desktop.Window());

  const WindowId aisleriot = StartAisleriot();
  EXPECT_TRUE(Located(chooser));
  EXPECT_EQ(chooser.Name(), "aisleriot");
  EXPECT_EQ(chooser.GameWindow(), aisleriot);
  EXPECT_EQ(chooser.PressWindow(), aisleriot);

  desktop.Platform().DestroyWindow(aisleriot);
  desktop.Platform().DestroyWindow(leader);
  EXPECT_TRUE(Located(chooser));
  EXPECT_EQ(chooser.Name(), "table");
  EXPECT_TRUE(chooser.GetScreenState().OnGameTable());
}

TEST_F(ChooserTest, OneNamedGameIsPlayedAlone) {
  StartAisleriot();
  desktop.Platform().BringToFront(desktop.Window());
  std::optional<GameChooser> table = GameChooser::Only(desktop.Platform(), "table");
  ASSERT_TRUE(table);
  EXPECT_TRUE(Located(*table));
  EXPECT_EQ(table->Name(), "table");
  EXPECT_FALSE(GameChooser::Only(desktop.Platform(), "solitaire"));
  EXPECT_TRUE(IsKnownGame("aisleriot"));
  EXPECT_FALSE(IsKnownGame(""));
}

// What a problem report says of the game: the table's screen kind and
// origin, Aisleriot's board, nothing before the game was found.
TEST_F(ChooserTest, DescribesTheGameItPlays) {
  GameChooser chooser(desktop.Platform(), AllGames(desktop.Platform()));
  EXPECT_EQ(chooser.Describe(), "");
  ASSERT_TRUE(Located(chooser));
  EXPECT_EQ(chooser.Describe(), "3:262,100");

  StartAisleriot();
  ASSERT_TRUE(Located(chooser));
  EXPECT_EQ(chooser.Name(), "aisleriot");
  EXPECT_EQ(chooser.Describe().rfind("aisleriot board ", 0), 0u) << chooser.Describe();
}

// The game it has no pictures of comes last: it is played in the window the
// user points at, but a known game's window stays with that game's reader,
// and with nothing pointed at the browser game is played as before.
TEST_F(ChooserTest, TheUnknownGameNeverTakesAKnownGamesWindow) {
  EXPECT_EQ(KnownGameNames().back(), "unknown");
  EXPECT_TRUE(GameChooser::Only(desktop.Platform(), "unknown"));
  GameChooser chooser(desktop.Platform(), AllGames(desktop.Platform()));
  auto* unknown = dynamic_cast<UnknownGame*>(chooser.Find("unknown"));
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(chooser.Find("solitaire"), nullptr);

  chooser.Choose();
  EXPECT_EQ(chooser.Name(), "table");

  const WindowId aisleriot = StartAisleriot();
  unknown->PointAt(aisleriot);
  EXPECT_TRUE(Located(chooser));
  EXPECT_EQ(chooser.Name(), "aisleriot");

  // The browser pointed at: the user says its game is none of the table's.
  unknown->PointAt(desktop.Window());
  desktop.Platform().DestroyWindow(aisleriot);
  desktop.Platform().DestroyWindow(leader);
  chooser.Choose();
  EXPECT_EQ(chooser.Name(), "unknown");
  EXPECT_TRUE(chooser.Locate());
  EXPECT_EQ(chooser.GameWindow(), desktop.Window());

  unknown->PointAt(kNoWindow);
  chooser.Choose();
  EXPECT_EQ(chooser.Name(), "table");
}

// Only the unknown game's rules can be told; the chooser answers with the
// rule of the game it plays.
TEST_F(ChooserTest, TheWrapRuleIsThatOfTheGamePlayed) {
  std::optional<GameChooser> unknown = GameChooser::Only(desktop.Platform(), "unknown");
  ASSERT_TRUE(unknown);
  EXPECT_TRUE(unknown->Wraps());
  auto* game = dynamic_cast<UnknownGame*>(unknown->Find("unknown"));
  ASSERT_NE(game, nullptr);
  game->SetRules(UnknownRules{.wrap = false});
  EXPECT_FALSE(unknown->Wraps());

  GameChooser all(desktop.Platform(), AllGames(desktop.Platform()));
  ASSERT_TRUE(Located(all));
  EXPECT_EQ(all.Name(), "table");
  EXPECT_TRUE(all.Wraps());
}

}  // namespace
}  // namespace tallowin
