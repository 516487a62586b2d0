#pragma once

#include "base/geometry.h"
#include "engine/card.h"
#include "games/table/game_locator.h"
#include "vision/text_recog.h"

namespace tallowin {

// Reads the cards of the game table from a frame: the rank and suit in the
// corner of every face-up card and of the waste top, by glyph recognition.
class CardReader {
 public:
  explicit CardReader(Frame& frame) : frame_(frame), recog_(frame.images) {}

  // Records every tableau slot, front row first, and the waste top on the
  // board, with the slot centres as the cards' click points.
  void ReadCards(Point origin, CardBoard& board, CardPoints& points);

  // The rank in the inclusive area: 1..13, 0 when nothing is readable.
  int ReadRank(Point origin, const Rect& area);
  // The suit letter S, C, H or D; '.' when unreadable.
  char ReadSuit(Point origin, const Rect& suitArea, const Rect& rankArea, int rank);

 private:
  bool ReadSlot(Point origin, Point centre, int& rank, char& suit);
  void ReadWaste(Point origin, CardBoard& board, CardPoints& points);
  bool IsRed(const Rect& area, int tolerance);

  Frame& frame_;
  TextRecog recog_;
};

}  // namespace tallowin
