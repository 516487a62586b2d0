#include <gtest/gtest.h>

#include <atomic>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "engine/tableau.h"
#include "games/table/game_screen.h"
#include "platform/fake/page_desktop.h"
#include "resources/picture_file.h"
#include "resources/resources.h"
#include "ui/board_display.h"
#include "ui/board_layout.h"
#include "wx_session.h"

namespace tallowin {
namespace {

// The board display over the practice table's page of deal 1, read by the
// board reader from the fake desktop.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX();
    ASSERT_TRUE(desktop.ShowPage(LoadPictureFile(std::string(TABLE_FIXTURES) + "/table.png")));
    for (int pass = 0; pass < 6 && !(screen.Locate() && screen.Kind() == ScreenKind::kGameTable);)
      ++pass;
    const Reading reading = screen.GetScreenState();
    screen.KeepPictures(reading);
    state = reading;
    ASSERT_FALSE(screen.Pictures().Table().Empty());
    frame = new wxFrame(nullptr, wxID_ANY, "display");
    display = new BoardDisplay(frame, 1009, wxPoint(8, 11), wxSize(212, 177), screen, settings);
  }
  void TearDown() override {
    if (frame != nullptr) frame->Destroy();
  }
  wxImage Paint() {
    wxBitmap picture(212, 177, 24);
    wxMemoryDC dc(picture);
    display->Render(dc);
    dc.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
  }
  // A display never shown a reading: the parchment alone.
  wxImage PaintEmpty() {
    BoardDisplay empty(frame, wxID_ANY, wxPoint(0, 0), wxSize(212, 177), screen, settings);
    wxBitmap picture(212, 177, 24);
    wxMemoryDC dc(picture);
    empty.Render(dc);
    dc.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
  }
  // The same display without a hint, painted once for the comparisons.
  wxImage PaintWithoutHint() {
    BoardDisplay plain(frame, wxID_ANY, wxPoint(0, 0), wxSize(212, 177), screen, settings);
    plain.SetView(display->CurrentView());
    if (display->Shown()) plain.ShowScreen(*display->Shown());
    wxBitmap picture(212, 177, 24);
    wxMemoryDC dc(picture);
    plain.Render(dc);
    dc.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
  }
  // Marker pixels: strongly red pixels that the paint without a hint lacks.
  static int MarkerPixels(const wxImage& image, const wxImage& plain, const wxRect& area) {
    int count = 0;
    for (int y = std::max(0, area.y); y < std::min(image.GetHeight(), area.GetBottom() + 1); ++y)
      for (int x = std::max(0, area.x); x < std::min(image.GetWidth(), area.GetRight() + 1); ++x)
        if (image.GetRed(x, y) > 120 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90 &&
            (image.GetRed(x, y) != plain.GetRed(x, y) ||
             image.GetGreen(x, y) != plain.GetGreen(x, y)))
          ++count;
    return count;
  }

  PageDesktop desktop;
  GameScreen screen{desktop.Platform()};
  Settings settings;
  Reading state;
  // The reading with a button of the game's own standing on the screen.
  Reading WithButton(const GameButton& button) const {
    Reading shown = state;
    shown.button = button;
    return shown;
  }
  const GameAction card{Move::PlayCard(3)};
  wxFrame* frame = nullptr;
  BoardDisplay* display = nullptr;
};

