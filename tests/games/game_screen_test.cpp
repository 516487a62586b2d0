#include "games/table/game_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/card.h"
#include "engine/deal.h"
#include "games/table/browser_setup.h"
#include "platform/fake/page_desktop.h"
#include "resources/picture_file.h"
#include "vision/image.h"

namespace tallowin {
namespace {

// Captures of the practice table's page (848 x 600): the game table of deal 1
// with its origin at (262, 100), and the other screens.
Bitmap Screen(const std::string& name) {
  return LoadPictureFile(std::string(TABLE_FIXTURES) + "/" + name + ".png");
}
constexpr Point kTableOrigin{262, 100};
const std::string kNothing = ".................";

// Copies the inclusive rectangle of `from` to `to` at `at`.
void Paste(Bitmap& to, Point at, const Bitmap& from, const Rect& r) {
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x)
      to.SetPixel(at.x + x - r.left, at.y + y - r.top, from.Pixel(x, y));
}

void Fill(Bitmap& picture, const Rect& r, Colour colour) {
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) picture.SetPixel(x, y, colour);
}

class GameScreenTest : public ::testing::Test {
 protected:
  // Passes until the game is placed by a marker, as the controller polls.
  bool LocateFully() {
    for (int pass = 0; pass < 6; ++pass) {
      if (screen.Locate() && screen.Kind() != ScreenKind::kPageWithHouse &&
          screen.Kind() != ScreenKind::kPageWithoutHouse)
        return true;
    }
    return false;
  }
  // A reading of the page; the state text of its elements.
  std::string Read(const Bitmap& page) {
    EXPECT_TRUE(desktop.ShowPage(page));
    LocateFully();
    last = screen.GetScreenState();
    screen.KeepPictures(last);
    return StateText(last.elements);
  }
  std::string State() { return StateText(screen.GetScreenState().elements); }
  // A locate pass followed by the browser's set-up, as the controller runs them.
  void Pass() {
    screen.Locate();
    browser.Update(screen.GameWindow(), screen.HouseSeen(), autoPlay);
  }

  PageDesktop desktop;
  bool autoPlay = false;
  GameScreen screen{desktop.Platform()};
  BrowserSetup browser{desktop.Platform()};
  Reading last;
};

// The browser's set-up after locate passes, on the same desktop.
using BrowserSetupTest = GameScreenTest;

TEST_F(GameScreenTest, BrightMarkerPlacesTheTableAndItsElements) {
  // The table moved 41 right and 18 down in a larger page: the marker shows
  // at (600, 500).
  Bitmap page(960, 700);
  const Bitmap table = Screen("table");
  Paste(page, {41, 18}, table, {0, 0, table.Width() - 1, table.Height() - 1});
  ASSERT_TRUE(desktop.ShowPage(page));
  ASSERT_TRUE(LocateFully());
  EXPECT_EQ(screen.Kind(), ScreenKind::kGameTable);
  EXPECT_EQ(screen.GetOrigin(), (Point{303, 118}));
  const Reading reading = screen.GetScreenState();
  EXPECT_EQ(reading.screen, ScreenKind::kGameTable);
  EXPECT_EQ(reading.origin, (Point{303, 118}));
  EXPECT_EQ(reading.points.DrawPoint, (Point{332, 437}));
  EXPECT_EQ(reading.points.WildPoint, (Point{491, 435}));
  EXPECT_EQ(reading.points.EyePoint, (Point{323, 433}));
  EXPECT_EQ(reading.elementRects[1], (Rect{303 - 553, 118 + 290, 303 - 235, 118 + 511}));
  EXPECT_EQ(reading.elementRects[14], (Rect{0, 10, 0, 10}));
  EXPECT_TRUE(screen.IsLocated());
}

