// Aisleriot's Triple Peaks read from captures of its window (as
// `import -window` saves them) at several window sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "engine/tableau.h"
#include "games/aisleriot/aisleriot_board.h"
#include "games/aisleriot/aisleriot_game.h"
#include "games/aisleriot/aisleriot_reading.h"
#include "platform/fake/fake_platform.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

const std::string kFolder = std::string(AISLERIOT_FIXTURES) + "/";
const std::string kBonded = "/usr/share/aisleriot/cards/bonded.svgz";

struct LayoutCase {
  const char* file;
  Rect board;
  int cardWidth;
  int stockTop;
  Point frontLeft;  // the top-left corner of the front row's first card
  Point peakLeft;   // the same of the first peak top
};

// Measured on the captures; the slots may be a pixel off, which the reader
// allows for.
TEST(AisleriotLayout, FollowsTheBoardSize) {
  const LayoutCase cases[] = {
      {"deal_800x600.png", {0, 67, 799, 562}, 68, 93, {38, 411}, {147, 253}},
      {"deal_1024x768.png", {0, 67, 1023, 730}, 88, 101, {48, 511}, {188, 306}},
      {"deal_1280x1000.png", {0, 67, 1279, 962}, 110, 109, {61, 621}, {235, 365}},
      {"deal_1400x560.png", {0, 67, 1399, 522}, 92, 71, {81, 375}, {271, 223}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.file);
    const AisleriotLayout layout = FindLayout(LoadPictureFile(kFolder + c.file));
    ASSERT_TRUE(layout.Valid());
    EXPECT_EQ(layout.board, c.board);
    EXPECT_NEAR(layout.cardWidth, c.cardWidth, 1);
    EXPECT_EQ(layout.stockTop, c.stockTop);
    EXPECT_NEAR(layout.SlotAt(0, 0).x, c.frontLeft.x, 1);
    EXPECT_NEAR(layout.SlotAt(0, 0).y, c.frontLeft.y, 2);
    EXPECT_NEAR(layout.SlotAt(3, 0).x, c.peakLeft.x, 1);
    EXPECT_NEAR(layout.SlotAt(3, 0).y, c.peakLeft.y, 2);
  }
}

// Another window over part of the board (its pixels in the capture, as X
// gives them): the board is measured from what still shows.
TEST(AisleriotLayout, FoundUnderAWindowOverItsRightSide) {
  const Bitmap clear = LoadPictureFile(kFolder + "deal_1024x768.png");
  const AisleriotLayout expected = FindLayout(clear);
  ASSERT_TRUE(expected.Valid());
  struct Cover {
    const char* what;
    Rect window;
    Rect green;  // a baize-coloured part of the window's own picture
  };
  const Cover covers[] = {
      {"top-right corner", {700, 0, 1023, 400}, {}},
      {"the right side but the bottom edge", {900, 0, 1023, 720}, {}},
      {"a green picture over the corner", {700, 0, 1023, 400}, {720, 20, 1023, 380}},
  };
  auto fill = [](Bitmap& b, Rect r, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    for (int y = r.top; y <= r.bottom; ++y) {
      for (int x = r.left; x <= r.right; ++x) {
        std::uint8_t* p = b.Row(y) + 3 * x;
        p[0] = blue, p[1] = green, p[2] = red;
      }
    }
  };
  for (const Cover& c : covers) {
    SCOPED_TRACE(c.what);
    Bitmap covered = clear;
    fill(covered, c.window, 200, 200, 200);
    if (c.green.right > 0) fill(covered, c.green, 0, 75, 0);
    const AisleriotLayout layout = FindLayout(covered);
    ASSERT_TRUE(layout.Valid());
    EXPECT_EQ(layout.board, expected.board);
    EXPECT_EQ(layout.cardWidth, expected.cardWidth);
    EXPECT_EQ(layout.cardHeight, expected.cardHeight);
    EXPECT_EQ(layout.stockTop, expected.stockTop);
  }
}

TEST(AisleriotLayout, NoBoardInOtherPictures) {
  EXPECT_FALSE(FindLayout(Bitmap()).Valid());
  EXPECT_FALSE(FindLayout(Bitmap(640, 480)).Valid());  // black
  EXPECT_FALSE(FindLayout(LoadPictureFile(std::string(TABLE_FIXTURES) + "/table.png")).Valid());
}

