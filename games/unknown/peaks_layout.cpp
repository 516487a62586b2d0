#include "games/unknown/peaks_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "games/unknown/card_outlines.h"

namespace tallowin {
namespace {

constexpr int kWidestCard = 400;
// Corners within this many pixels of a place are taken to be its card.
constexpr int kPlaceSlack = 3;
// How far apart (summed over the channels) the mean colours of two backs
// of one deck may be: drawn at one size, they are the same pixels.
constexpr double kSameBack = 60;

// The value most often within one of the samples (weighted), with the mean of
// the samples around it; nothing when fewer than `least` agree.
std::optional<double> Mode(const std::vector<int>& values, int least) {
  if (values.empty()) return std::nullopt;
  const int top = *std::max_element(values.begin(), values.end());
  if (top < 0 || top > 4 * kWidestCard) return std::nullopt;
  std::vector<int> count(static_cast<std::size_t>(top) + 2, 0);
  for (const int v : values)
    if (v >= 0) ++count[static_cast<std::size_t>(v)];
  int best = -1;
  int bestVotes = 0;
  for (int v = 0; v <= top; ++v) {
    const int votes = count[static_cast<std::size_t>(v)] +
                      (v > 0 ? count[static_cast<std::size_t>(v - 1)] : 0) +
                      count[static_cast<std::size_t>(v + 1)];
    if (votes > bestVotes) {
      bestVotes = votes;
      best = v;
    }
  }
  if (bestVotes < least) return std::nullopt;
  double sum = 0;
  int n = 0;
  for (const int v : values) {
    if (std::abs(v - best) <= 1) {
      sum += v;
      ++n;
    }
  }
  return sum / n;
}

double ColumnOf(const TableauPlace& place) {
  return place.col + place.row / 2.0;
}

Point Offset(const TableauPlace& place, double dx, double dy) {
  return {static_cast<int>(std::lround(ColumnOf(place) * dx)),
          static_cast<int>(std::lround(-place.row * dy))};
}

int NearestCard(const std::vector<Point>& cards, Point at, int slack) {
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (std::abs(cards[i].x - at.x) <= slack && std::abs(cards[i].y - at.y) <= slack)
      return static_cast<int>(i);
  }
  return -1;
}

// The cards' top-left corners: each with a top-right corner one card width
// along the same edge.
// The step from one card to the next along a row: the commonest distance
// from a top-left corner to the nearest one right of it on the same row.
std::optional<double> ColumnStep(const std::vector<Corner>& corners) {
  std::vector<int> steps;
  for (const Corner& a : corners) {
    int nearest = -1;
    for (const Corner& b : corners) {
      const int d = b.x - a.x;
      if (std::abs(b.y - a.y) <= 1 && d >= kShortestEdge + 10 && d <= kWidestCard &&
          (nearest < 0 || d < nearest))
        nearest = d;
    }
    if (nearest > 0) steps.push_back(nearest);
  }
  // Late in a deal the peak tops, three columns apart, may outnumber the
  // pairs of cards side by side: a half or a third of the commonest step
  // that some cards show is the step.
  const std::optional<double> common = Mode(steps, 2);
  if (!common) return common;
  for (const int part : {3, 2}) {
    int votes = 0;
    double sum = 0;
    for (const int v : steps) {
      if (std::abs(v - *common / part) <= 1.5) {
        ++votes;
        sum += v;
      }
    }
    if (votes >= 2) return sum / votes;
  }
  return common;
}

// A card's width: the commonest distance from a top-left corner to a
// top-right one on the same row, the cards no wider than the column step and
// not much narrower. The farthest such corner is the card's own: a nearer
// one is a line of its picture.
std::optional<double> CardWidth(const CardCorners& corners, double step) {
  std::vector<int> widths;
  for (const Corner& tl : corners.topLeft) {
    int farthest = -1;
    for (const Corner& tr : corners.topRight) {
      const int w = tr.x - tl.x + 1;
      if (std::abs(tr.y - tl.y) <= 1 && w >= step * 0.55 && w <= step + 2 && w > farthest)
        farthest = w;
    }
    if (farthest > 0) widths.push_back(farthest);
  }
  return Mode(widths, 4);
}

std::vector<Point> CardsOfWidth(const CardCorners& corners, int width) {
  std::vector<Point> cards;
  for (const Corner& tl : corners.topLeft) {
    for (const Corner& tr : corners.topRight) {
      if (std::abs(tr.y - tl.y) <= 1 && std::abs(tr.x - tl.x + 1 - width) <= 2) {
        cards.push_back({tl.x, tl.y});
        break;
      }
    }
  }
  return cards;
}

int CardHeight(const CardCorners& corners, const std::vector<Point>& cards, int width) {
  std::vector<int> heights;
  for (const Point& tl : cards) {
    int nearest = -1;
    for (const Corner& bl : corners.bottomLeft) {
      const int h = bl.y - tl.y + 1;
      if (std::abs(bl.x - tl.x) <= 1 && h >= width && h <= 2 * width + width / 4 &&
          (nearest < 0 || h < nearest))
        nearest = h;
    }
    if (nearest > 0) heights.push_back(nearest);
  }
  const std::optional<double> h = Mode(heights, 1);
  return h ? static_cast<int>(std::lround(*h)) : static_cast<int>(std::lround(width * 1.4));
}

struct Fit {
  Point origin;
  double score = -1e9;
  int matched = 0;
  int stray = 0;  // cards inside the tableau at no place of it
};

Fit Score(const std::vector<Point>& cards, Point origin, double dx, double dy, int width,
          int height) {
  Fit fit;
  fit.origin = origin;
  std::vector<bool> used(cards.size(), false);
  for (const TableauPlace& place : kTableauShape) {
    const Point off = Offset(place, dx, dy);
    const int i = NearestCard(cards, {origin.x + off.x, origin.y + off.y}, kPlaceSlack);
    if (i >= 0 && !used[static_cast<std::size_t>(i)]) {
      used[static_cast<std::size_t>(i)] = true;
      ++fit.matched;
    }
  }
  // A card is played only once both cards over it are: an empty place under
  // a card still there says the rows are fitted one off.
  int uncovered = 0;
  for (std::size_t s = 0; s < kTableauShape.size(); ++s) {
    const TableauPlace& place = kTableauShape[s];
    if (place.row == 0) continue;
    const Point off = Offset(place, dx, dy);
    if (NearestCard(cards, {origin.x + off.x, origin.y + off.y}, kPlaceSlack) >= 0) continue;
    for (int c = place.col; c <= place.col + 1; ++c) {
      if (TableauSlot(place.row - 1, c) < 0) continue;
      const Point cover = Offset({place.row - 1, c}, dx, dy);
      if (NearestCard(cards, {origin.x + cover.x, origin.y + cover.y}, kPlaceSlack) >= 0)
        ++uncovered;
    }
  }
  const int left = origin.x - kPlaceSlack;
  const int right = static_cast<int>(origin.x + 9 * dx) + width;
  const int top = static_cast<int>(origin.y - 3 * dy) - kPlaceSlack;
  const int bottom = origin.y + height;
  // A card a few pixels off a place is the same card seen twice (the side of
  // the card beside it taken for its own), not one between places.
  const int near = width / 4;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const Point& c = cards[i];
    if (used[i] || c.x < left || c.x > right || c.y < top || c.y > bottom) continue;
    bool double_ = false;
    for (const TableauPlace& place : kTableauShape) {
      const Point off = Offset(place, dx, dy);
      double_ = double_ || (std::abs(origin.x + off.x - c.x) <= near &&
                            std::abs(origin.y + off.y - c.y) <= kPlaceSlack);
    }
    if (!double_) ++fit.stray;
  }
  fit.score = fit.matched - 0.5 * fit.stray - 0.5 * uncovered;
  return fit;
}

