#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "games/game.h"
#include "games/unknown/learned_game.h"
#include "games/unknown/unknown_reading.h"

namespace tallowin {

// A TriPeaks the assistant has no pictures of, played in the window the user
// pointed at or, until they do, the frontmost window that shows three peaks
// of cards. It is read by the cards' outlines and corners alone, and played
// by single clicks on a card's middle and on the stock. A deal's end (the
// tableau cleared, or the stock spent with no move left) is told in the
// status line; the game's own new-deal button is pressed then once the user
// has shown it.
class UnknownGame : public Game {
 public:
  // What is learned of a game is kept below `learnedFolder` (none: not
  // kept), one folder per class of window.
  explicit UnknownGame(Desktop& desktop, UnknownRules rules = {},
                       std::string learnedFolder = LearnedGamesFolder())
      : Game(desktop), rules_(rules), reader_(rules), learnedFolder_(std::move(learnedFolder)) {}
  ~UnknownGame() override;
  UnknownGame(const UnknownGame&) = delete;
  UnknownGame& operator=(const UnknownGame&) = delete;

  std::string_view Name() const override { return "unknown"; }
  Reading GetScreenState() override;
  bool Locate() override;
  bool IsLocated() const override { return located_; }
  bool HasWindow() const override { return window_ != kNoWindow; }
  WindowId GameWindow() const override { return window_; }
  // Only a window the user pointed at shows this game on sight: any other
  // window is looked into by the locate pass, which a known game's reader
  // does first.
  bool WindowShows() override;
  void AddOwnWindow(WindowId window) override { ownWindows_.push_back(window); }
  std::string SetUpWindow(bool autoPlay) override;
  std::string Describe() const override;
  Point MovePoint(const Move& move, const Reading& reading) const override;
  bool Wraps() const override { return rules_.wrap; }
  void KeepPictures(const Reading& reading) override;
  const ScreenPictures& Pictures() const override { return pictures_; }
  ScreenPictures& Pictures() override { return pictures_; }

  // The rules no picture shows, for this game from now on.
  void SetRules(UnknownRules rules) {
    rules_ = rules;
    reader_.SetRules(rules);
  }
  const UnknownRules& Rules() const { return rules_; }

  // The window the user points at as the game's; kNoWindow for none.
  void PointAt(WindowId window);
  WindowId PointedWindow() const { return pointed_; }
  // The user's click on the game's new-deal button, at a point of the
  // screen: remembered as its picture and place in the game's window. False
  // when the point is not in the game's window.
  bool ShowNewDealButton(Point screen);
  // The user's next press in the game's window is their click on the
  // new-deal button: each reading looks for it until it came.
  void AwaitNewDealButton() { awaitingButton_ = true; }
  bool AwaitingNewDealButton() const { return awaitingButton_; }
  // Points at the frontmost window that may show a game, none of the
  // program's own, and waits for the user's click on its new-deal button;
  // the window, or kNoWindow when none shows.
  WindowId Learn();

  // Keeps what was learned of the game in its window now; false when
  // nothing could be written.
  bool SaveLearned();

  // A card of the last reading read with doubt, which is not played until
  // the user names it: its picture as captured and its place in the window.
  struct DoubtfulCard {
    Bitmap picture;
    Rect place;     // window coordinates, inclusive
    int slot = -1;  // its tableau slot; -1: the waste
  };
  const std::vector<DoubtfulCard>& DoubtfulCards() const { return doubtful_; }

  // What came of the user's name for a doubtful card.
  enum class Naming {
    kNamed,
    kNamedNotSaved,  // read for sure now, but the learned game was not written
    kNoSuchCard,     // no doubtful card of that number
    kNotACard,       // rank not 1..13 or suit not S, H, D, C
    kTaken,          // another picture already is that card
    kNoCorner,       // the picture shows no corner to remember
  };
  // Names doubtful card `index` (rank 1..13, suit S, H, D or C): from then on
  // its picture reads for sure as that card, and the learned game is saved.
  // A name another picture already holds for sure is refused: a deck holds
  // each card once.
  Naming NameCard(std::size_t index, int rank, char suit);

  UnknownReader& Reader() { return reader_; }
  const UnknownReader& Reader() const { return reader_; }
  const Bitmap& Capture() const { return capture_; }

  // What the status line says at a deal's end while no new-deal button is
  // known, and of cards read with doubt.
  static constexpr const char* kDealOverText =
      "The deal is over: show Tallowin the game's new-deal button to go on";
  // How the reading's note of cards read with doubt ends.
  static constexpr const char* kNameThemText = "name them in the learning window";
  static constexpr const char* kAwaitButtonText =
      "Learning this game: click its new-deal button once when a deal ends";

 private:
  bool IsOwnWindow(WindowId window) const;
  // Plays `window` from now on: nothing of the game before holds there, and
  // what was learned of its game before is taken up.
  void Switch(WindowId window);
  std::string LearnedPath(WindowId window) const;
  // Whether `window` can be captured and shows three peaks; its capture in
  // `capture`.
  bool ShowsPeaks(WindowId window, Bitmap& capture);
  // The cards of the last reading that were read with doubt.
  void NoteDoubtfulCards();
  // Whether a picture other than `picture` is read for sure as the card.
  bool CardTaken(const Bitmap& picture, int rank, char suit);

  UnknownRules rules_;
  UnknownReader reader_;
  WindowId window_ = kNoWindow;
  WindowId pointed_ = kNoWindow;
  // The window last played, its game kept while another is looked for.
  WindowId lastWindow_ = kNoWindow;
  std::vector<WindowId> ownWindows_;
  Bitmap capture_;
  Bitmap previous_;
  ScreenPictures pictures_;
  bool located_ = false;
  Reading last_;
  // When the windows were last looked into for three peaks.
  std::uint32_t lastSearch_ = 0;
  bool searched_ = false;
  std::string learnedFolder_;
  // What was kept last: the sure cards and whether the button was known.
  std::size_t keptCards_ = 0;
  bool keptButton_ = false;
  // A card was named since the learned game was last kept.
  bool namedSinceKept_ = false;
  std::vector<DoubtfulCard> doubtful_;
  bool wasOver_ = false;
  bool awaitingButton_ = false;
};

}  // namespace tallowin