struct DealCase {
  const char* file;
  const char* front[10];  // the front row, left to right, rank and suit
  const char* waste;
};

// Fresh deals at four window sizes (the last one limited by its height),
// every card checked against the capture.
TEST(AisleriotReader, ReadsFreshDealsAtEverySize) {
  const DealCase cases[] = {
      {"deal_800x600.png", {"1C", "10C", "2S", "9D", "12C", "5D", "7D", "7S", "5S", "11S"}, "10D"},
      {"deal_1024x768.png", {"13C", "11D", "6H", "6C", "12C", "8S", "5D", "4S", "1C", "13D"}, "8C"},
      {"deal_1280x1000.png",
       {"12C", "12D", "8C", "7S", "7H", "11C", "5C", "8D", "11S", "2H"},
       "9H"},
      {"deal_1400x560.png", {"11H", "7C", "11C", "5C", "5H", "9S", "13H", "2D", "4S", "2S"}, "8C"},
  };
  for (const DealCase& c : cases) {
    SCOPED_TRACE(c.file);
    AisleriotReader reader(kBonded);
    ASSERT_TRUE(reader.ThemeLoaded());
    const Reading reading = reader.Read(LoadPictureFile(kFolder + c.file));
    ASSERT_TRUE(reading.OnGameTable());
    EXPECT_TRUE(reading.newDeal);
    EXPECT_EQ(reading.position.stock, StockState::kDraws);
    EXPECT_FALSE(reading.position.wildInHand);
    EXPECT_EQ(reading.elements, ScreenElements{});  // none of the table's
    for (int col = 0; col < 10; ++col) {
      SCOPED_TRACE(col);
      int found = 0;
      for (const Card& card : reading.board) {
        if (!card.visible || card.row != 0 || card.col != col) continue;
        EXPECT_EQ(std::to_string(card.rank) + card.suit, c.front[col]);
        // The click point lies on the card.
        const Point corner = reader.Table().layout.SlotAt(0, col);
        const Point point = reading.cardPoints.Of(card);
        EXPECT_GT(point.x, corner.x);
        EXPECT_LT(point.x, corner.x + reader.Table().layout.cardWidth);
        EXPECT_GT(point.y, corner.y);
        ++found;
      }
      EXPECT_EQ(found, 1);
    }
    EXPECT_EQ(CountTableauVisible(reading.board), 10);
    const Card top = FindPivot(reading.board);
    EXPECT_EQ(std::to_string(top.rank) + top.suit, c.waste);
  }
}

// After a play: the card left the front row (its slot shows empty), the
// waste fans out with the played card on top, and the deal is no longer new.
TEST(AisleriotReader, FollowsAPlay) {
  AisleriotReader reader(kBonded);
  const Reading fresh = reader.Read(LoadPictureFile(kFolder + "deal_1400x560.png"));
  ASSERT_TRUE(fresh.newDeal);
  const Reading played = reader.Read(LoadPictureFile(kFolder + "played_1400x560.png"));
  ASSERT_TRUE(played.OnGameTable());
  EXPECT_FALSE(played.newDeal);
  EXPECT_FALSE(FreshDeal(reader.Table()));
  EXPECT_FALSE(IsSlotVisible(played.board, 0, 1));
  EXPECT_EQ(CountTableauVisible(played.board), 9);
  const Card top = FindPivot(played.board);
  EXPECT_EQ(std::to_string(top.rank) + top.suit, "7C");
}

// Late in a deal: the stock shows its empty slot (smaller than a card, so
// the card's size comes from the waste), two cards are left face up.
TEST(AisleriotReader, ReadsTheEndOfADeal) {
  AisleriotReader reader(kBonded);
  const Reading reading = reader.Read(LoadPictureFile(kFolder + "empty_stock_1024x768.png"));
  ASSERT_TRUE(reading.OnGameTable());
  EXPECT_EQ(reading.position.stock, StockState::kSpent);
  // The draw that ends the deal is still a click on the stock.
  FakePlatform fake;
  EXPECT_EQ(AisleriotGame(fake, kBonded).MovePoint(Move::Draw(), reading),
            reading.points.DrawPoint);
  EXPECT_NE(reading.points.DrawPoint, kNoPoint);
  EXPECT_EQ(reader.Table().layout.cardHeight, 137);
  EXPECT_EQ(CountTableauVisible(reading.board), 2);
  EXPECT_TRUE(IsSlotVisible(reading.board, 2, 3));  // the ten of diamonds
  EXPECT_TRUE(IsSlotVisible(reading.board, 3, 0));  // the three of clubs
  const Card top = FindPivot(reading.board);
  EXPECT_EQ(std::to_string(top.rank) + top.suit, "9H");
}

