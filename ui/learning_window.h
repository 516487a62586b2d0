#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "base/bitmap.h"
#include "games/unknown/unknown_game.h"

class wxButton;
class wxChoice;
class wxScrolledWindow;
class wxStaticText;

namespace tallowin {

// What the unknown game read in its last capture, in a few lines: the
// layout, the tableau, the stock and waste, the cards read for sure and how
// many were doubted; or why there is nothing to show.
std::string LearningSummary(const UnknownGame& game);
// What the learning window says of a name given to a card.
std::string NamingMessage(UnknownGame::Naming result, int rank, char suit);

// "Learning window": what the unknown game read, and every card it read with
// doubt as its picture, scaled up so its corner can be read, with a rank, a
// suit and a Name button. A named card reads for sure from the next reading
// on. The window is modeless: play goes on behind it.
class LearningWindow : public wxDialog {
 public:
  // `game` outlives the window.
  LearningWindow(wxWindow* parent, UnknownGame& game);
  ~LearningWindow() override;
  LearningWindow(const LearningWindow&) = delete;
  LearningWindow& operator=(const LearningWindow&) = delete;

  // Shows the game's last reading again; the cards' choices start afresh.
  void ShowReading();
  // Keeps up with the game while the window shows (a timer runs it): the
  // summary anew, and the cards anew only when the game doubts others, so
  // that a rank or suit being chosen is kept.
  void Follow();

  // The suits offered, in order; the ranks are offered A, 2..10, J, Q, K.
  static constexpr char kSuits[] = {'S', 'H', 'D', 'C'};

  // What the window shows, for its tests.
  const std::string& SummaryText() const { return summaryText_; }
  std::string MessageText() const;
  std::size_t CardsShown() const { return shown_.size(); }
  wxChoice* RankChoice(std::size_t i) const { return shown_[i].rank; }
  wxChoice* SuitChoice(std::size_t i) const { return shown_[i].suit; }
  wxButton* NameButton(std::size_t i) const { return shown_[i].name; }
  // The scale the cards' corners are shown at.
  int PictureScale() const { return scale_; }

 private:
  struct Shown {
    Bitmap picture;
    wxChoice* rank = nullptr;  // child windows, owned by the dialog
    wxChoice* suit = nullptr;
    wxButton* name = nullptr;
  };
  void OnName(std::size_t i);
  void ShowSummary();

  UnknownGame& game_;
  wxStaticText* summary_ = nullptr;
  std::string summaryText_;
  wxStaticText* message_ = nullptr;
  wxScrolledWindow* cards_ = nullptr;
  std::vector<Shown> shown_;
  int scale_ = 1;
  wxTimer follow_;
};

// The part of a card's picture that holds its rank and suit: the top-left
// half of its width and two fifths of its height.
Rect CornerOfCard(const Bitmap& card);
// How many times the corner of a card `width` pixels wide is shown enlarged
// so that it reads easily: about 140 pixels wide, 2 to 8 times.
int LearningPictureScale(int width);

}  // namespace tallowin