TEST_F(GameScreenTest, ScreensTellApart) {
  const struct {
    const char* capture;
    ScreenKind kind;
    Point origin;
  } cases[] = {
      {"table", ScreenKind::kGameTable, kTableOrigin},
      {"between-6a", ScreenKind::kBetweenGames, {kTableOrigin.x + 297, kTableOrigin.y + 382}},
      {"start", ScreenKind::kBetweenGames, {kTableOrigin.x + 297, kTableOrigin.y + 382}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(desktop.ShowPage(Screen(c.capture))) << c.capture;
    ASSERT_TRUE(LocateFully()) << c.capture;
    EXPECT_EQ(screen.Kind(), c.kind) << c.capture;
    EXPECT_EQ(screen.GetOrigin(), c.origin) << c.capture;
  }
}

TEST_F(GameScreenTest, NothingToPlaceOnABlankPage) {
  ASSERT_TRUE(desktop.ShowPage(Bitmap(848, 600)));
  EXPECT_FALSE(LocateFully());
  EXPECT_FALSE(screen.IsLocated());
  EXPECT_TRUE(screen.HasWindow());
  EXPECT_EQ(screen.GetOrigin(), (Point{0, 0}));
}

TEST_F(GameScreenTest, NoWindowNoGame) {
  desktop.Platform().DestroyWindow(desktop.Window());
  EXPECT_FALSE(screen.Locate());
  EXPECT_FALSE(screen.HasWindow());
  const Reading reading = screen.GetScreenState();
  EXPECT_FALSE(reading.Located());
  EXPECT_EQ(StateText(reading.elements), kNothing);
}

TEST_F(GameScreenTest, HeldButtonKeepsTheLastAnswerAndTakesNoCapture) {
  ASSERT_TRUE(desktop.ShowPage(Screen("table")));
  ASSERT_TRUE(LocateFully());
  const Reading first = screen.GetScreenState();
  ASSERT_NE(StateText(first.elements), kNothing);
  EXPECT_TRUE(first.fresh);

  desktop.Platform().SetButtonDown(MouseButton::kLeft, true);
  ASSERT_TRUE(desktop.ShowPage(Bitmap(848, 600)));
  screen.Images().WindowCapture = Bitmap(3, 3);
  EXPECT_TRUE(screen.Locate());
  const Reading again = screen.GetScreenState();
  EXPECT_FALSE(again.fresh);
  EXPECT_EQ(again.elements, first.elements);
  EXPECT_EQ(again.board, first.board);
  EXPECT_EQ(screen.Images().WindowCapture, Bitmap(3, 3));
  EXPECT_EQ(screen.LiveBoard(), first.board);
}

TEST_F(GameScreenTest, TrackingFollowsTheMarkerUntilTheWindowIsResized) {
  ASSERT_TRUE(desktop.ShowPage(Screen("table")));
  ASSERT_TRUE(LocateFully());
  ASSERT_TRUE(screen.Locate());
  EXPECT_EQ(screen.ScanStep(), 7);

  // Moved, not resized: window coordinates stay, the search stays small.
  FakeWindow& window = *desktop.Platform().Window(desktop.Window());
  window.rect = {window.rect.left + 30, window.rect.top + 20, window.rect.right + 30,
                 window.rect.bottom + 20};
  desktop.Platform().SetScreenSize(1000, 800);
  desktop.Platform().DrawPicture({window.rect.left, window.rect.top}, Screen("table"));
  ASSERT_TRUE(screen.Locate());
  EXPECT_EQ(screen.ScanStep(), 7);
  EXPECT_EQ(screen.GetOrigin(), kTableOrigin);

  // Resized: a full scan starts again.
  window.rect.right += 1;
  screen.Locate();
  EXPECT_GE(screen.ScanStep(), 1);
  EXPECT_LE(screen.ScanStep(), 6);
}

TEST_F(BrowserSetupTest, ZoomResetOnceForANewWindowAfterThreeSeconds) {
  FakePlatform& fake = desktop.Platform();
  ASSERT_TRUE(desktop.ShowPage(Screen("table")));
  fake.SetTickCount(10'000);
  Pass();  // the window is new now
  fake.SetTickCount(12'900);
  Pass();
  EXPECT_TRUE(fake.KeyChords().empty());

  fake.SetTickCount(13'000);
  Pass();
  const std::vector<KeyChord> ctrlZero = {{.control = true, .key = Key::kDigit0}};
  EXPECT_EQ(fake.KeyChords(), ctrlZero);
  fake.Advance(60'000);
  Pass();
  EXPECT_EQ(fake.KeyChords(), ctrlZero);
}

TEST_F(BrowserSetupTest, NoZoomResetWhileAutoPlayRunsOrForAnotherProgram) {
  FakePlatform& fake = desktop.Platform();
  ASSERT_TRUE(desktop.ShowPage(Screen("table")));
  autoPlay = true;
  Pass();
  fake.Advance(5'000);
  Pass();
  EXPECT_TRUE(fake.KeyChords().empty());

  autoPlay = false;
  fake.Window(desktop.Window())->className = "XTerm";
  Pass();
  EXPECT_TRUE(fake.KeyChords().empty());
  fake.Window(desktop.Window())->className = "Chromium";
  Pass();
  EXPECT_TRUE(fake.KeyChords().empty());  // the one reset was owed and spent
}

struct PageSizeCase {
  int pageWidth, pageHeight;
  int wantWidth, wantHeight;  // the window's outer size afterwards
};

TEST(BrowserSetupPageSize, ChromiumAppWindowsGetAPageOf848By600) {
  // The window's frame adds 10 pixels a side and a 30-pixel title bar.
  const PageSizeCase cases[] = {
      {848, 600, 868, 640},
      {900, 600, 868 + 52 - 57, 640},
      {800, 600, 868 - 48 + 48, 640},
      {848, 580, 868 - 5, 640},
  };
  for (const PageSizeCase& c : cases) {
    FakePlatform fake;
    const Rect frame{100, 100, 100 + c.pageWidth + 20, 100 + c.pageHeight + 40};
    const WindowId window =
        fake.AddWindow(FakeWindow{"Chromium", "TriPeaks", frame, true, false, false, "pop-up"});
    const Rect page{110, 130, 110 + c.pageWidth, 130 + c.pageHeight};
    fake.AddWindow(FakeWindow{"Chromium", "TriPeaks", page}, window);
    // The house icon sits at the page's right edge.
    fake.DrawPicture({page.right - 848, page.top}, Screen("table"));
    fake.SetForegroundWindow(window);

    GameScreen screen(fake);
    BrowserSetup browser(fake);
    for (int pass = 0; pass < 2; ++pass) {  // sees the house, sizes the page
      screen.Locate();
      browser.Update(screen.GameWindow(), screen.HouseSeen(), false);
    }
    Rect now;
    fake.GetWindowRect(window, now);
    EXPECT_EQ(now.Width(), c.wantWidth) << c.pageWidth << " x " << c.pageHeight;
    EXPECT_EQ(now.Height(), c.wantHeight) << c.pageWidth << " x " << c.pageHeight;
    EXPECT_EQ(now.left, frame.left);
    EXPECT_EQ(now.top, frame.top);
  }
}

TEST(BrowserSetupPageSize, OnlyAChromiumAppWindowIsSized) {
  for (const auto& [className, role] :
       {std::pair{"Chromium", "browser"}, std::pair{"Firefox", "browser"},
        std::pair{"firefox-esr", "pop-up"}}) {
    FakePlatform fake;
    const Rect frame{100, 100, 1020, 740};
    const WindowId window =
        fake.AddWindow(FakeWindow{className, "TriPeaks", frame, true, false, false, role});
    fake.AddWindow(FakeWindow{"Chromium", "TriPeaks", {110, 130, 1010, 730}}, window);
    fake.DrawPicture({1010 - 848, 130}, Screen("table"));
    GameScreen screen(fake);
    BrowserSetup browser(fake);
    for (int pass = 0; pass < 2; ++pass) {
      screen.Locate();
      browser.Update(screen.GameWindow(), screen.HouseSeen(), false);
    }
    Rect now;
    fake.GetWindowRect(window, now);
    EXPECT_EQ(now, frame) << className << " " << role;
  }
}

TEST_F(GameScreenTest, ReadsTheFrontRowAndTheWasteOfDealOne) {
  const Deal deal = MakeDeal(1);
  EXPECT_EQ(Read(Screen("table")), "...........XXX...");
  EXPECT_TRUE(last.OnGameTable());
  EXPECT_TRUE(last.newDeal);
  for (int col = 0; col < 10; ++col) {
    const int card = deal.row0[static_cast<std::size_t>(col)];
    const Card* found = nullptr;
    for (const Card& c : last.board)
      if (c.rank == CardRank(card) && c.suit == CardSuit(card)) found = &c;
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->visible) << CardName(card);
    EXPECT_EQ(found->row, 0);
    EXPECT_EQ(found->col, col);
    EXPECT_EQ(last.cardPoints.Of(*found),
              (Point{kTableOrigin.x - 219 + 67 * col, kTableOrigin.y + 161}));
  }
  EXPECT_EQ(CountTableauVisible(last.board), 10);
  const Card waste = FindPivot(last.board);
  EXPECT_EQ(waste.rank, CardRank(deal.waste));
  EXPECT_EQ(waste.suit, CardSuit(deal.waste));
  EXPECT_EQ(last.board, screen.LiveBoard());
  const ScreenPictures& pictures = screen.Pictures();
  EXPECT_EQ(pictures.TableArea(), (Rect{262 - 234, 100 - 20, 262 + 439, 100 + 364}));
  EXPECT_EQ(pictures.Table().Width(), 674);
  EXPECT_FALSE(pictures.Elements()[11].Empty());
  EXPECT_FALSE(pictures.Elements()[12].Empty());
  EXPECT_TRUE(pictures.Elements()[15].Empty());
}

TEST_F(GameScreenTest, WildCardOnTheWaste) {
  EXPECT_EQ(Read(Screen("table-wild")), "...........X.....");
  const Card waste = FindPivot(last.board);
  EXPECT_EQ(waste.rank, kWildRank);
  EXPECT_EQ(waste.suit, kWildSuit);
}

TEST_F(GameScreenTest, PageScreensGiveNoElementsButTheirButtons) {
  // The interstitial shows no house icon and no marker: it is placed by the
  // house icon of the game's page seen before.
  EXPECT_EQ(Read(Screen("table")), "...........XXX...");
  EXPECT_EQ(Read(Screen("continue-a")), ".X...............");
  EXPECT_EQ(screen.Kind(), ScreenKind::kPageWithoutHouse);
  EXPECT_EQ(Read(Screen("backtogame-b")), "....X............");
  EXPECT_EQ(Read(Screen("lobby")), kNothing);
  EXPECT_EQ(screen.Kind(), ScreenKind::kPageWithHouse);
  EXPECT_TRUE(screen.IsLocated());
}

TEST_F(GameScreenTest, DealMarkerStartsANewDealOncePerAppearance) {
  Read(Screen("table"));
  EXPECT_TRUE(last.newDeal);
  Read(Screen("table-wild"));  // the deal has begun: the marker is gone
  const int seenInTwo = CountSeen(last.board);
  Read(Screen("table-wild"));  // no marker: no new deal, what was seen stays seen
  EXPECT_FALSE(last.newDeal);
  EXPECT_EQ(CountSeen(last.board), seenInTwo);

  Read(Screen("table"));  // the marker shows again: a new deal, the deck rebuilt
  EXPECT_TRUE(last.newDeal);
  EXPECT_LT(CountSeen(last.board), seenInTwo);
  Read(Screen("table"));  // the marker stays: no new deal
  EXPECT_FALSE(last.newDeal);
}

TEST_F(GameScreenTest, EmptyTableauHidesTheEye) {
  // The stock is empty and the eye shows; once the tableau is cleared too,
  // the eye is not reported.
  Bitmap page = Screen("table-empty");
  EXPECT_EQ(Read(page)[15], 'X');
  Fill(page, {30, 82, 700, 340}, page.Pixel(40, 350));
  const std::string state = Read(page);
  EXPECT_EQ(CountTableauVisible(last.board), 0);
  EXPECT_EQ(state[15], '.');
  EXPECT_EQ(state[12], 'X');
}

TEST_F(GameScreenTest, FailedLocateLeavesTheBoard) {
  Read(Screen("table"));
  const CardBoard before = screen.LiveBoard();
  ASSERT_TRUE(desktop.ShowPage(Bitmap(848, 600)));
  for (int pass = 0; pass < 6; ++pass) EXPECT_EQ(State(), kNothing);
  EXPECT_EQ(screen.LiveBoard(), before);
}

TEST_F(GameScreenTest, CoveredSlotsAreNotRecordedEvenWhenReadable) {
  // The front-left card's corner copied onto the row-1 slot behind it.
  Bitmap page = Screen("table");
  const Point front{kTableOrigin.x - 219, kTableOrigin.y + 161};
  const Point behind{kTableOrigin.x - 186, kTableOrigin.y + 108};
  Paste(page, {behind.x - 9, behind.y - 8}, page,
        {front.x - 9, front.y - 8, front.x + 12, front.y + 25});
  Read(page);
  EXPECT_FALSE(IsSlotVisible(last.board, 1, 0));
  EXPECT_EQ(CountTableauVisible(last.board), 10);
}

TEST_F(GameScreenTest, RedAceWithoutASuitGlyphIsHearts) {
  // Deal 1 has the ace of hearts at row 0, column 3; its suit is blanked.
  const Point ace{kTableOrigin.x - 219 + 67 * 3, kTableOrigin.y + 161};
  ASSERT_EQ(CardName(MakeDeal(1).row0[3]), "AH");
  Bitmap page = Screen("table");
  Fill(page, {ace.x - 9, ace.y + 9, ace.x + 10, ace.y + 25}, Rgb(255, 255, 255));
  Read(page);
  EXPECT_TRUE(IsSlotVisible(last.board, 0, 3));

  // The same ace in black: its suit stays unknown and it is not recorded.
  for (int y = ace.y - 8; y <= ace.y + 8; ++y)
    for (int x = ace.x - 9; x <= ace.x + 12; ++x)
      if (page.Pixel(x, y) != Rgb(255, 255, 255)) page.SetPixel(x, y, Rgb(51, 51, 51));
  GameScreen fresh(desktop.Platform());
  ASSERT_TRUE(desktop.ShowPage(page));
  for (int pass = 0; pass < 6 && fresh.Kind() != ScreenKind::kGameTable; ++pass) fresh.Locate();
  const Reading black = fresh.GetScreenState();
  EXPECT_FALSE(IsSlotVisible(black.board, 0, 3));
  EXPECT_EQ(CountTableauVisible(black.board), 9);
}

}  // namespace
}  // namespace tallowin

namespace tallowin {
namespace {

// Pictures that are not the game at its size, or not all of it.
Bitmap Scaled(const Bitmap& from, double factor) {
  Bitmap to(static_cast<int>(from.Width() * factor), static_cast<int>(from.Height() * factor));
  for (int y = 0; y < to.Height(); ++y)
    for (int x = 0; x < to.Width(); ++x)
      to.SetPixel(x, y, from.Pixel(static_cast<int>(x / factor), static_cast<int>(y / factor)));
  return to;
}

Bitmap Covered(Bitmap page) {
  Fill(page, {200, 150, 520, 420}, Rgb(212, 208, 200));  // another window over the middle
  return page;
}

Bitmap Cropped(const Bitmap& from, int width, int height) {
  Bitmap to(width, height);
  Paste(to, {0, 0}, from, {0, 0, width - 1, height - 1});
  return to;
}

Bitmap Noise(int width, int height) {
  Bitmap page(width, height);
  std::uint32_t s = 12345;
  for (std::uint8_t& byte : page.Bytes()) {
    s = s * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(s >> 24);
  }
  return page;
}

TEST_F(GameScreenTest, NeverAWrongCard) {
  const Deal deal = MakeDeal(1);
  const Bitmap table = Screen("table");
  const struct {
    const char* what;
    Bitmap page;
  } cases[] = {
      {"zoomed to 110 %", Scaled(table, 1.1)}, {"zoomed to 90 %", Scaled(table, 0.9)},
      {"partly covered", Covered(table)},      {"smaller than the table", Cropped(table, 520, 420)},
      {"random noise", Noise(848, 600)},       {"blank", Bitmap(848, 600)},
  };
  for (const auto& c : cases) {
    GameScreen fresh(desktop.Platform());  // a deck of its own for every picture
    ASSERT_TRUE(desktop.ShowPage(c.page));
    for (int pass = 0; pass < 6 && fresh.Kind() != ScreenKind::kGameTable; ++pass) fresh.Locate();
    for (const Card& card : fresh.GetScreenState().board) {
      if (!card.visible) continue;
      if (card.pivot) {
        EXPECT_EQ(card.rank, CardRank(deal.waste)) << c.what;
        EXPECT_EQ(card.suit, CardSuit(deal.waste)) << c.what;
        continue;
      }
      ASSERT_EQ(card.row, 0) << c.what;  // deal 1 shows only its front row
      ASSERT_GE(card.col, 0);
      const int dealt = deal.row0[static_cast<std::size_t>(card.col)];
      EXPECT_EQ(card.rank, CardRank(dealt)) << c.what << " column " << card.col;
      EXPECT_EQ(card.suit, CardSuit(dealt)) << c.what << " column " << card.col;
    }
  }
}

}  // namespace
}  // namespace tallowin