// Without its theme the board is still found, with no card read on it and
// nothing to click; without a picture there is no board.
TEST(AisleriotReader, MissingThemeOrPictureReadsNoCard) {
  AisleriotReader reader("/nonexistent/theme.svgz");
  EXPECT_FALSE(reader.ThemeLoaded());
  const Reading blind = reader.Read(LoadPictureFile(kFolder + "deal_1024x768.png"));
  EXPECT_TRUE(blind.OnGameTable());
  EXPECT_TRUE(NoCardRead(blind));
  EXPECT_EQ(CountTableauVisible(blind.board), 0);
  EXPECT_EQ(blind.points.DrawPoint, kNoPoint);
  EXPECT_FALSE(blind.button.has_value());
  AisleriotReader bonded(kBonded);
  EXPECT_FALSE(bonded.Read(Bitmap()).Located());
}

// A front card that shows two faces at once (the six of clubs and of spades
// blended over the whole card, since the reader weighs all of a face shown):
// the reader is not sure which it is, names no card and leaves nothing to
// click, and says how many it was not sure of.
TEST(AisleriotReader, CardNotSureOfIsNotRead) {
  Bitmap deal = LoadPictureFile(kFolder + "deal_1024x768.png");
  AisleriotReader reader(kBonded);
  ASSERT_TRUE(reader.Read(deal).OnGameTable());
  const AisleriotTable::Seen six = reader.Table().faceUp[0][3];
  ASSERT_EQ(std::to_string(six.rank) + six.suit, "6C");
  const int w = reader.Table().layout.cardWidth, h = reader.Table().layout.cardHeight;
  CardTheme theme;
  ASSERT_TRUE(theme.Load(kBonded));
  ASSERT_TRUE(theme.Render(w, h));
  const CardPicture& clubs = theme.Cards()[5];
  const CardPicture& spades = theme.Cards()[3 * 13 + 5];
  const Point corner{six.centre.x - w / 2, six.centre.y - h / 2};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!clubs.Opaque(x, y) || !spades.Opaque(x, y)) continue;
      std::uint8_t* p = deal.Row(corner.y + y) + 3 * (corner.x + x);
      for (int k = 0; k < 3; ++k) p[k] = (clubs.At(x, y)[k] + spades.At(x, y)[k]) / 2;
    }
  }
  AisleriotReader fresh(kBonded);
  const Reading reading = fresh.Read(deal);
  EXPECT_TRUE(reading.OnGameTable());
  EXPECT_TRUE(NoCardRead(reading));
  EXPECT_EQ(CountTableauVisible(reading.board), 0);
  EXPECT_EQ(reading.points.DrawPoint, kNoPoint);
  EXPECT_EQ(fresh.Unsure(), 1);
}

// Mid-game in gnomangelo_bitmap (Aisleriot's default theme, its backs drawn
// from a bitmap) at 900 x 700: empty front slots show the lower part of the
// row behind in their top band, and are read empty, not as cards not sure of.
TEST(AisleriotReader, ReadsEmptySlotsUnderTheRowBehind) {
  const std::string gnomangelo = "/usr/share/aisleriot/cards/gnomangelo_bitmap.svgz";
  if (!std::filesystem::exists(gnomangelo)) GTEST_SKIP() << "gnome-cards-data is not installed";
  AisleriotReader reader(gnomangelo);
  const Reading reading = reader.Read(LoadPictureFile(kFolder + "gnomangelo_mid_900x700.png"));
  ASSERT_TRUE(reading.OnGameTable());
  EXPECT_EQ(reader.Unsure(), 0);
  const AisleriotTable& table = reader.Table();
  const char* front[10] = {"10D", "", "", "", "", "10C", "1D", "6H", "8D", ""};
  for (int col = 0; col < 10; ++col) {
    SCOPED_TRACE(col);
    const AisleriotTable::Seen& seen = table.faceUp[0][col];
    EXPECT_EQ(seen.rank > 0 ? std::to_string(seen.rank) + seen.suit : std::string(), front[col]);
    EXPECT_FALSE(table.faceDown[0][col]);
  }
  const char* second[4] = {"", "13C", "3C", "7D"};
  for (int col = 0; col < 4; ++col) {
    SCOPED_TRACE(col);
    const AisleriotTable::Seen& seen = table.faceUp[1][col];
    EXPECT_EQ(seen.rank > 0 ? std::to_string(seen.rank) + seen.suit : std::string(), second[col]);
  }
  EXPECT_TRUE(table.faceDown[1][0]);
  EXPECT_TRUE(table.faceDown[1][4]);
  EXPECT_TRUE(table.faceDown[3][0]);
  EXPECT_EQ(std::to_string(table.waste.rank) + table.waste.suit, "8H");
  EXPECT_TRUE(table.stockLeft);
}

