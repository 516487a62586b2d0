#include "ui/learning_window.h"

#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>

#include "drawn_deal.h"
#include "platform/fake/fake_platform.h"
#include "temp_folder.h"
#include "wx_session.h"

namespace tallowin {
namespace {

using testing::Draw;
using testing::DrawnDeal;
using testing::FreshDeal;

// A TriPeaks drawn with a deck no recognizer knows, in a window of the fake
// desktop at (300, 100).
struct DrawnGame {
  DrawnGame() {
    desktop.SetScreenSize(1400, 900);
    const Bitmap picture = Draw(deal);
    const Rect place{300, 100, 300 + picture.Width(), 100 + picture.Height()};
    window = desktop.AddWindow({"Solitaire", "Solitaire", place});
    desktop.DrawPicture({place.left, place.top}, picture);
  }
  FakePlatform desktop;
  DrawnDeal deal = FreshDeal();
  WindowId window = kNoWindow;
};

// Chooses a rank (1..13, 0: none) and a suit ('.': none) for the card shown
// at `i` and presses its Name button.
void Name(LearningWindow& window, std::size_t i, int rank, char suit) {
  window.RankChoice(i)->SetSelection(rank - 1);
  int s = wxNOT_FOUND;
  for (int k = 0; k < 4; ++k)
    if (LearningWindow::kSuits[k] == suit) s = k;
  window.SuitChoice(i)->SetSelection(s);
  wxCommandEvent press(wxEVT_BUTTON, window.NameButton(i)->GetId());
  press.SetEventObject(window.NameButton(i));
  window.NameButton(i)->ProcessWindowEvent(press);
  wxTheApp->ProcessPendingEvents();
  tallowin::testing::Pump(50);
}

// With nothing to name the window says why, and reading again changes
// nothing: no game window, a window not captured yet, one that shows no
// three peaks.
TEST(LearningWindowTest, SaysWhyThereIsNothingToName) {
  REQUIRE_WX();
  FakePlatform desktop;
  desktop.SetScreenSize(800, 600);
  const WindowId plain = desktop.AddWindow({"Editor", "Notes", {0, 0, 400, 300}});
  desktop.DrawPicture({0, 0}, Bitmap(400, 300));
  struct Case {
    const char* what;
    bool point;
    bool read;
    const char* says;
  };
  const Case cases[] = {
      {"no game window", false, true, "No game window: Tallowin has found no TriPeaks to learn."},
      {"not captured", true, false, "The game's window has not been captured yet."},
      {"no peaks", true, true, "Tallowin sees no three peaks of cards in the game's window now."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnknownGame game(desktop, {}, "");
    if (c.point) game.PointAt(plain);
    if (c.read) game.GetScreenState();
    auto* window = new LearningWindow(nullptr, game);
    window->Show();
    tallowin::testing::Pump(50);
    EXPECT_EQ(window->SummaryText().rfind(c.says, 0), 0u) << window->SummaryText();
    EXPECT_EQ(window->CardsShown(), 0u);
    window->ShowReading();
    EXPECT_EQ(window->CardsShown(), 0u);
    window->Destroy();
    tallowin::testing::Pump(50);
  }
}

// The reading of a fresh deal: the layout, the tableau, the stock and
// waste; its eleven doubted cards shown with their corners three times
// their size, and a rank and a suit to choose. A name is refused without both, and when another
// picture already is that card; once every card is named the table reads for sure.
TEST(LearningWindowTest, ShowsTheReadingAndNamesTheDoubtedCards) {
  REQUIRE_WX();
  DrawnGame drawn;
  tallowin::testing::TempFolder folder;
  UnknownGame game(drawn.desktop, {}, folder.File("learned"));
  ASSERT_TRUE(game.Locate());
  game.GetScreenState();
  auto* window = new LearningWindow(nullptr, game);
  window->SetSize(620, 760);
  window->Show();
  window->ShowReading();
  tallowin::testing::Pump(100);

  const std::string summary = window->SummaryText();
  for (const char* part : {"Read: unknown game, cards 80x112 from 60,400.",
                           "Tableau: 28 of 28 cards, 10 face up, 18 face down.",
                           "Stock: cards left. Waste: read with doubt.", "Read for sure: none.",
                           "11 cards were read with doubt: name each below."}) {
    EXPECT_NE(summary.find(part), std::string::npos) << part << " in\n" << summary;
  }
  ASSERT_EQ(window->CardsShown(), 11u);
  EXPECT_EQ(window->PictureScale(), 3);
  EXPECT_EQ(window->RankChoice(0)->GetCount(), 13u);
  EXPECT_EQ(window->RankChoice(0)->GetString(9), "10");
  EXPECT_EQ(window->SuitChoice(0)->GetString(1), "hearts");
  const Bitmap shot = tallowin::testing::CaptureWindow(window);
  EXPECT_FALSE(shot.Empty());
  tallowin::testing::SaveScreenshot(shot, "learning-window");

  const auto rank = [](int card) { return card % 13 + 1; };
  const auto suit = [](int card) { return "SHDC"[card / 13]; };
  Name(*window, 0, 0, '.');
  EXPECT_EQ(window->MessageText(), "Choose the card's rank and suit first.");
  Name(*window, 0, 2, 'S');  // the front row's first card, card 1
  EXPECT_EQ(window->MessageText(), "Named the 2 of spades (2S): it is read for sure from now on.");
  ASSERT_EQ(window->CardsShown(), 10u);
  Name(*window, 0, 2, 'S');
  EXPECT_EQ(window->MessageText(),
            "Not named: another card is already the 2 of spades (2S), and a deck holds each "
            "card once.");
  EXPECT_EQ(window->CardsShown(), 10u);

  // Named one by one, the game reading on between.
  for (int slot = 1; slot < 10; ++slot) {
    game.GetScreenState();
    const int card = drawn.deal.faceUp.at(slot);
    Name(*window, 0, rank(card), suit(card));
    ASSERT_EQ(window->MessageText().rfind("Named", 0), 0u) << window->MessageText();
  }
  ASSERT_EQ(window->CardsShown(), 1u);
  Name(*window, 0, rank(drawn.deal.waste), suit(drawn.deal.waste));
  EXPECT_EQ(window->MessageText(),
            "Named the queen of clubs (QC): it is read for sure from now on.");
  EXPECT_EQ(window->CardsShown(), 0u);

  ASSERT_TRUE(game.GetScreenState().OnGameTable());
  window->ShowReading();
  EXPECT_NE(window->SummaryText().find("Read for sure: 2S 6S 10S AH 5H 9H KH 4D 8D QD."),
            std::string::npos)
      << window->SummaryText();
  EXPECT_NE(window->SummaryText().find("Waste: QC."), std::string::npos);
  EXPECT_NE(window->SummaryText().find("No card was read with doubt."), std::string::npos);
  window->Destroy();
  tallowin::testing::Pump(50);
}

// While it shows, the window keeps up with the game: a rank being chosen
// stays while the game doubts the same cards; other cards doubted (a card
// played, one turned up) are shown anew.
TEST(LearningWindowTest, FollowsTheGame) {
  REQUIRE_WX();
  DrawnGame drawn;
  UnknownGame game(drawn.desktop, {}, "");
  ASSERT_TRUE(game.Locate());
  game.GetScreenState();
  auto* window = new LearningWindow(nullptr, game);
  ASSERT_EQ(window->CardsShown(), 11u);
  window->RankChoice(3)->SetSelection(6);
  game.GetScreenState();
  window->Follow();
  ASSERT_EQ(window->CardsShown(), 11u);
  EXPECT_EQ(window->RankChoice(3)->GetSelection(), 6);

  // The front row's last card played to the waste.
  DrawnDeal next = drawn.deal;
  next.waste = next.faceUp.at(9);
  next.faceUp.erase(9);
  drawn.desktop.DrawPicture({300, 100}, Draw(next));
  // The first capture of a change is not read: the window may still move.
  game.GetScreenState();
  game.GetScreenState();
  window->Follow();
  EXPECT_EQ(window->CardsShown(), 10u);
  EXPECT_EQ(window->RankChoice(3)->GetSelection(), wxNOT_FOUND);
  EXPECT_NE(window->SummaryText().find("Tableau: 27 of 28 cards, 9 face up, 18 face down."),
            std::string::npos)
      << window->SummaryText();
  window->Destroy();
  tallowin::testing::Pump(50);
}

// A card the game no longer doubts when the user names it (the table moved
// on): nothing named, the window shows the game again.
TEST(LearningWindowTest, ACardGoneMeanwhileIsNotNamed) {
  REQUIRE_WX();
  DrawnGame drawn;
  UnknownGame game(drawn.desktop, {}, "");
  ASSERT_TRUE(game.Locate());
  game.GetScreenState();
  auto* window = new LearningWindow(nullptr, game);
  ASSERT_EQ(window->CardsShown(), 11u);
  // The window closed meanwhile: nothing is read.
  drawn.desktop.DestroyWindow(drawn.window);
  game.GetScreenState();
  EXPECT_TRUE(game.DoubtfulCards().empty());
  Name(*window, 0, 2, 'S');
  EXPECT_EQ(window->MessageText(),
            "That card is no longer read with doubt: the window shows the game again.");
  EXPECT_EQ(window->CardsShown(), 0u);
  EXPECT_EQ(window->SummaryText().rfind("Tallowin sees no three peaks", 0), 0u)
      << window->SummaryText();
  window->Destroy();
  tallowin::testing::Pump(50);
}

}  // namespace
}  // namespace tallowin