// Least squares of v = a + b * u over the pairs; b kept when u does not vary.
void FitLine(const std::vector<double>& u, const std::vector<double>& v, double& a, double& b) {
  const double n = static_cast<double>(u.size());
  double su = 0, sv = 0, suu = 0, suv = 0;
  for (std::size_t i = 0; i < u.size(); ++i) {
    su += u[i];
    sv += v[i];
    suu += u[i] * u[i];
    suv += u[i] * v[i];
  }
  const double var = suu - su * su / n;
  if (var > 0.5) b = (suv - su * sv / n) / var;
  a = (sv - b * su) / n;
}

// The mean colour of a band across the top of a card, below its corners.
bool TopBandMean(const Bitmap& p, const Rect& card, int depth, double mean[3]) {
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = card.top + kCornerRadius / 2 + 2; y < card.top + depth; y += 2) {
    for (int x = card.left + 4; x <= card.right - 4; x += 2) {
      if (!p.Contains(x, y)) continue;
      const std::uint8_t* px = p.Row(y) + 3 * x;
      for (int k = 0; k < 3; ++k) sum[k] += px[k];
      ++n;
    }
  }
  if (n == 0) return false;
  for (int k = 0; k < 3; ++k) mean[k] = sum[k] / n;
  return true;
}

double Distance(const double a[3], const double b[3]) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// How deep the band is that TopBandMean looks at: the part of a card the
// row in front of it leaves showing.
int BandDepth(const PeaksLayout& layout) {
  return std::max(kCornerRadius + 6, static_cast<int>(layout.rowStep) - 2);
}

