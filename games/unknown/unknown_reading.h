#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "engine/card.h"
#include "games/live_deal.h"
#include "games/reading.h"
#include "games/unknown/peaks_layout.h"
#include "vision/cards/deck_memory.h"

namespace tallowin {

// What one capture of an unknown TriPeaks shows, in the engine's terms (the
// shape LiveDeal records).
struct UnknownTable {
  struct Seen {
    int rank = 0;  // 0: no face-up card
    char suit = kUnknownSuit;
    Point centre;  // where a click plays it, window coordinates
  };
  bool stockLeft = false;
  Point stockCentre = kNoPoint;
  Seen faceUp[4][10];
  bool faceDown[4][10]{};
  Seen waste;
  int unsure = 0;  // face-up cards read with doubt
};

// Rules a picture cannot show.
struct UnknownRules {
  bool wrap = true;  // a king and an ace are one apart
};

// The game's own button that starts the next deal, as the user showed it
// once: where they clicked (window coordinates) and the picture around it.
struct NewDealButton {
  Point at = kNoPoint;
  Bitmap picture;
  bool Known() const { return at != kNoPoint && !picture.Empty(); }
};

// Half the side of the picture kept around the new-deal button's click.
inline constexpr int kButtonPictureRadius = 12;
// The button's picture as cut around `at` from a capture; empty when `at`
// lies too near the capture's edge.
Bitmap ButtonPictureAt(const Bitmap& capture, Point at);
// Whether `button` shows where it was shown: its picture nearly the same.
bool ButtonShows(const Bitmap& capture, const NewDealButton& button);

// Turns captures of a TriPeaks the assistant has no pictures of into
// readings the engine plays from. The layout is found from the cards'
// outlines and kept while it holds; the face-up cards are the uncovered
// ones, read from their corners with the game's deck memory; the waste is
// the card off the tableau that is not the stock (or, among several, the
// one that changed after a draw). A capture with a card read with doubt
// reads as a table with no card, with the reason in `cardsProblem`, so that
// no move is clicked on a misreading.
class UnknownReader {
 public:
  explicit UnknownReader(UnknownRules rules = {}) : rules_(rules) {}
  void SetRules(UnknownRules rules) { rules_ = rules; }

  // A reading of a capture of the game's window; not located when the
  // capture shows no three peaks.
  Reading Read(const Bitmap& window);

  const PeaksLayout& Layout() const { return layout_; }
  const UnknownTable& Table() const { return table_; }
  const LiveDeal& Live() const { return live_; }
  DeckMemory& Memory() { return memory_; }
  const DeckMemory& Memory() const { return memory_; }
  // A layout remembered from another session, taken as found.
  void SetLayout(const PeaksLayout& layout) { layout_ = layout; }
  NewDealButton& Button() { return button_; }
  const NewDealButton& Button() const { return button_; }
  // A picture of each card read for sure so far, with its rank and suit.
  struct SureCard {
    int rank = 0;
    char suit = '.';
    Bitmap picture;
  };
  std::vector<SureCard> SureCards() const;
  // Takes a card named by the user (or remembered from another session) as
  // read for sure; false when the picture shows no corner.
  bool TakeCard(const Bitmap& picture, int rank, char suit);

  // The last reading found the deal over: tableau cleared, or the stock
  // spent with no move left.
  bool DealOver() const { return dealOver_; }

 private:
  // Finds the layout again unless the one known still holds; false when
  // the capture shows none.
  bool PlaceLayout(const Bitmap& window, PeaksCheck& check);
  // The waste among the cards off the tableau, when it can be told.
  void FindWaste(const Bitmap& window);
  // A place emptied in a deal stays empty until the next deal fills all 28:
  // cards never go back to the tableau, and what shows at an emptied place
  // (the parts of the cards behind it, a game's mark for an empty place) is
  // no card.
  void KeepCleared(PeaksCheck& check);
  void ReadCards(const Bitmap& window, const PeaksCheck& check);
  bool NoMoveLeft() const;

  UnknownRules rules_;
  PeaksLayout layout_;
  DeckMemory memory_;
  UnknownTable table_;
  LiveDeal live_;
  NewDealButton button_;
  Bitmap previous_;
  bool dealOver_ = false;
  std::array<bool, kTableauSlots> cleared_{};
  // By rank * 4 + suit index: the first sure picture of each card.
  std::map<int, SureCard> sure_;
};

}  // namespace tallowin
