/*
 * Holds the table's layout as fixed pixel offsets from the game origin and turns them into
 * rectangles and points. The functions keep no state, so the results are only as good as the
 * origin passed in, and the offsets fit only one scale of the page.
 */
#include "games/table/table_geometry.h"

namespace tallowin {

namespace {

constexpr int kColumnPitch = 67;
// Row 0 is the lowest on the screen and row 3 the highest. Each row starts 33 or 34 pixels further
// right, about half a column pitch.
constexpr std::array<Point, 4> kRowStart = {{{-219, 161}, {-186, 108}, {-152, 53}, {-119, -3}}};
constexpr Point kWasteCentre{83, 285};

}  // namespace

ElementRects ElementRectsAt(Point origin) {
  const int ox = origin.x, oy = origin.y;
  ElementRects rects;
  // An entry not assigned below keeps this rectangle of no width or height.
  rects.fill(Rect{0, 10, 0, 10});
  rects[kUnusedArea0] = {ox - 130, oy + 324, ox - 84, oy + 365};
  rects[kContinueButton] = {ox - 553, oy + 290, ox - 235, oy + 511};
  rects[kStartButton] = {ox - 303, oy - 120, ox - 91, oy - 73};
  rects[kPlayAgainThirdArea] = {ox - 301, oy - 131, ox - 90, oy - 85};
  rects[kContinueGameButton] = {ox - 609, oy - 60, ox - 183, oy + 183};
  rects[kPlayAgainSecondArea] = {ox - 302, oy - 128, ox - 90, oy - 81};
  rects[kPlayAgainFirstArea] = {ox - 301, oy - 131, ox - 92, oy - 85};
  rects[kUnusedArea7] = {ox + 90, oy + 117, ox + 310, oy + 209};
  rects[kUnusedArea8] = {ox - 236, oy + 148, ox - 196, oy + 172};
  rects[kUnusedArea9] = {ox - 325, oy + 234, ox - 214, oy + 303};
  rects[kPlayAgainButton] = {ox - 113, oy - 100, ox + 217, oy + 135};
  rects[kDrawButton] = {ox + 3, oy + 286, ox + 54, oy + 352};
  rects[kWildCardAvailable] = {ox + 157, oy + 276, ox + 219, oy + 358};
  rects[kDealMarker] = {ox - 234, oy + 271, ox - 222, oy + 354};
  // Lies wholly inside the draw button's area.
  rects[kEyeMarker] = {ox + 4, oy + 302, ox + 36, oy + 328};
  return rects;
}

FallbackPoints FallbackPointsOf(const ElementRects& rects) {
  FallbackPoints points;
  points.EyePoint = CentreOf(rects[kEyeMarker]);
  points.DrawPoint = CentreOf(rects[kDrawButton]);
  points.WildPoint = CentreOf(rects[kWildCardAvailable]);
  return points;
}

// The row must be 0 to 3, as it indexes kRowStart directly. With origin (400, 200), row 1 and
// column 2 give x = 400 - 186 + 134 = 348 and y = 308.
Point SlotCentre(Point origin, int row, int col) {
  const Point start = kRowStart[static_cast<std::size_t>(row)];
  return Point{origin.x + start.x + kColumnPitch * col, origin.y + start.y};
}

Point WasteCentre(Point origin) {
  return Point{origin.x + kWasteCentre.x, origin.y + kWasteCentre.y};
}

Rect WasteWildArea(Point origin) {
  return Rect{origin.x + 75, origin.y + 280, origin.x + 130, origin.y + 337};
}

Rect TableArea(Point origin) {
  return Rect{origin.x - 234, origin.y - 20, origin.x + 439, origin.y + 364};
}

}  // namespace tallowin