// Picks the stock among the cards off the tableau: the one whose top looks
// most like the face-down cards of the tableau and less like its face-up
// front row.
int PickStock(const Bitmap& p, const PeaksLayout& layout) {
  const int depth = BandDepth(layout);
  double back[3] = {0, 0, 0}, face[3] = {0, 0, 0}, m[3];
  int backs = 0, faces = 0;
  for (int s = 0; s < kTableauSlots; ++s) {
    if (!layout.occupied[static_cast<std::size_t>(s)] ||
        !TopBandMean(p, layout.slots[static_cast<std::size_t>(s)], depth, m))
      continue;
    double* into = kTableauShape[static_cast<std::size_t>(s)].row == 0 ? face : back;
    int& n = kTableauShape[static_cast<std::size_t>(s)].row == 0 ? faces : backs;
    for (int k = 0; k < 3; ++k) into[k] += m[k];
    ++n;
  }
  if (backs == 0) return -1;
  for (int k = 0; k < 3; ++k) {
    back[k] /= backs;
    if (faces > 0) face[k] /= faces;
  }
  int best = -1;
  double bestDistance = 1e9;
  for (std::size_t i = 0; i < layout.offTableau.size(); ++i) {
    if (!TopBandMean(p, layout.offTableau[i], depth, m)) continue;
    const double d = Distance(m, back);
    if (faces > 0 && d >= Distance(m, face)) continue;
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

Point PeaksLayout::PlaceAt(int row, int col) const {
  const TableauPlace place{row, col};
  return {static_cast<int>(std::lround(frontLeft + ColumnOf(place) * columnStep)),
          static_cast<int>(std::lround(frontTop - row * rowStep))};
}

PeaksLayout FindPeaksLayout(const Bitmap& picture) {
  PeaksLayout layout;
  const CardCorners corners = FindCardCorners(picture);
  const std::optional<double> columns = ColumnStep(corners.topLeft);
  if (!columns) return layout;
  const std::optional<double> width = CardWidth(corners, *columns);
  if (!width) return layout;
  const int w = static_cast<int>(std::lround(*width));
  const std::vector<Point> cards = CardsOfWidth(corners, w);
  if (cards.size() < 4) return layout;
  const int h = CardHeight(corners, cards, w);

  // The column step: cards side by side in a row; the row step: a card half
  // a column along and up from another.
  std::vector<int> across, up;
  for (const Point& a : cards) {
    for (const Point& b : cards) {
      const int ddx = b.x - a.x;
      if (std::abs(b.y - a.y) <= 1 && ddx >= w * 4 / 5 && ddx <= w * 8 / 5) across.push_back(ddx);
    }
  }
  const std::optional<double> dx = Mode(across, 1);
  if (!dx) return layout;
  for (const Point& a : cards) {
    for (const Point& b : cards) {
      const int ddy = a.y - b.y;
      if (std::abs(std::abs(b.x - a.x) - *dx / 2) <= 2 && ddy >= h / 7 && ddy <= h)
        up.push_back(ddy);
    }
  }
  const std::optional<double> dy = Mode(up, 1);
  if (!dy) return layout;

  // Every card at every place proposes an origin; the one that puts most
  // cards at places, and fewest between them, wins.
  Fit best;
  std::vector<Point> tried;
  for (const Point& c : cards) {
    for (const TableauPlace& place : kTableauShape) {
      const Point off = Offset(place, *dx, *dy);
      const Point origin{c.x - off.x, c.y - off.y};
      if (NearestCard(tried, origin, 1) >= 0) continue;
      tried.push_back(origin);
      const Fit fit = Score(cards, origin, *dx, *dy, w, h);
      if (fit.score > best.score) best = fit;
    }
  }
  if (best.matched < 4) return layout;

  // Refined over the cards it placed.
  std::vector<double> us, xs, rs, ys;
  for (const TableauPlace& place : kTableauShape) {
    const Point off = Offset(place, *dx, *dy);
    const int i = NearestCard(cards, {best.origin.x + off.x, best.origin.y + off.y}, kPlaceSlack);
    if (i < 0) continue;
    us.push_back(ColumnOf(place));
    xs.push_back(cards[static_cast<std::size_t>(i)].x);
    rs.push_back(-place.row);
    ys.push_back(cards[static_cast<std::size_t>(i)].y);
  }
  double x0 = best.origin.x, stepX = *dx, y0 = best.origin.y, stepY = *dy;
  FitLine(us, xs, x0, stepX);
  FitLine(rs, ys, y0, stepY);
  if (stepX < w * 0.7 || stepY < h / 8.0) return layout;

  layout.cardWidth = w;
  layout.cardHeight = h;
  layout.columnStep = stepX;
  layout.rowStep = stepY;
  layout.frontLeft = x0;
  layout.frontTop = y0;
  std::vector<bool> placed(cards.size(), false);
  for (int s = 0; s < kTableauSlots; ++s) {
    const TableauPlace& place = kTableauShape[static_cast<std::size_t>(s)];
    const Point tl = layout.PlaceAt(place.row, place.col);
    layout.slots[static_cast<std::size_t>(s)] = {tl.x, tl.y, tl.x + w - 1, tl.y + h - 1};
    const int i = NearestCard(cards, tl, kPlaceSlack);
    // A card the search missed (its far corner hidden by a soft edge) still
    // shows its corner where the layout puts it.
    layout.occupied[static_cast<std::size_t>(s)] = i >= 0 || TopLeftCornerAt(picture, tl, w);
    if (i >= 0) placed[static_cast<std::size_t>(i)] = true;
  }

  // Cards of the same size elsewhere, each once, none under a place.
  for (std::size_t i = 0; i < cards.size(); ++i) {
    if (placed[i]) continue;
    const Rect r{cards[i].x, cards[i].y, cards[i].x + w - 1, cards[i].y + h - 1};
    if (r.right >= picture.Width() || r.bottom >= picture.Height()) continue;
    bool clash = false;
    for (const Rect& slot : layout.slots) clash = clash || Overlaps(slot, r);
    for (const Rect& other : layout.offTableau)
      clash = clash || (std::abs(other.left - r.left) <= 4 && std::abs(other.top - r.top) <= 4);
    if (!clash) layout.offTableau.push_back(r);
  }
  layout.stock = PickStock(picture, layout);
  if (layout.stock >= 0)
    layout.stockBackKnown =
        TopBandMean(picture, layout.offTableau[static_cast<std::size_t>(layout.stock)],
                    BandDepth(layout), layout.stockBack);
  layout.confidence = std::min(1.0, best.matched / 10.0) *
                      (static_cast<double>(best.matched) / (best.matched + best.stray));
  layout.found = true;
  return layout;
}

namespace {

// Whether a card's right edge runs down from its top-right corner at
// (x, top): a pixel of slack either way.
bool RightEdgeAt(const Bitmap& picture, int x, int top) {
  for (int dx = -1; dx <= 1; ++dx) {
    const int at = x + dx;
    if (!picture.Contains(at + 1, top) || !picture.Contains(at, top)) continue;
    int n = 0;
    for (int y = top + kCornerRadius + 1; y <= top + kCornerRadius + kSideLength; ++y) {
      if (!picture.Contains(at + 1, y)) break;
      n += ColourStep(picture.Row(y) + 3 * at, picture.Row(y) + 3 * (at + 1)) >= kEdgeStep;
    }
    if (n >= kSideLength - 2) return true;
  }
  return false;
}

// The top card of a waste whose bottom card lies at `place`: each card of a
// fan shows its top-left corner less than a card's width right of the one
// below it, and only the top card shows its right edge too. The place
// itself when nothing fans out from it.
Rect FanTop(const Bitmap& picture, const Rect& place) {
  const int w = place.right - place.left + 1;
  int top = place.left;
  int corner = place.left;  // the last card's corner of the fan seen so far
  for (int x = place.left + 1; x + w <= picture.Width() && x - corner < w - 1; ++x) {
    if (!TopLeftCornerAt(picture, {x, place.top}, w)) continue;
    corner = x;
    if (RightEdgeAt(picture, x + w - 1, place.top)) top = x;
  }
  return {top, place.top, top + w - 1, place.bottom};
}

}  // namespace

PeaksCheck CheckPeaksLayout(const Bitmap& picture, const PeaksLayout& layout) {
  PeaksCheck check;
  if (!layout.found) return check;
  const auto shows = [&](const Rect& r) {
    return TopLeftCornerAt(picture, {r.left, r.top}, layout.cardWidth);
  };
  for (std::size_t s = 0; s < layout.slots.size(); ++s) {
    check.occupied[s] = shows(layout.slots[s]);
    check.holds = check.holds || check.occupied[s];
  }
  const auto off = [&](int i) {
    return i >= 0 && i < static_cast<int>(layout.offTableau.size()) &&
           shows(layout.offTableau[static_cast<std::size_t>(i)]);
  };
  check.stockShows = off(layout.stock);
  // A back shows there still, not the mark a spent stock leaves.
  double top[3];
  if (check.stockShows && layout.stockBackKnown)
    check.stockShows =
        TopBandMean(picture, layout.offTableau[static_cast<std::size_t>(layout.stock)],
                    BandDepth(layout), top) &&
        Distance(top, layout.stockBack) <= kSameBack;
  check.wasteShows = off(layout.waste);
  if (check.wasteShows)
    check.wasteTop = FanTop(picture, layout.offTableau[static_cast<std::size_t>(layout.waste)]);
  check.holds = check.holds || check.stockShows || check.wasteShows;
  return check;
}

bool ResolveWaste(const Bitmap& before, const Bitmap& after, PeaksLayout& layout) {
  if (before.Width() != after.Width() || before.Height() != after.Height()) return false;
  int changed = -1;
  for (std::size_t i = 0; i < layout.offTableau.size(); ++i) {
    if (static_cast<int>(i) == layout.stock) continue;
    const Rect& r = layout.offTableau[i];
    int differ = 0, n = 0;
    for (int y = r.top; y <= r.bottom; y += 2) {
      for (int x = r.left; x <= r.right; x += 2) {
        if (!before.Contains(x, y)) continue;
        ++n;
        differ += ColourStep(before.Row(y) + 3 * x, after.Row(y) + 3 * x) >= kEdgeStep ? 1 : 0;
      }
    }
    if (n == 0 || differ * 20 < n) continue;
    if (changed >= 0) return false;
    changed = static_cast<int>(i);
  }
  if (changed < 0) return false;
  layout.waste = changed;
  return true;
}

}  // namespace tallowin
