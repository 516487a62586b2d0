#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "games/reading.h"
#include "games/screen_state.h"

namespace tallowin {

// Where the board display draws the picture of a game's button: the one
// that starts the next deal higher than the others.
Point ButtonPosition(bool startsNextDeal);

// The shrunk table picture's size: the table area's size, at most 210 x 160.
// `area` is inclusive.
Point ShrunkTableSize(const Rect& area);

// Where a button or dialog picture of `picture` size goes in a display of
// `area` size, wanted at `at`: there when it fits, else moved left or up as
// far as needed, and scaled down (keeping its shape) only when it is larger
// than the display. Right and bottom exclusive.
Rect FitElement(Point at, Point picture, Point area);

// Where the hint marker of the board display goes and when it shows. One
// marker at most, kept in five slots like the display's own record.
class BoardMarker {
 public:
  static constexpr int kSlots = 5;
  static constexpr Point kNone{-1, -1};

  // A new hint: a move's point is mapped from the game table, inclusive
  // `tableArea`, into the shrunk table picture; a screen element gives that
  // element's position. The count of paints restarts; a hint that moved
  // shows at once.
  void SetHint(const GameAction& action, Point movePoint, const Rect& tableArea);
  // A new hint at a point of the display already (kNone: no hint), with the
  // same restart of the count and blink.
  void SetHintAt(Point point);

  // One paint: the points whose marker is drawn now (the marker's centre),
  // then the blink and the count advance. With `alwaysHint` off a marker is
  // drawn by one paint only; with it on it shows every second paint and
  // goes after the sixth paint unless renewed.
  std::vector<Point> Paint(bool alwaysHint);

  const std::array<Point, kSlots>& Points() const { return points_; }
  bool BlinkPhase() const { return blink_; }
  int PaintCount() const { return paints_; }

 private:
  std::array<Point, kSlots> points_{kNone, kNone, kNone, kNone, kNone};
  std::array<Point, kSlots> previous_{};
  bool blink_ = false;
  int paints_ = 0;
};

}  // namespace tallowin
