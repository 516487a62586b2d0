#pragma once

#include <array>
#include <optional>
#include <string>

#include "base/geometry.h"
#include "engine/card.h"
#include "engine/move.h"
#include "engine/position.h"
#include "games/card_points.h"
#include "games/screen_state.h"

namespace tallowin {

// The kinds of screen the locate pass tells apart.
enum class ScreenKind : int {
  kNone = 0,  // no game located
  kBetweenGames = 1,
  kGameTable = 3,
  kPageWithHouse = 7,
  kPageWithoutHouse = 8,
};

// Fallback click points in game-window coordinates: the draw button, the eye
// marker, the wild card.
struct FallbackPoints {
  Point DrawPoint{0, 0};
  Point EyePoint{0, 0};
  Point WildPoint{0, 0};
  friend bool operator==(const FallbackPoints&, const FallbackPoints&) = default;
};

// A button of a game's own screens (a dialog, the screen between deals),
// pressed before anything else while it shows.
struct GameButton {
  Rect rect;                    // where to press it, in the game window's coordinates
  bool startsNextDeal = false;  // Play Again, New Game: the next deal starts with it
  friend bool operator==(const GameButton&, const GameButton&) = default;
};

// One reading of the game's screen: what the board reader made of a capture
// of the game window. Everything in game-window coordinates.
struct Reading {
  ScreenKind screen = ScreenKind::kNone;
  Point origin;                      // the game origin; (0, 0) when not located
  ScreenElements elements;           // which elements show
  CardBoard board;                   // the cards as recorded up to this reading
  CardPoints cardPoints;             // where each card of `board` was recorded
  Position position;                 // the position the engine plays from; table readings only
  std::optional<GameButton> button;  // the game's own button to press now
  std::array<Rect, kScreenElementCount> elementRects{};
  FallbackPoints points;  // draw button, eye marker, wild card
  Rect tableArea;         // the game table's part of the window (inclusive); table readings only
  // The cards left in the stock, for a game that prints how many; none when
  // it shows no count or the count was not read.
  std::optional<int> stockCount;
  // What the game knows of why its cards could not be read (a card style it
  // has no pictures of, say); empty when it knows nothing more.
  std::string cardsProblem;
  bool newDeal = false;  // this reading saw a new deal start
  bool fresh = false;    // read from a capture now, not repeated from before
  // The table's own buttons show where its marker puts them (the draw
  // button or the eye marker, one of which a table always shows): false for
  // a table seen at another scale, whose cards are not where they seem.
  bool aligned = true;

  bool Located() const { return screen != ScreenKind::kNone; }
  bool OnGameTable() const { return screen == ScreenKind::kGameTable; }
};

// A reading given again (while the user holds the button down): not fresh,
// and no new deal a second time.
inline Reading Repeated(Reading reading) {
  reading.fresh = false;
  reading.newDeal = false;
  return reading;
}

// What the assistant does next on the game's screen: a move of the deal,
// decided by the engine, or a button of the game's own screens (a dialog,
// the screen between deals), which the game answers itself.
struct GameAction {
  Move move;
  std::optional<GameButton> button;

  GameAction() = default;
  explicit GameAction(const Move& engineMove) : move(engineMove) {}
  static GameAction Press(const GameButton& button) {
    GameAction action;
    action.button = button;
    return action;
  }
  bool IsNone() const { return !button && move.IsNone(); }
  bool IsButton() const { return button.has_value(); }
  friend bool operator==(const GameAction&, const GameAction&) = default;
};

// The position of a board as a reader records it: the face-up cards at their
// slots (and the slots they still cover face down), the waste top when it
// was read; the stock and the wild card as the game shows them.
Position BoardPosition(const CardBoard& board, StockState stock, bool wildInHand, bool newDeal);

// The position of a reading of the practice table (and the browser game):
// the stock by the draw button and the eye marker, the wild card by its
// marker.
Position TablePosition(const CardBoard& board, const ScreenElements& elements, bool newDeal);

// The table's button to press: the first of its buttons and dialogs that
// shows, in element order, where it shows.
std::optional<GameButton> TableButton(const ScreenElements& elements,
                                      const std::array<Rect, kScreenElementCount>& rects);

// The click point of the card showing at a tableau slot of a reading;
// kNoPoint for a slot that shows no card.
Point CardPoint(const Reading& reading, int slot);

// The point a move clicks on a reading of the table: the card showing at
// its slot, the draw button (the eye marker once the stock is spent), the
// wild card. kNoPoint for no move and for a slot that shows no card.
Point TableMovePoint(const Move& move, const Reading& reading);

// The point a move clicks in a game that draws by a click on its stock and
// has no wild card (Aisleriot, PySolFC, a game learned): the card showing at
// its slot, or the stock. kNoPoint for anything else.
Point CardOrStockPoint(const Move& move, const Reading& reading);

// Whether clicking an action on a reading leaves the deal nothing to play:
// its last tableau card, or the stock's place once the stock is spent, which
// gives the deal up. A game may go from that click straight to another page,
// where the deal's end is never read.
bool ClickEndsDeal(const GameAction& action, const Reading& reading);

// Whether a reading of the game table shows no card at all (no face in the
// tableau, no waste top): its cards were not read, since a table always
// shows one or the other.
bool NoCardRead(const Reading& reading);

// Whether two readings show the same position: the same screen at the same
// place, the same elements, and the same cards face up where they were.
inline bool SamePosition(const Reading& a, const Reading& b) {
  if (a.screen != b.screen || a.origin != b.origin || !(a.elements == b.elements) ||
      a.board.size() != b.board.size())
    return false;
  for (int i = 0; i < a.board.size(); ++i) {
    const Card& x = a.board[i];
    const Card& y = b.board[i];
    if (x.visible != y.visible || x.pivot != y.pivot) return false;
    if (x.visible && (x.row != y.row || x.col != y.col || a.cardPoints.Of(x) != b.cardPoints.Of(y)))
      return false;
  }
  return true;
}

}  // namespace tallowin
