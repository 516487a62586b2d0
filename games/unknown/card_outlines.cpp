#include "games/unknown/card_outlines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tallowin {
namespace {

// Edge maps of a picture: h(x, y) is the step between (x, y - 1) and (x, y),
// v(x, y) the step between (x - 1, y) and (x, y); row 0 of h and column 0 of v
// are never edges.
class EdgeMaps {
 public:
  explicit EdgeMaps(const Bitmap& p) : w_(p.Width()), h_(p.Height()) {
    const std::size_t n = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
    horizontal_.assign(n, 0);
    vertical_.assign(n, 0);
    for (int y = 0; y < h_; ++y) {
      const std::uint8_t* row = p.Row(y);
      const std::uint8_t* above = y > 0 ? p.Row(y - 1) : nullptr;
      std::uint8_t* hOut = horizontal_.data() + static_cast<std::size_t>(y) * w_;
      std::uint8_t* vOut = vertical_.data() + static_cast<std::size_t>(y) * w_;
      for (int x = 0; x < w_; ++x) {
        const std::uint8_t* px = row + 3 * x;
        if (above != nullptr) hOut[x] = ColourStep(px, above + 3 * x) >= kEdgeStep;
        if (x > 0) vOut[x] = ColourStep(px, px - 3) >= kEdgeStep;
      }
    }
  }
  int Width() const { return w_; }
  int Height() const { return h_; }
  bool H(int x, int y) const { return In(x, y) && horizontal_[Index(x, y)] != 0; }
  bool V(int x, int y) const { return In(x, y) && vertical_[Index(x, y)] != 0; }
  const std::uint8_t* HRow(int y) const { return horizontal_.data() + Index(0, y); }

 private:
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x);
  }
  int w_;
  int h_;
  std::vector<std::uint8_t> horizontal_;
  std::vector<std::uint8_t> vertical_;
};

// The longest edge of a background that may run into a card's outline.
constexpr int kMergedEdge = 6;

// Lengths of the edge runs through every pixel: rightward and leftward along
// horizontal edges (a one-pixel break allowed, where the outline of a card
// behind meets this card's in one colour), downward and upward along vertical
// ones.
class RunLengths {
 public:
  explicit RunLengths(const EdgeMaps& e) : w_(e.Width()), h_(e.Height()) {
    const std::size_t n = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
    right_.assign(n, 0);
    left_.assign(n, 0);
    down_.assign(n, 0);
    up_.assign(n, 0);
    for (int y = 0; y < h_; ++y) {
      for (int x = w_ - 1; x >= 0; --x)
        right_[I(x, y)] =
            Step(e.H(x, y), e.H(x + 1, y), e.H(x + 2, y), x + 1 < w_ ? right_[I(x + 1, y)] : 0,
                 x + 2 < w_ ? right_[I(x + 2, y)] : 0);
      for (int x = 0; x < w_; ++x)
        left_[I(x, y)] = Step(e.H(x, y), e.H(x - 1, y), e.H(x - 2, y),
                              x >= 1 ? left_[I(x - 1, y)] : 0, x >= 2 ? left_[I(x - 2, y)] : 0);
    }
    // Sides are taken without breaks: a back's pattern of short lines would
    // make long ones.
    for (int y = h_ - 1; y >= 0; --y)
      for (int x = 0; x < w_; ++x)
        down_[I(x, y)] =
            Step(e.V(x, y), e.V(x, y + 1), false, y + 1 < h_ ? down_[I(x, y + 1)] : 0, 0);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        up_[I(x, y)] = Step(e.V(x, y), e.V(x, y - 1), false, y >= 1 ? up_[I(x, y - 1)] : 0, 0);
  }

  int Right(int x, int y) const { return In(x, y) ? right_[I(x, y)] : 0; }
  int Left(int x, int y) const { return In(x, y) ? left_[I(x, y)] : 0; }
  int Down(int x, int y) const { return In(x, y) ? down_[I(x, y)] : 0; }
  int Up(int x, int y) const { return In(x, y) ? up_[I(x, y)] : 0; }

 private:
  static std::uint16_t Step(bool here, bool next, bool after, int nextRun, int afterRun) {
    if (!here) return 0;
    int run = 1;
    if (next)
      run += nextRun;
    else if (after)
      run += 1 + afterRun;
    return static_cast<std::uint16_t>(std::min(run, 0xFFFF));
  }
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  std::size_t I(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x);
  }
  int w_;
  int h_;
  std::vector<std::uint16_t> right_, left_, down_, up_;
};