// Themes of gnome-cards-data whose faces the top-left corner does not tell
// apart, captured from Aisleriot (the baize made one flat green, so that the
// pictures stay small): tango_nuevo draws the suit only at the top right,
// tango at 800 x 600 draws it below the corner, and ornamental paints its
// faces to the card's edge while its back leaves a margin, so its cards show
// at the size measured. Every card shown is read, none left unsure.
struct ThemeCase {
  const char* file;
  const char* theme;
  const char* front[10];  // "" for an empty slot
  const char* waste;
};
const ThemeCase kThemeCases[] = {
    {"tango_nuevo_800x600.png",
     "tango_nuevo.svgz",
     {"5C", "2D", "12S", "1S", "1C", "8S", "4H", "13S", "10D", "8C"},
     "5D"},
    {"tango_mid_800x600.png",
     "tango.svgz",
     {"5C", "2D", "12S", "1S", "1C", "8S", "", "13S", "10D", "8C"},
     "2H"},
    {"ornamental_1200x900.png",
     "ornamental.svgz",
     {"5C", "2D", "12S", "1S", "1C", "8S", "4H", "13S", "10D", "8C"},
     "5D"},
};

std::string Named(const AisleriotTable::Seen& seen) {
  return seen.rank > 0 ? std::to_string(seen.rank) + seen.suit : std::string();
}

TEST(AisleriotReader, ReadsThemesWhoseCornersLookAlike) {
  for (const ThemeCase& c : kThemeCases) {
    SCOPED_TRACE(c.file);
    const std::string path = std::string(kAisleriotCardFolder) + "/" + c.theme;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "gnome-cards-data is not installed";
    AisleriotReader reader(path);
    const Reading reading = reader.Read(LoadPictureFile(kFolder + c.file));
    ASSERT_TRUE(reading.OnGameTable());
    EXPECT_EQ(reader.Unsure(), 0);
    const AisleriotTable& table = reader.Table();
    for (int col = 0; col < 10; ++col) {
      SCOPED_TRACE(col);
      EXPECT_EQ(Named(table.faceUp[0][col]), c.front[col]);
    }
    for (int row = 1; row < 4; ++row) {
      for (int col = 0; col < 10; ++col) {
        if (TableauSlot(row, col) < 0) continue;
        EXPECT_TRUE(table.faceDown[row][col]) << row << "," << col;
      }
    }
    EXPECT_EQ(Named(table.waste), c.waste);
    EXPECT_TRUE(table.stockLeft);
  }
}

