#pragma once

#include <string>

#include "base/geometry.h"
#include "engine/move.h"
#include "engine/position.h"

namespace tallowin {

// Where the board display draws the cards of a reading: the tableau as the
// game lays it out (the front row of ten along the bottom, each row behind
// half a card higher), the stock, the waste and the wild card beneath it.
// Display coordinates, right and bottom exclusive; every place lies inside
// a display of `size`.
class BoardLayout {
 public:
  explicit BoardLayout(Point size);

  Rect Slot(int slot) const;  // an empty rectangle for no such slot
  Rect Stock() const { return stock_; }
  Rect Waste() const { return waste_; }
  Rect Wild() const { return wild_; }
  // Where the line about the reading goes (cards not read, say).
  Rect Note() const { return note_; }

  // The place a move clicks: its slot's card, the stock, the wild card; an
  // empty rectangle for no move.
  Rect MovePlace(const Move& move) const;
  // Where the marker (23 x 23, drawn at its centre) points at a place: on
  // the lower half of the card, so that the rank in its corner shows, kept
  // whole inside the display.
  Point MarkerCentre(const Rect& place) const;

  Point CardSize() const { return card_; }

 private:
  Point size_;
  Point card_;
  int step_ = 0;
  Point origin_;  // the top-left corner of the front row's first card, less the rows above
  Rect stock_, waste_, wild_, note_;
};

// What a card face shows in the display: its rank ("A", "2".."10", "J",
// "Q", "K", "W" for the wild card) and suit symbol; "?" for what was not
// read.
std::string RankLabel(const CardFace& face);
std::string SuitLabel(const CardFace& face);
bool FaceRead(const CardFace& face);
bool RedSuit(char suit);

}  // namespace tallowin
