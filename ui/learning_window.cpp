/*
 * Shows what the unknown game read and lets the user name the cards it doubts. LearningSummary
 * turns the game's state into text, and ShowReading builds a row of controls for a doubted card,
 * remembering the row's picture in shown_. While the window is visible a timer runs Follow, which
 * rebuilds the rows only when the doubted pictures differ from shown_. A press of Name goes to
 * OnName, which finds the card again by picture, passes the name to the game and shows
 * NamingMessage's answer.
 */
#include "ui/learning_window.h"

#include <algorithm>
#include <array>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "engine/tableau.h"
#include "games/hint_text.h"
#include "ui/wx_picture.h"

namespace tallowin {

namespace {

// Indexed by rank - 1; the Rank choice lists them in this order too, so a selection of 0 is the
// ace, rank 1.
constexpr std::array<const char*, 13> kRankNames = {"A", "2", "3",  "4", "5", "6", "7",
                                                    "8", "9", "10", "J", "Q", "K"};
// The suits' names in the order of LearningWindow::kSuits.
constexpr std::array<const char*, 4> kSuitNames = {"spades", "hearts", "diamonds", "clubs"};
// How often an open window looks at the game's last reading.
constexpr int kFollowMs = 1000;

// "7H", "10S": a card in the list of those read for sure.
std::string ShortName(int rank, char suit) {
  // Rank 10 and 'S' give "10S"; a rank outside 1 to 13 would index past the table, hence "?".
  if (rank < 1 || rank > 13) return "?";
  return std::string(kRankNames[static_cast<std::size_t>(rank - 1)]) + suit;
}

wxString Text(const std::string& text) {
  return wxString::FromUTF8(text);
}

}  // namespace

std::string LearningSummary(const UnknownGame& game) {
  if (!game.HasWindow())
    return "No game window: Tallowin has found no TriPeaks to learn. Show the game, then "
           "choose Rooms > Learn this game.";
  if (game.Capture().Empty()) return "The game's window has not been captured yet.";
  const std::string where = game.Describe();
  if (where.empty()) return "Tallowin sees no three peaks of cards in the game's window now.";

  const UnknownTable& table = game.Reader().Table();
  const std::size_t doubtful = game.DoubtfulCards().size();
  int faceDown = 0;
  std::string sure;
  int sureCount = 0;
  for (const TableauPlace& p : kTableauShape) {
    faceDown += table.faceDown[p.row][p.col];
    const UnknownTable::Seen& seen = table.faceUp[p.row][p.col];
    // Rank 0 marks a place with no sure reading; doubted cards are counted from DoubtfulCards
    // below.
    if (seen.rank == 0) continue;
    sure += (sureCount++ == 0 ? "" : " ") + ShortName(seen.rank, seen.suit);
  }
  int doubtedOnTableau = 0;
  bool wasteDoubted = false;
  for (const UnknownGame::DoubtfulCard& card : game.DoubtfulCards()) {
    // A negative slot stands for the waste card, which is not one of the 28.
    if (card.slot < 0)
      wasteDoubted = true;
    else
      ++doubtedOnTableau;
  }
  // With 9 sure, 1 doubted and 18 face down the text says 28 of 28 cards, 10 face up.
  const int faceUp = sureCount + doubtedOnTableau;

  std::string text = "Read: " + where + ".\n";
  text += "Tableau: " + std::to_string(faceUp + faceDown) + " of 28 cards, " +
          std::to_string(faceUp) + " face up, " + std::to_string(faceDown) + " face down.\n";
  text += "Stock: ";
  text += table.stockCentre == kNoPoint ? "not found" : table.stockLeft ? "cards left" : "spent";
  text += ". Waste: ";
  if (table.waste.rank != 0)
    text += ShortName(table.waste.rank, table.waste.suit);
  else
    text += wasteDoubted ? "read with doubt" : "not found yet";
  text += ".\nRead for sure: " + (sure.empty() ? std::string("none") : sure) + ".\n";
  // This count takes in a doubted waste card, so it can be one more than the doubted cards counted
  // as face up.
  text += doubtful == 0 ? "No card was read with doubt."
                        : std::to_string(doubtful) + (doubtful == 1 ? " card was" : " cards were") +
                              " read with doubt: name each below. Play goes on once all are named.";
  return text;
}

std::string NamingMessage(UnknownGame::Naming result, int rank, char suit) {
  using Naming = UnknownGame::Naming;
  switch (result) {
    case Naming::kNamed:
      return "Named " + CardFaceText({rank, suit}) + ": it is read for sure from now on.";
    case Naming::kNamedNotSaved:
      return "Named " + CardFaceText({rank, suit}) +
             " for this session: the learned game could not be saved.";
    case Naming::kNoSuchCard:
      return "That card is no longer read with doubt: the window shows the game again.";
    case Naming::kNotACard:
      return "Choose the card's rank and suit first.";
    case Naming::kTaken:
      return "Not named: another card is already " + CardFaceText({rank, suit}) +
             ", and a deck holds each card once.";
    case Naming::kNoCorner:
      return "Not named: this picture shows no corner with a rank and suit to remember.";
  }
  return {};
}

Rect CornerOfCard(const Bitmap& card) {
  // The - 1 makes right and bottom inclusive, and max keeps at least one pixel. A 60 x 90 card
  // gives {0, 0, 29, 35}, a corner 30 x 36.
  return {0, 0, std::max(1, card.Width() / 2) - 1, std::max(1, card.Height() * 2 / 5) - 1};
}

int LearningPictureScale(int width) {
  const int corner = std::max(1, width / 2);
  // A 60-pixel card has a 30-pixel corner and 140 / 30 gives 4; a 200-pixel card would give 1 and
  // is raised to 2.
  return std::clamp(140 / corner, 2, 8);
}

LearningWindow::LearningWindow(wxWindow* parent, UnknownGame& game)
    : wxDialog(parent, wxID_ANY, "Learning window", wxDefaultPosition, wxSize(560, 640),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      game_(game) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  summary_ = new wxStaticText(this, wxID_ANY, "");
  column->Add(summary_, 0, wxALL | wxEXPAND, 10);
  message_ = new wxStaticText(this, wxID_ANY, "");
  column->Add(message_, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
  cards_ = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
  cards_->SetScrollRate(0, 20);
  column->Add(cards_, 1, wxALL | wxEXPAND, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* again = new wxButton(this, wxID_REFRESH, "Read again");
  again->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    message_->SetLabel("");
    ShowReading();
  });
  buttons->Add(again, 0, wxRIGHT, 10);
  auto* close = new wxButton(this, wxID_CLOSE, "Close");
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); });
  buttons->Add(close);
  column->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 10);
  SetSizer(column);
  // Closing only hides it: the main window keeps it for the next opening.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (event.CanVeto()) {
      event.Veto();
      Hide();
    } else {
      // A close that cannot be vetoed has to go through, so it is passed on to the toolkit.
      event.Skip();
    }
  });
  follow_.SetOwner(this);
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Follow(); });
  // Hiding by either way of closing stops the timer here, so a hidden window no longer polls the
  // game.
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    if (event.IsShown())
      follow_.Start(kFollowMs);
    else
      follow_.Stop();
    event.Skip();
  });
  // Last, as it fills summary_ and cards_, which must exist by then.
  ShowReading();
}