TEST_F(DisplayTest, TheTablesPictureWithAMarkerOnTheMovePoint) {
  display->SetView(BoardDisplay::View::kPicture);
  const Rect area = screen.Pictures().TableArea();
  // A card near the middle of the table.
  const Point move{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  display->ShowScreen(state);
  display->SetHint(card, move);
  const Point hint = display->Marker().Points()[0];
  const Point shrunk = ShrunkTableSize(area);
  EXPECT_EQ(hint.x, static_cast<int>(
                        shrunk.x / double(area.right - area.left + 1) * (move.x - area.left) + 1));
  const wxImage painted = Paint();
  const wxImage plain = PaintWithoutHint();
  testing::SaveScreenshot(wxBitmap(painted), "board-display-table-marker");
  // The marker (23 x 23, its top-left at hint - 12) shows there and nowhere
  // else.
  const wxRect markerArea(hint.x - 12, hint.y - 12, 23, 23);
  EXPECT_GT(MarkerPixels(painted, plain, markerArea), 20);
  EXPECT_EQ(MarkerPixels(painted, plain, wxRect(0, 0, 212, 177)),
            MarkerPixels(painted, plain, markerArea));
  // The table picture fills its shrunk place: not parchment at its corners.
  const wxImage blank = PaintEmpty();
  int differing = 0;
  for (int y = 2; y < 2 + shrunk.y; y += 4)
    for (int x = 1; x < 1 + shrunk.x; x += 4)
      differing += painted.GetRed(x, y) != blank.GetRed(x, y);
  EXPECT_GT(differing, (shrunk.x / 4) * (shrunk.y / 4) / 2);
}

// The cards as read: a front row with 6 of diamonds beside king of diamonds,
// the rows behind face down, one card that was not read, the waste and the
// stock. A hint on the king puts the marker on the king's own card.
TEST_F(DisplayTest, TheCardsReadAreDrawnWithTheMarkerOnTheHintedCard) {
  Reading read = state;
  read.button.reset();
  Position& p = read.position;
  for (int slot = 0; slot < kTableauSlots; ++slot)
    p.tableau[static_cast<std::size_t>(slot)] = {SlotState::kFaceDown, {}};
  for (int slot = 0; slot < 10; ++slot)
    p.tableau[static_cast<std::size_t>(slot)] = {SlotState::kEmpty, {}};
  p.tableau[4] = {SlotState::kFaceUp, {6, 'D'}};
  p.tableau[5] = {SlotState::kFaceUp, {13, 'D'}};
  p.tableau[6] = {SlotState::kFaceUp, {0, kUnknownSuit}};  // not read
  p.waste = CardFace{12, 'S'};
  p.stock = StockState::kDraws;
  display->ShowScreen(read);
  display->SetHint(GameAction{Move::PlayCard(5)}, Point{400, 300});
  const wxImage painted = Paint();
  const wxImage plain = PaintWithoutHint();
  testing::SaveScreenshot(wxBitmap(painted), "board-display-read-king-of-diamonds");

  const BoardLayout layout = display->Layout();
  const Rect king = layout.Slot(5);
  const Rect six = layout.Slot(4);
  // The marker's centre on the king, below its rank; none of it on the six
  // beside it past the frame.
  const Point centre = display->Marker().Points()[0];
  EXPECT_GE(centre.x, king.left);
  EXPECT_LT(centre.x, king.right);
  EXPECT_GT(centre.y, king.top + king.Height() / 2);
  EXPECT_LT(centre.y, king.bottom);
  const int all = MarkerPixels(painted, plain, wxRect(0, 0, 212, 177));
  const wxRect around(centre.x - 12, centre.y - 12, 23, 23);
  const wxRect frame(king.left - 2, king.top - 2, king.Width() + 4, king.Height() + 4);
  EXPECT_GT(MarkerPixels(painted, plain, around), 20);
  EXPECT_EQ(all, MarkerPixels(painted, plain, around.Union(frame)));
  EXPECT_EQ(MarkerPixels(painted, plain, wxRect(six.left, six.top, 4, six.Height())), 0);

  // Red ink in the rank corner of each diamond; black on the queen of spades;
  // the card not read drawn grey; the rows behind as backs.
  auto inked = [&](const Rect& card, bool red) {
    int count = 0;
    for (int y = card.top + 1; y < card.top + card.Height() / 2; ++y)
      for (int x = card.left + 1; x < card.right - 1; ++x) {
        const int r = plain.GetRed(x, y), g = plain.GetGreen(x, y), b = plain.GetBlue(x, y);
        count += red ? (r > 150 && g < 80 && b < 80) : (r < 80 && g < 80 && b < 80);
      }
    return count;
  };
  EXPECT_GT(inked(king, true), 4);
  EXPECT_GT(inked(six, true), 4);
  EXPECT_GT(inked(layout.Waste(), false), 4);
  const Rect unread = layout.Slot(6);
  const Point middle{(unread.left + unread.right) / 2, unread.bottom - 3};
  EXPECT_EQ(plain.GetRed(middle.x, middle.y), 190);
  const Rect back = layout.Slot(10);
  EXPECT_EQ(plain.GetBlue(back.left + 3, back.top + 3), 150);
  EXPECT_EQ(plain.GetBlue(layout.Stock().left + 3, layout.Stock().top + 3), 150);
}

TEST_F(DisplayTest, TheStocksCountShowsOnItsBackOnlyWhenKnown) {
  Reading read = state;
  read.button.reset();
  read.position.stock = StockState::kDraws;
  auto whiteOnStock = [&](std::optional<int> count) {
    read.stockCount = count;
    display->ShowScreen(read);
    const wxImage painted = Paint();
    const Rect stock = display->Layout().Stock();
    int white = 0;
    for (int y = stock.top + 1; y < stock.bottom; ++y)
      for (int x = stock.left + 1; x < stock.right; ++x)
        white += painted.GetRed(x, y) > 240 && painted.GetGreen(x, y) > 240 &&
                 painted.GetBlue(x, y) > 240;
    return white;
  };
  EXPECT_EQ(whiteOnStock(std::nullopt), 0);
  EXPECT_GT(whiteOnStock(22), 4);
  EXPECT_GT(whiteOnStock(7), 2);
}

TEST_F(DisplayTest, AlwaysHintBlinksTheMarkerOnSuccessivePaints) {
  settings.AlwaysHint = true;
  const Rect area = screen.Pictures().TableArea();
  display->ShowScreen(state);
  display->SetHint(card, Point{area.left + 300, area.top + 200});
  const wxRect all(0, 0, 212, 177);
  const wxImage plain = PaintWithoutHint();
  std::string seen;
  for (int paint = 0; paint < 9; ++paint)
    seen += MarkerPixels(Paint(), plain, all) > 20 ? 'M' : '.';
  EXPECT_EQ(seen, "M.M.M.M..");
}

TEST_F(DisplayTest, WithoutAlwaysHintTheNextRepaintRemovesTheMarker) {
  settings.AlwaysHint = false;
  display->ShowScreen(state);
  display->SetHint(GameAction::Press(GameButton{{0, 0, 10, 10}, false}), kNoPoint);
  const wxRect all(0, 0, 212, 177);
  const wxImage plain = PaintWithoutHint();
  EXPECT_GT(MarkerPixels(Paint(), plain, all), 20);
  display->ShowScreen(state);
  EXPECT_EQ(MarkerPixels(Paint(), plain, all), 0);
}

TEST_F(DisplayTest, AButtonOnTheScreenIsShownInsteadOfTheTable) {
  // "Play Again" standing on the screen, with the cards still read.
  Bitmap button(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) button.SetPixel(x, y, Rgb(20, 40, 200));
  screen.Pictures().KeepButton(button);
  const GameButton playAgain{{0, 0, 39, 19}, true};
  display->ShowScreen(WithButton(playAgain));
  display->SetHint(GameAction::Press(playAgain), kNoPoint);
  const wxImage painted = Paint();
  const wxImage plain = PaintWithoutHint();
  testing::SaveScreenshot(wxBitmap(painted), "board-display-play-again");
  // The button's picture from (60, 60) to (99, 79), the marker over its
  // corner with its top-left at (48, 48).
  EXPECT_EQ(plain.GetBlue(60, 60), 200);
  EXPECT_EQ(painted.GetBlue(99, 79), 200);
  EXPECT_NE(painted.GetBlue(100, 80), 200);
  EXPECT_NE(plain.GetBlue(59, 59), 200);
  EXPECT_GT(MarkerPixels(painted, plain, wxRect(48, 48, 23, 23)), 20);
  EXPECT_EQ(MarkerPixels(painted, plain, wxRect(0, 0, 212, 177)),
            MarkerPixels(painted, plain, wxRect(48, 48, 23, 23)));
  // No table: far from the button the parchment shows.
  EXPECT_GT(painted.GetRed(180, 150), 200);
}

// Pictures too wide for the display are moved in (and scaled when larger
// than it), with the marker on their corner: none is cut at the right edge.
TEST_F(DisplayTest, AWideButtonIsKeptWholeInsideTheDisplay) {
  struct Case {
    const char* name;
    bool startsNextDeal;
    Point size;
    wxRect shown;  // where the picture lands
  };
  const Case cases[] = {
      {"play-again-wide", true, {170, 40}, wxRect(42, 60, 170, 40)},
      {"dialog-wider-than-display", false, {424, 60}, wxRect(0, 80, 212, 30)},
  };
  for (const Case& c : cases) {
    Bitmap button(c.size.x, c.size.y);
    for (int y = 0; y < c.size.y; ++y)
      for (int x = 0; x < c.size.x; ++x) button.SetPixel(x, y, Rgb(20, 40, 200));
    screen.Pictures().KeepButton(button);
    const GameButton shown{{0, 0, c.size.x - 1, c.size.y - 1}, c.startsNextDeal};
    display->ShowScreen(WithButton(shown));
    display->SetHint(GameAction::Press(shown), kNoPoint);
    const wxImage painted = Paint();
    const wxImage plain = PaintWithoutHint();
    testing::SaveScreenshot(wxBitmap(painted), std::string("board-display-") + c.name);
    // Its far corner lies inside the display; nothing of it above its place.
    EXPECT_EQ(plain.GetBlue(c.shown.GetLeft() + 1, c.shown.GetTop() + 1), 200) << c.name;
    EXPECT_EQ(plain.GetBlue(c.shown.GetRight() - 1, c.shown.GetBottom() - 1), 200) << c.name;
    EXPECT_NE(plain.GetBlue(c.shown.GetLeft() + 1, c.shown.GetTop() - 1), 200) << c.name;
    // The marker over the picture's corner, kept whole inside the display.
    const wxRect corner(std::max(0, c.shown.GetLeft() - 12), std::max(0, c.shown.GetTop() - 12), 23,
                        23);
    EXPECT_GT(MarkerPixels(painted, plain, corner), 20) << c.name;
    EXPECT_EQ(MarkerPixels(painted, plain, wxRect(0, 0, 212, 177)),
              MarkerPixels(painted, plain, corner))
        << c.name;
    screen.Pictures().KeepButton(Bitmap());
  }
}

// The game window closed: the display shows its parchment and no marker.
TEST_F(DisplayTest, ClearedItShowsNoTableAndNoMarker) {
  display->ShowScreen(state);
  display->SetHint(card, Point{400, 300});
  display->Clear();
  EXPECT_FALSE(display->Shown());
  const wxImage cleared = Paint();
  const wxImage parchment = PaintEmpty();
  int differing = 0;
  for (int y = 0; y < 177; ++y)
    for (int x = 0; x < 212; ++x)
      differing += cleared.GetRed(x, y) != parchment.GetRed(x, y) ||
                   cleared.GetGreen(x, y) != parchment.GetGreen(x, y) ||
                   cleared.GetBlue(x, y) != parchment.GetBlue(x, y);
  EXPECT_EQ(differing, 0);
}

TEST_F(DisplayTest, PureWhiteIsTransparentAlmostWhiteIsNot) {
  Bitmap picture(4, 1);
  picture.SetPixel(0, 0, Rgb(255, 255, 255));
  picture.SetPixel(1, 0, Rgb(254, 255, 255));
  picture.SetPixel(2, 0, Rgb(255, 255, 255));
  picture.SetPixel(3, 0, Rgb(0, 0, 0));
  wxBitmap target(4, 1, 24);
  wxMemoryDC dc(target);
  dc.SetBackground(wxBrush(wxColour(10, 20, 30)));
  dc.Clear();
  TransparentPicture(picture).DrawTransparent(dc, 0, 0);
  dc.SelectObject(wxNullBitmap);
  const wxImage out = target.ConvertToImage();
  EXPECT_EQ(out.GetRed(0, 0), 10);
  EXPECT_EQ(out.GetRed(1, 0), 254);
  EXPECT_EQ(out.GetRed(2, 0), 10);
  EXPECT_EQ(out.GetRed(3, 0), 0);
}

}  // namespace
}  // namespace tallowin
