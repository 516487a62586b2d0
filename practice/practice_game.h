#pragma once

#include <array>

#include "base/geometry.h"
#include "engine/card.h"
#include "engine/deal.h"
#include "games/board_recording.h"
#include "games/reading.h"

namespace tallowin {

// One deal of the practice table's rules, seen the way the board reader sees
// the page: 28 tableau cards, the waste started from the stock, the stock
// drawn one by one, a number of wild cards; a king and an ace one apart
// unless `wrap` is off. Positions are game-window coordinates for a fixed
// game origin.
class PracticeGame {
 public:
  static constexpr Point kOrigin{300, 150};

  PracticeGame(const Deal& deal, int wilds, bool wrap = true);

  // Reads the table into `board` with the board reader's recording rules
  // (deal latch, rows front to back, waste) and returns the reading, the
  // board as it now stands among it.
  Reading ReadTable(CardBoard& board, DealLatch& latch) const;

  enum class Outcome { kPlayed, kDrew, kPlayedWild, kLost, kMisclick };
  // A click at a game-window point.
  Outcome Click(Point point);

  bool Won() const { return cardsLeft_ == 0; }
  int CardsLeft() const { return cardsLeft_; }

  // Element rectangles and the fallback points the locate pass would set.
  static Rect DrawRect();
  static Rect EyeRect();
  static Rect WildRect();

 private:
  struct Slot {
    int card = -1;  // index in board order, -1 when played
    int row = 0;
    int col = 0;
    Point centre;
  };
  bool FaceUp(const Slot& slot) const;
  const Slot* SlotAt(int row, int col) const;
  int Rank(int card) const { return card == kWild ? kWildRank : CardRank(card); }

  static constexpr int kWild = 52;
  std::array<Slot, 28> slots_{};  // row 0 first: a read goes front to back
  std::array<int, 23> stock_{};
  int stockLeft_ = 23;
  int waste_ = -1;  // card index or kWild
  int wildsLeft_ = 0;
  int cardsLeft_ = 28;
  bool wrap_ = true;
  bool dealt_ = true;  // no click has changed the deal yet: the deal marker shows
};

}  // namespace tallowin