LearningWindow::~LearningWindow() {
  follow_.Stop();
}

void LearningWindow::Follow() {
  const std::vector<UnknownGame::DoubtfulCard>& doubtful = game_.DoubtfulCards();
  // Pictures are compared in order and in number, so a card gone, added or moved in the list also
  // rebuilds the rows.
  const bool same = std::equal(shown_.begin(), shown_.end(), doubtful.begin(), doubtful.end(),
                               [](const Shown& shown, const UnknownGame::DoubtfulCard& card) {
                                 return shown.picture == card.picture;
                               });
  if (!same) {
    ShowReading();
    return;
  }
  ShowSummary();
}

void LearningWindow::ShowSummary() {
  std::string summary = LearningSummary(game_);
  // Compared with the stored text, not the label, because Wrap puts line breaks into the label.
  // The early return spares a new layout at each timer tick.
  if (summary == summaryText_) return;
  summaryText_ = std::move(summary);
  summary_->SetLabel(Text(summaryText_));
  summary_->Wrap(GetClientSize().x - 20);
  Layout();
}

std::string LearningWindow::MessageText() const {
  // The label as wrapped, so it can hold line breaks that NamingMessage did not write.
  return message_->GetLabel().utf8_string();
}

void LearningWindow::ShowReading() {
  ShowSummary();
  // The rows' controls are destroyed here, so the pointers in shown_ dangle until it is cleared.
  cards_->DestroyChildren();
  shown_.clear();
  const std::vector<UnknownGame::DoubtfulCard>& doubtful = game_.DoubtfulCards();
  auto* grid = new wxFlexGridSizer(5, 8, 10);
  scale_ = doubtful.empty() ? 1 : LearningPictureScale(doubtful.front().picture.Width());
  wxArrayString ranks, suits;
  for (const char* rank : kRankNames) ranks.Add(rank);
  for (const char* suit : kSuitNames) suits.Add(suit);
  if (!doubtful.empty()) {
    for (const char* heading : {"Card", "Its corner", "Rank", "Suit", ""})
      grid->Add(new wxStaticText(cards_, wxID_ANY, heading));
  }
  for (std::size_t i = 0; i < doubtful.size(); ++i) {
    const Bitmap& picture = doubtful[i].picture;
    const wxImage card = ToWxImage(picture);
    if (!card.IsOk()) continue;
    const Rect c = CornerOfCard(picture);
    // Nearest neighbour keeps the corner's pixels sharp.
    const wxImage corner =
        card.GetSubImage(wxRect(c.left, c.top, c.Width(), c.Height()))
            .Scale(c.Width() * scale_, c.Height() * scale_, wxIMAGE_QUALITY_NEAREST);
    grid->Add(new wxStaticBitmap(cards_, wxID_ANY, wxBitmap(card)));
    grid->Add(new wxStaticBitmap(cards_, wxID_ANY, wxBitmap(corner)));
    Shown shown;
    shown.picture = picture;
    shown.rank = new wxChoice(cards_, wxID_ANY, wxDefaultPosition, wxDefaultSize, ranks);
    shown.suit = new wxChoice(cards_, wxID_ANY, wxDefaultPosition, wxDefaultSize, suits);
    shown.name = new wxButton(cards_, wxID_ANY, "Name");
    // The position in shown_, not i: a picture that gives no valid image is skipped above, and the
    // two then differ.
    const std::size_t at = shown_.size();
    shown.name->Bind(wxEVT_BUTTON, [this, at](wxCommandEvent&) { OnName(at); });
    grid->Add(shown.rank, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(shown.suit, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(shown.name, 0, wxALIGN_CENTER_VERTICAL);
    shown_.push_back(std::move(shown));
  }
  // SetSizer deletes the sizer of the previous reading; FitInside then sets the scrolling range to
  // the new rows.
  cards_->SetSizer(grid);
  cards_->FitInside();
  Layout();
}

void LearningWindow::OnName(std::size_t i) {
  if (i >= shown_.size()) return;
  const int rankAt = shown_[i].rank->GetSelection();
  const int suitAt = shown_[i].suit->GetSelection();
  // No selection becomes rank 0 or suit '.', both caught below before the game is asked.
  const int rank = rankAt == wxNOT_FOUND ? 0 : rankAt + 1;
  const char suit = suitAt == wxNOT_FOUND ? '.' : kSuits[suitAt];
  // The game reads on while the window shows: the card is found again by
  // its picture.
  const std::vector<UnknownGame::DoubtfulCard>& doubtful = game_.DoubtfulCards();
  const auto same = [&](const UnknownGame::DoubtfulCard& card) {
    return card.picture == shown_[i].picture;
  };
  const auto found = std::find_if(doubtful.begin(), doubtful.end(), same);
  UnknownGame::Naming result = UnknownGame::Naming::kNoSuchCard;
  // A missing choice is reported before a vanished card; NameCard takes the index in the game's
  // current list, which can differ from i.
  if (rank == 0 || suit == '.')
    result = UnknownGame::Naming::kNotACard;
  else if (found != doubtful.end())
    result = game_.NameCard(static_cast<std::size_t>(found - doubtful.begin()), rank, suit);
  message_->SetLabel(Text(NamingMessage(result, rank, suit)));
  message_->Wrap(GetClientSize().x - 20);
  using Naming = UnknownGame::Naming;
  // The other results keep the rows as they are, so the user can correct the choice and press Name
  // again.
  if (result == Naming::kNamed || result == Naming::kNamedNotSaved ||
      result == Naming::kNoSuchCard) {
    // After the event: the button pressed is among the windows replaced.
    CallAfter([this] { ShowReading(); });
  }
}

}  // namespace tallowin