// Cards rendered a pixel off the size the game draws may fit another suit's
// corner better than their own (ornamental's eight of clubs looks like the
// eight of spades at 104 x 141 instead of 103 x 140): such a card is not
// sure, and no card is ever named other than it is; the size is then chosen
// again.
TEST(AisleriotReader, CardsRenderedAtAnotherSizeAreNeverMisread) {
  const ThemeCase& c = kThemeCases[2];
  const std::string path = std::string(kAisleriotCardFolder) + "/" + c.theme;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "gnome-cards-data is not installed";
  const Bitmap window = LoadPictureFile(kFolder + c.file);
  const AisleriotLayout layout = FindLayout(window);
  ASSERT_TRUE(layout.Valid());
  int chosenAgain = 0;
  for (const auto& [dw, dh] :
       {std::pair{1, 1}, std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, 1}}) {
    SCOPED_TRACE(std::to_string(dw) + "," + std::to_string(dh));
    CardTheme theme;
    ASSERT_TRUE(theme.Load(path));
    // The size kept from an earlier capture of this layout is used as is.
    theme.LastChoice() = {layout.cardWidth, layout.cardHeight, layout.cardWidth + dw,
                          layout.cardHeight + dh};
    AisleriotTable table;
    ASSERT_TRUE(ReadAisleriotTable(window, theme, table));
    ASSERT_EQ(theme.Width(), layout.cardWidth + dw);
    int named = 0;
    for (int col = 0; col < 10; ++col) {
      if (table.faceUp[0][col].rank == 0) continue;
      EXPECT_EQ(Named(table.faceUp[0][col]), c.front[col]) << col;
      ++named;
    }
    if (table.waste.rank > 0) {
      EXPECT_EQ(Named(table.waste), c.waste);
    }
    // Every card shown and not named is counted as not sure.
    EXPECT_GE(named + table.unsure, 10 + (table.waste.rank > 0 ? 0 : 1));
    // A size that leaves cards unsure is not kept (it may have been chosen
    // while the deal still moved): the next reading chooses it again and
    // reads every card.
    if (table.unsure == 0) continue;
    ++chosenAgain;
    AisleriotTable again;
    ASSERT_TRUE(ReadAisleriotTable(window, theme, again));
    EXPECT_EQ(again.unsure, 0);
    for (int col = 0; col < 10; ++col) EXPECT_EQ(Named(again.faceUp[0][col]), c.front[col]) << col;
    EXPECT_EQ(Named(again.waste), c.waste);
  }
  EXPECT_GT(chosenAgain, 0);
}

