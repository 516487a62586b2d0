/*
 * Places the hint marker on the board display and decides at which paints it shows. SetHint turns
 * an action into a display point and hands it to SetHintAt, which restarts the paint count. Paint
 * then returns the points to draw, clears those that are done and advances the blink.
 */
#include "ui/board_marker.h"

#include <algorithm>

namespace tallowin {

Point ButtonPosition(bool startsNextDeal) {
  return startsNextDeal ? Point{60, 60} : Point{60, 80};
}

Point ShrunkTableSize(const Rect& area) {
  return Point{std::min(area.right - area.left + 1, 210),
               std::min(area.bottom - area.top + 1, 160)};
}

Rect FitElement(Point at, Point picture, Point area) {
  if (picture.x <= 0 || picture.y <= 0 || area.x <= 0 || area.y <= 0)
    return {at.x, at.y, at.x, at.y};
  // A 300 x 100 picture in a 200 x 200 display gets scale 2/3 and becomes 200 x 67; the 1.0 keeps
  // small pictures from growing.
  const double scale = std::min(
      {1.0, static_cast<double>(area.x) / picture.x, static_cast<double>(area.y) / picture.y});
  const int width = std::max(1, static_cast<int>(picture.x * scale + 0.5));
  const int height = std::max(1, static_cast<int>(picture.y * scale + 0.5));
  const int x = std::max(0, std::min(at.x, area.x - width));
  const int y = std::max(0, std::min(at.y, area.y - height));
  return {x, y, x + width, y + height};
}

void BoardMarker::SetHint(const GameAction& action, Point movePoint, const Rect& tableArea) {
  Point point = kNone;
  if (!action.IsNone()) {
    if (!action.IsButton()) {
      const double tw = tableArea.right - tableArea.left + 1;
      const double th = tableArea.bottom - tableArea.top + 1;
      const Point shrunk = ShrunkTableSize(tableArea);
      if (tw > 0 && th > 0) {
        // An offset of 100 in a table 420 wide, shrunk to 210, gives x = 51.
        point = Point{static_cast<int>(shrunk.x / tw * (movePoint.x - tableArea.left) + 1),
                      static_cast<int>(shrunk.y / th * (movePoint.y - tableArea.top) + 2)};
      }
    } else {
      point = ButtonPosition(action.button->startsNextDeal);
    }
  }
  SetHintAt(point);
}

void BoardMarker::SetHintAt(Point point) {
  paints_ = 0;
  points_.fill(kNone);
  points_[0] = point;
  for (int i = 0; i < kSlots; ++i) {
    if (points_[i] != previous_[i]) blink_ = false;
  }
  // Paint clears points_ but not previous_, so the same hint set again keeps its blink phase.
  previous_ = points_;
}

std::vector<Point> BoardMarker::Paint(bool alwaysHint) {
  std::vector<Point> drawn;
  for (Point& p : points_) {
    if (p.x < 0 || p.y < 0) continue;
    if (!blink_ || !alwaysHint) drawn.push_back(p);
    // With alwaysHint and blink_ false at the start, paints 1, 3, 5 and 7 draw the marker; paints_
    // is 6 at the seventh, which then removes it.
    if (paints_ > 5 || !alwaysHint) p = kNone;
  }
  ++paints_;
  blink_ = !blink_;
  return drawn;
}

}  // namespace tallowin