// The corner where an edge meets a side whose straight part begins at
// (x, begin), a rounded corner of up to kCornerRadius pixels between them:
// x and the edge's boundary row (between the rows above and below it). The
// edge runs from the side in `along` (+1 right, -1 left); the side goes on
// from the corner in `away` (+1 down: the edge is above, -1 up: below).
// (-1, -1) when no edge meets it.
Corner EdgeRow(const Bitmap& p, const RunLengths& runs, int x, int begin, int along, int away) {
  // The outermost edge: a card's border drawn inside its outline is an edge
  // too.
  for (int k = kCornerRadius + 1; k >= 0; --k) {
    const int y = begin - away * k + (away < 0 ? 1 : 0);
    // A corner rounded over k rows is rounded over about as many columns.
    for (int c = std::max(0, k - 2); c <= k + 1; ++c) {
      const int cx = x + along * c;
      const int run = along > 0 ? runs.Right(cx, y) : runs.Left(cx, y);
      // The edge ends at the side: one that goes on past it crosses the
      // side, as a back's pattern does below the top of its card.
      const int beyond = along > 0 ? runs.Left(x - 1, y) : runs.Right(x + 1, y);
      if (run < kShortestEdge || beyond >= kMergedEdge) continue;
      // Both lines bound the same card: just inside the side and just inside
      // the edge is one colour. The side of the card beside, meeting this
      // card's edge, has the gap between the cards inside it.
      const int sx = x + 2 * along, sy = begin + 2 * away;
      const int ex = x + along * (k + 2), ey = away > 0 ? y + 2 : y - 3;
      if (!p.Contains(sx, sy) || !p.Contains(ex, ey) ||
          ColourStep(p.Row(sy) + 3 * sx, p.Row(ey) + 3 * ex) >= kEdgeStep)
        continue;
      return {x, y};
    }
  }
  return {-1, -1};
}

// Keeps the outermost of corners that are one: the second pixel row of a
// soft edge (a pixel or two off), or an outline drawn a few pixels inside
// the card (further in along both lines, or along the side). The corner of
// the card beside, a few pixels along the same edge row, stays. (inX, inY)
// points into the card.
std::vector<Corner> Outermost(std::vector<Corner> corners, int inX, int inY) {
  std::sort(corners.begin(), corners.end(), [&](const Corner& a, const Corner& b) {
    return a.y != b.y ? (a.y - b.y) * inY < 0 : (a.x - b.x) * inX < 0;
  });
  std::vector<Corner> kept;
  for (const Corner& c : corners) {
    bool same = false;
    for (const Corner& k : kept) {
      const int dx = (c.x - k.x) * inX, dy = (c.y - k.y) * inY;
      if ((std::abs(dx) <= 2 && dy >= -2 && dy <= 6) ||
          (dx >= 1 && dx <= 6 && dy >= 1 && dy <= 6)) {
        same = true;
        break;
      }
    }
    if (!same) kept.push_back(c);
  }
  return kept;
}

}  // namespace

CardCorners FindCardCorners(const Bitmap& picture) {
  CardCorners found;
  if (picture.Empty()) return found;
  const EdgeMaps e(picture);
  const RunLengths runs(e);
  // Corners are looked for where a straight side begins or ends, not along
  // every edge: the lines of a back's pattern that start on its inner frame
  // start on a side that runs on, and give none. A side may begin on a short
  // edge of the background behind it.
  for (int y = 0; y < e.Height(); ++y) {
    for (int x = 1; x < e.Width(); ++x) {
      if (!e.V(x, y)) continue;
      if (runs.Up(x, y - 1) < kMergedEdge && runs.Down(x, y) >= kSideLength) {
        const Corner top = EdgeRow(picture, runs, x, y, +1, +1);
        if (top.y >= 0) found.topLeft.push_back(top);
        const Corner topRight = EdgeRow(picture, runs, x - 1, y, -1, +1);
        if (topRight.y >= 0) found.topRight.push_back(topRight);
      }
      if (runs.Down(x, y + 1) < kMergedEdge && runs.Up(x, y) >= kSideLength) {
        Corner bottom = EdgeRow(picture, runs, x, y, +1, -1);
        bottom.y -= 1;
        if (bottom.y >= 0) found.bottomLeft.push_back(bottom);
      }
    }
  }
  found.topLeft = Outermost(found.topLeft, +1, +1);
  found.topRight = Outermost(found.topRight, -1, +1);
  found.bottomLeft = Outermost(found.bottomLeft, +1, -1);
  return found;
}

bool TopLeftCornerAt(const Bitmap& picture, Point corner, int edge) {
  const auto step = [&](int x1, int y1, int x2, int y2) {
    if (!picture.Contains(x1, y1) || !picture.Contains(x2, y2)) return false;
    return ColourStep(picture.Row(y1) + 3 * x1, picture.Row(y2) + 3 * x2) >= kEdgeStep;
  };
  const int from = corner.x + kCornerRadius + 1;
  const int to = corner.x + edge - kCornerRadius - 1;
  if (to - from < 8) return false;
  bool top = false;
  for (int dy = -1; dy <= 1 && !top; ++dy) {
    const int y = corner.y + dy;
    int n = 0;
    for (int x = from; x <= to; ++x) n += step(x, y - 1, x, y) ? 1 : 0;
    top = n * 4 >= (to - from + 1) * 3;
  }
  if (!top) return false;
  for (int dx = -1; dx <= 1; ++dx) {
    const int x = corner.x + dx;
    int n = 0;
    for (int y = corner.y + kCornerRadius + 1; y <= corner.y + kCornerRadius + kSideLength; ++y)
      n += step(x - 1, y, x, y) ? 1 : 0;
    if (n >= kSideLength - 2) return true;
  }
  return false;
}

}  // namespace tallowin