// The reader follows Aisleriot's settings file: a theme named there, then
// another, then none (the game's default), each loaded on the next reading.
// A theme chosen in Aisleriot's menu is written to the file only when
// Aisleriot quits: a board whose cards are not the named theme's is read in
// the installed theme it shows.
TEST(AisleriotReader, FollowsTheThemeTheSettingsName) {
  const std::string gnomangelo = "/usr/share/aisleriot/cards/gnomangelo_bitmap.svgz";
  if (!std::filesystem::exists(gnomangelo)) GTEST_SKIP() << "gnome-cards-data is not installed";
  const std::string home = ::testing::TempDir() + "/aisleriot-follow";
  std::filesystem::create_directories(home + "/gnome-games");
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string savedValue = saved != nullptr ? saved : "";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  const std::string file = home + "/gnome-games/aisleriot";
  std::ofstream(file) << "[Aisleriot Config]\nTheme=svg:bonded.svgz\n";
  const Bitmap deal = LoadPictureFile(kFolder + "deal_1024x768.png");
  const Bitmap blank(640, 480);
  AisleriotReader reader;
  EXPECT_EQ(reader.ThemePath(), kBonded);
  EXPECT_EQ(CountTableauVisible(reader.Read(deal).board), 10);
  // A longer file than before: changed even within the file time's grain.
  std::ofstream(file) << "[Aisleriot Config]\nTheme=svg:gnomangelo_bitmap.svgz\n";
  EXPECT_FALSE(reader.Read(blank).Located());
  EXPECT_EQ(reader.ThemePath(), gnomangelo);
  // The board shows bonded's cards: found among the installed themes.
  EXPECT_EQ(CountTableauVisible(reader.Read(deal).board), 10);
  EXPECT_EQ(reader.ThemePath(), kBonded);
  std::filesystem::remove(file);  // no settings: the game's default
  EXPECT_FALSE(reader.Read(blank).Located());
  EXPECT_EQ(reader.ThemePath(), gnomangelo);
  std::ofstream(file) << "[Aisleriot Config]\nTheme=svg:bonded.svgz\n";
  EXPECT_EQ(CountTableauVisible(reader.Read(deal).board), 10);
  EXPECT_EQ(reader.ThemePath(), kBonded);
  if (saved != nullptr)
    setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

// A desktop with Aisleriot on it: its hidden leader window, its main window
// showing a capture of a deal, and at will its end dialog.
struct AisleriotDesktop {
  AisleriotDesktop() {
    fake.AddWindow({"Sol", "AisleRiot", {10, 10, 20, 20}, false});
    const Bitmap deal = LoadPictureFile(kFolder + "deal_1024x768.png");
    main =
        fake.AddWindow({"Sol", "Triple Peaks", {100, 50, 100 + deal.Width(), 50 + deal.Height()}});
    fake.DrawPicture({100, 50}, deal);
  }
  WindowId ShowEndDialog() { return fake.AddWindow({"Sol", "", {400, 400, 828, 481}}); }
  FakePlatform fake{1280, 1024};
  WindowId main = kNoWindow;
};

TEST(AisleriotGame, ReadsTheMainWindowAndNotTheLeader) {
  AisleriotDesktop desktop;
  AisleriotGame game(desktop.fake, kBonded);
  const Reading reading = game.GetScreenState();
  ASSERT_TRUE(reading.OnGameTable());
  EXPECT_EQ(game.GameWindow(), desktop.main);
  EXPECT_EQ(CountTableauVisible(reading.board), 10);
  EXPECT_EQ(game.Name(), "aisleriot");
}

// The end dialog is taken once it has settled; then New Game, the rightmost
// button (never Close, which quits Aisleriot), is the screen element to
// press, in the dialog; the table's cards are not clickable meanwhile.
TEST(AisleriotGame, EndDialogOffersNewGameOnceSettled) {
  AisleriotDesktop desktop;
  AisleriotGame game(desktop.fake, kBonded);
  ASSERT_TRUE(game.GetScreenState().OnGameTable());
  const WindowId dialog = desktop.ShowEndDialog();
  desktop.fake.SetForegroundWindow(dialog);
  EXPECT_TRUE(game.IsGameForeground());  // before any locate pass has seen it
  // Not taken yet: the game is between deals with nothing to press, and
  // the dialog in front is the game's own.
  const Reading settling = game.GetScreenState();
  EXPECT_EQ(settling.screen, ScreenKind::kBetweenGames);
  EXPECT_FALSE(settling.button.has_value());
  EXPECT_EQ(CountTableauVisible(settling.board), 0);
  EXPECT_EQ(game.GameWindow(), desktop.main);
  EXPECT_TRUE(game.IsGameForeground());
  desktop.fake.Advance(kDialogSettleMs);
  const Reading between = game.GetScreenState();
  ASSERT_EQ(between.screen, ScreenKind::kBetweenGames);
  EXPECT_EQ(game.GameWindow(), dialog);
  ASSERT_TRUE(between.button.has_value());
  EXPECT_TRUE(between.button->startsNextDeal);
  const Rect button = between.button->rect;
  EXPECT_GT(button.left, 428 * 3 / 4);
  EXPECT_LT(button.right, 428);
  EXPECT_GT(button.top, 81 - 30);
  EXPECT_LT(button.bottom, 81);
  EXPECT_EQ(CountTableauVisible(between.board), 0);

  desktop.fake.DestroyWindow(dialog);
  desktop.fake.SetForegroundWindow(desktop.main);
  EXPECT_TRUE(game.IsGameForeground());  // the main window again, not yet located
  EXPECT_TRUE(game.GetScreenState().OnGameTable());
  EXPECT_EQ(game.GameWindow(), desktop.main);
}

TEST(AisleriotGame, NoMainWindowNoGame) {
  FakePlatform fake;
  fake.AddWindow({"Sol", "AisleRiot", {10, 10, 20, 20}, false});
  fake.AddWindow({"Sol", "", {400, 400, 828, 481}});  // a dialog alone
  AisleriotGame game(fake, kBonded);
  EXPECT_FALSE(game.GetScreenState().Located());
  EXPECT_FALSE(game.HasWindow());
  EXPECT_EQ(FindAisleriotWindows(fake).endDialog, kNoWindow);
}

// The file a setting asks for, as the game parses it.
TEST(AisleriotTheme, SettingNamesAFile) {
  const struct {
    const char* setting;
    const char* file;
  } cases[] = {
      {"", "gnomangelo_bitmap.svgz"},
      {"svg:tango.svgz", "tango.svgz"},
      {"tango.svgz", "tango.svgz"},
      {"bonded", ""},  // no dot: an old setting the game no longer loads
      {"svg:bonded", ""},
      {"kde:tango.svgz", ""},  // a kind of theme the game was built without
      {"fixed:x.card-theme", ""},
      {"svg:tango.png", ""},
      {"svg:../../etc/passwd.svgz", ""},
      {"svg:.svgz", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(AisleriotThemeFile(c.setting), c.file);
  }
}

// The theme the game shows, from the settings file and its folders: a name
// it finds in the first folder, else the first of its table of themes that
// loads (a file that does not parse is passed over).
TEST(AisleriotTheme, ResolvedAsTheGameDoes) {
  namespace fs = std::filesystem;
  const std::string root = ::testing::TempDir() + "/aisleriot-themes";
  fs::remove_all(root);
  const std::string first = root + "/first", system = root + "/system";
  fs::create_directories(first);
  fs::create_directories(system);
  fs::create_directories(root + "/conf/gnome-games");
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='130' height='50'><rect width='130' "
      "height='50'/></svg>";
  for (const char* name : {"gnomangelo_bitmap.svgz", "tango.svgz", "anglo.svgz"})
    std::ofstream(system + "/" + name) << svg;
  std::ofstream(first + "/mine.svgz") << svg;
  std::ofstream(first + "/broken.svgz") << "not svg";
  std::ofstream(system + "/broken.svgz") << svg;  // shadowed by the first folder's

  const std::vector<std::string> both = {first, system};
  const std::vector<std::string> systemOnly = {system};
  const std::string any = AisleriotThemePath("svg:nosuch.svgz", systemOnly);
  const struct {
    const char* config;
    const std::vector<std::string>* folders;
    std::string expected;
  } cases[] = {
      {"", &systemOnly, system + "/gnomangelo_bitmap.svgz"},
      {"[Aisleriot Config]\nTheme=\n", &systemOnly, system + "/gnomangelo_bitmap.svgz"},
      {"[Aisleriot Config]\nTheme=svg:tango.svgz\n", &systemOnly, system + "/tango.svgz"},
      {"[Aisleriot Config]\r\nTheme=anglo.svgz\r\n", &systemOnly, system + "/anglo.svgz"},
      {"[Other]\nTheme=svg:tango.svgz\n", &systemOnly, system + "/gnomangelo_bitmap.svgz"},
      {"[Aisleriot Config]\nTheme=svg:mine.svgz\n", &both, first + "/mine.svgz"},
      // Only the first folder is asked for a name: the system's tango is
      // not found by name there, and the table's first loadable theme shows.
      {"[Aisleriot Config]\nTheme=svg:tango.svgz\n", &both, ""},
      {"[Aisleriot Config]\nTheme=svg:nosuch.svgz\n", &systemOnly, any},
      {"[Aisleriot Config]\nTheme=bonded\n", &systemOnly, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    std::ofstream(root + "/conf/gnome-games/aisleriot") << c.config;
    const std::string path = AisleriotThemePath(AisleriotThemeSetting(root + "/conf"), *c.folders);
    if (c.expected.empty()) {
      // Some theme of the folders that loads, never the broken one.
      EXPECT_FALSE(path.empty());
      EXPECT_NE(path, first + "/broken.svgz");
    } else {
      EXPECT_EQ(path, c.expected);
    }
  }
  // The fallback is one of the themes there, the same every time.
  EXPECT_EQ(any.rfind(system + "/", 0), 0u) << any;
  EXPECT_EQ(AisleriotThemePath("svg:nosuch.svgz", systemOnly), any);
  // Nothing loads: no theme.
  EXPECT_EQ(AisleriotThemePath("", {root + "/none"}), "");
}

// The fallback follows the game's own table: with the themes Aisleriot and
// gnome-cards-data install, a name it cannot find shows rheinland (seen in
// Aisleriot 3.22).
TEST(AisleriotTheme, UnknownNameFallsBackLikeTheGame) {
  if (!std::filesystem::exists("/usr/share/aisleriot/cards/rheinland.svgz"))
    GTEST_SKIP() << "gnome-cards-data is not installed";
  EXPECT_EQ(AisleriotThemePath("svg:nosuch.svgz", {"/usr/share/aisleriot/cards"}),
            "/usr/share/aisleriot/cards/rheinland.svgz");
  EXPECT_EQ(AisleriotThemePath("", {"/usr/share/aisleriot/cards"}),
            "/usr/share/aisleriot/cards/gnomangelo_bitmap.svgz");
}

}  // namespace
}  // namespace tallowin
