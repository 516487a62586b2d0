#include "vision/cards/corner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tallowin {

namespace {

// A pixel is paper when no channel is further than this from the paper's.
constexpr int kPaperTolerance = 48;
// A pixel is ink when some channel is at least this far from the paper's.
constexpr int kInkLevel = 80;
// The index window, in parts of the card's width and height.
constexpr double kWindowWidth = 0.28;
constexpr double kWindowHeight = 0.40;
constexpr int kMinCardWidth = 24;
// A part taller or wider than these parts of the card is no one glyph: a
// glyph joined to the pip below it or to the card's pictures.
constexpr double kLargestGlyph = 0.16;
constexpr double kWidestGlyph = 0.2;

struct Ink {
  int width = 0, height = 0;
  std::vector<std::uint8_t> value;  // how far each pixel is from the paper
  int At(int x, int y) const { return value[static_cast<std::size_t>(y) * width + x]; }
};

struct Component {
  int left = 0, top = 0, right = 0, bottom = 0;  // half-open
  int area = 0;
  long red = 0, green = 0, blue = 0;
  // Ink in the window's very corner: the card's rounded corner and outline.
  bool touchesCorner = false;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

int Distance(Colour a, Colour b) {
  return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                   std::abs(BlueOf(a) - BlueOf(b))});
}

// The colour most of the card's top-left third has, as the mean of the
// pixels of the most common 3-bit colour cell; the outer twelfth is left
// out, since a margin of plain background may lie there and a card's paper
// may be shaded (split over finer cells).
Colour PaperColour(const Bitmap& card) {
  const int x0 = card.Width() / 12, y0 = card.Height() / 12;
  const int x1 = std::max(x0 + 1, card.Width() / 3), y1 = std::max(y0 + 1, card.Height() / 3);
  auto cellOf = [](Colour c) {
    return (RedOf(c) >> 5) << 6 | (GreenOf(c) >> 5) << 3 | BlueOf(c) >> 5;
  };
  std::vector<int> count(512, 0);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ++count[cellOf(card.Pixel(x, y))];
  const int cell = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
  long red = 0, green = 0, blue = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Colour c = card.Pixel(x, y);
      if (cellOf(c) != cell) continue;
      red += RedOf(c);
      green += GreenOf(c);
      blue += BlueOf(c);
      ++n;
    }
  if (n == 0) return Rgb(255, 255, 255);
  return Rgb(static_cast<int>(red / n), static_cast<int>(green / n), static_cast<int>(blue / n));
}

// The value a fifth of the way up: the plain stretches of the card's edge
// give the edge, even when a face's picture or a pip lies near it elsewhere.
int LowFifth(std::vector<int>& values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 5, values.end());
  return values[values.size() / 5];
}

// The first paper pixel walking in from the left edge (rows of the card's
// middle) and down from the top edge (columns of its middle): the margin of
// background and the card's outline end there.
void CardEdges(const Bitmap& card, Colour paper, int& left, int& top) {
  const int w = card.Width(), h = card.Height();
  std::vector<int> lefts, tops;
  for (int y = h * 35 / 100; y < h * 65 / 100; ++y)
    for (int x = 0; x < w / 4; ++x)
      if (Distance(card.Pixel(x, y), paper) <= kPaperTolerance) {
        lefts.push_back(x);
        break;
      }
  for (int x = w * 35 / 100; x < w * 65 / 100; ++x)
    for (int y = 0; y < h / 4; ++y)
      if (Distance(card.Pixel(x, y), paper) <= kPaperTolerance) {
        tops.push_back(y);
        break;
      }
  left = LowFifth(lefts);
  top = LowFifth(tops);
}

bool WindowFor(const Bitmap& card, Colour paper, Rect& window) {
  if (card.Width() < kMinCardWidth || card.Height() < kMinCardWidth) return false;
  int left = 0, top = 0;
  CardEdges(card, paper, left, top);
  const int cardWidth = card.Width() - 2 * left, cardHeight = card.Height() - 2 * top;
  if (cardWidth < kMinCardWidth || cardHeight < kMinCardWidth) return false;
  window = {left, top, left + static_cast<int>(std::lround(cardWidth * kWindowWidth)),
            top + static_cast<int>(std::lround(cardHeight * kWindowHeight))};
  return true;
}

// The 8-connected parts of the ink that carry `from` in `label` (every ink
// pixel when `from` is -1), each given a new number in `label`.
void Label(const Ink& ink, const Bitmap& card, const Rect& window, const Rect& box, int from,
           std::vector<int>& label, std::vector<Component>& components) {
  std::vector<int> stack;
  auto belongs = [&](std::size_t at) {
    return from < 0 ? label[at] < 0 && ink.value[at] >= kInkLevel : label[at] == from;
  };
  for (int y0 = box.top; y0 < box.bottom; ++y0)
    for (int x0 = box.left; x0 < box.right; ++x0) {
      const std::size_t start = static_cast<std::size_t>(y0) * ink.width + x0;
      if (!belongs(start)) continue;
      Component c{x0, y0, x0 + 1, y0 + 1};
      const int id = static_cast<int>(components.size());
      label[start] = id;
      stack.assign(1, static_cast<int>(start));
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int x = at % ink.width, y = at / ink.width;
        c.left = std::min(c.left, x);
        c.right = std::max(c.right, x + 1);
        c.top = std::min(c.top, y);
        c.bottom = std::max(c.bottom, y + 1);
        ++c.area;
        if (x == 0 && y == 0) c.touchesCorner = true;
        const Colour colour = card.Pixel(window.left + x, window.top + y);
        c.red += RedOf(colour);
        c.green += GreenOf(colour);
        c.blue += BlueOf(colour);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < box.left || ny < box.top || nx >= box.right || ny >= box.bottom) continue;
            const std::size_t next = static_cast<std::size_t>(ny) * ink.width + nx;
            if (!belongs(next)) continue;
            label[next] = id;
            stack.push_back(static_cast<int>(next));
          }
      }
      components.push_back(c);
    }
}

// Where a part is thinnest across its middle: a row or a column that holds
// few of its pixels against its fullest one. Glyphs drawn touching a pip or
// a picture join there; a glyph of its own has no such waist.
struct Cut {
  bool row = false;
  int at = -1;
  double weight = 1;
};

Cut Waist(const std::vector<int>& label, int width, const Component& c, int id) {
  std::vector<int> rows(static_cast<std::size_t>(c.Height()), 0);
  std::vector<int> columns(static_cast<std::size_t>(c.Width()), 0);
  for (int y = c.top; y < c.bottom; ++y)
    for (int x = c.left; x < c.right; ++x)
      if (label[static_cast<std::size_t>(y) * width + x] == id) {
        ++rows[static_cast<std::size_t>(y - c.top)];
        ++columns[static_cast<std::size_t>(x - c.left)];
      }
  Cut best;
  auto look = [&](const std::vector<int>& profile, bool row) {
    const int n = static_cast<int>(profile.size());
    const int fullest = *std::max_element(profile.begin(), profile.end());
    const int edge = std::max(2, n / 5);
    for (int i = edge; i < n - edge; ++i) {
      const double weight = static_cast<double>(profile[static_cast<std::size_t>(i)]) / fullest;
      if (weight < best.weight) best = {row, i + (row ? c.top : c.left), weight};
    }
  };
  look(rows, true);
  look(columns, false);
  return best;
}

// Splits every part larger than a corner glyph can be at its waist, again
// and again while the pieces are still too large and have a waist.
void SplitLarge(const Ink& ink, const Bitmap& card, const Rect& window, double maxHeight,
                double maxWidth, std::vector<int>& label, std::vector<Component>& parts) {
  constexpr double kWaist = 0.25;
  constexpr std::size_t kMostParts = 4096;
  for (std::size_t i = 0; i < parts.size() && parts.size() < kMostParts; ++i) {
    const Component c = parts[i];
    if (c.area == 0 || (c.Height() <= maxHeight && c.Width() <= maxWidth)) continue;
    const Cut cut = Waist(label, ink.width, c, static_cast<int>(i));
    if (cut.at < 0 || cut.weight > kWaist) continue;
    const int id = static_cast<int>(i);
    for (int y = c.top; y < c.bottom; ++y)
      for (int x = c.left; x < c.right; ++x) {
        int& l = label[static_cast<std::size_t>(y) * ink.width + x];
        if (l == id && (cut.row ? y == cut.at : x == cut.at)) l = -2;  // the waist itself goes
      }
    Label(ink, card, window, {c.left, c.top, c.right, c.bottom}, id, label, parts);
    parts[i].area = 0;  // replaced by its pieces
  }
  parts.erase(
      std::remove_if(parts.begin(), parts.end(), [](const Component& c) { return c.area == 0; }),
      parts.end());
}

void Merge(Component& into, const Component& c) {
  into.left = std::min(into.left, c.left);
  into.top = std::min(into.top, c.top);
  into.right = std::max(into.right, c.right);
  into.bottom = std::max(into.bottom, c.bottom);
  into.area += c.area;
  into.red += c.red;
  into.green += c.green;
  into.blue += c.blue;
}

// The ink of the box resampled to a grid of gw x gh cells (4 x 4 samples
// each, bilinear), stretched so that the darkest cell is 255.
GlyphShape Shape(const Ink& ink, const Component& box, int gw, int gh) {
  GlyphShape shape;
  shape.grid.assign(static_cast<std::size_t>(gw) * gh, 0);
  shape.aspect = static_cast<float>(box.Height()) / static_cast<float>(box.Width());
  shape.colour = box.area > 0 ? Rgb(static_cast<int>(box.red / box.area),
                                    static_cast<int>(box.green / box.area),
                                    static_cast<int>(box.blue / box.area))
                              : 0;
  auto sample = [&](double x, double y) {
    // Pixel centres sit at +0.5; outside the box counts as paper.
    x -= 0.5;
    y -= 0.5;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    auto at = [&](int px, int py) {
      if (px < box.left || py < box.top || px >= box.right || py >= box.bottom) return 0.0;
      return static_cast<double>(ink.At(px, py));
    };
    return (1 - fy) * ((1 - fx) * at(ix, iy) + fx * at(ix + 1, iy)) +
           fy * ((1 - fx) * at(ix, iy + 1) + fx * at(ix + 1, iy + 1));
  };
  std::vector<double> cells(shape.grid.size(), 0);
  double darkest = 0;
  for (int gy = 0; gy < gh; ++gy)
    for (int gx = 0; gx < gw; ++gx) {
      double sum = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          sum += sample(box.left + (gx + (sx + 0.5) / 4) * box.Width() / gw,
                        box.top + (gy + (sy + 0.5) / 4) * box.Height() / gh);
      cells[static_cast<std::size_t>(gy) * gw + gx] = sum / 16;
      darkest = std::max(darkest, sum / 16);
    }
  if (darkest <= 0) return shape;
  for (std::size_t i = 0; i < cells.size(); ++i)
    shape.grid[i] =
        static_cast<std::uint8_t>(std::lround(std::min(255.0, cells[i] * 255 / darkest)));
  return shape;
}

bool Overlaps(int a0, int a1, int b0, int b1, double part) {
  const int overlap = std::min(a1, b1) - std::max(a0, b0);
  return overlap > 0 && overlap >= part * std::min(a1 - a0, b1 - b0);
}

}  // namespace

Bitmap TurnedOver(const Bitmap& card) {
  Bitmap turned(card.Width(), card.Height());
  const int w = card.Width(), h = card.Height();
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* from = card.Row(y);
    std::uint8_t* to = turned.Row(h - 1 - y);
    for (int x = 0; x < w; ++x) std::memcpy(to + 3 * (w - 1 - x), from + 3 * x, 3);
  }
  return turned;
}

Colour CardPaper(const Bitmap& card) {
  return PaperColour(card);
}

GlyphShape PipShape(const Bitmap& card, const Rect& box) {
  if (box.left < 0 || box.top < 0 || box.right > card.Width() || box.bottom > card.Height() ||
      box.Width() <= 0 || box.Height() <= 0)
    return {};
  const Colour paper = PaperColour(card);
  Ink ink;
  ink.width = box.Width();
  ink.height = box.Height();
  ink.value.resize(static_cast<std::size_t>(ink.width) * ink.height);
  Component part{0, 0, ink.width, ink.height};
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) {
      const Colour c = card.Pixel(box.left + x, box.top + y);
      const int d = Distance(c, paper);
      ink.value[static_cast<std::size_t>(y) * ink.width + x] = static_cast<std::uint8_t>(d);
      if (d < kInkLevel) continue;
      ++part.area;
      part.red += RedOf(c);
      part.green += GreenOf(c);
      part.blue += BlueOf(c);
    }
  return Shape(ink, part, kSuitGrid, kSuitGrid);
}

bool CornerWindow(const Bitmap& card, Rect& window) {
  return WindowFor(card, PaperColour(card), window);
}

CornerIndex FindCornerIndex(const Bitmap& card) {
  CornerIndex index;
  const Colour paper = PaperColour(card);
  if (!WindowFor(card, paper, index.window)) return index;
  const Rect& window = index.window;
  Ink ink;
  ink.width = window.Width();
  ink.height = window.Height();
  ink.value.resize(static_cast<std::size_t>(ink.width) * ink.height);
  index.pixels = Bitmap(ink.width, ink.height);
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) {
      const Colour c = card.Pixel(window.left + x, window.top + y);
      index.pixels.SetPixel(x, y, c);
      ink.value[static_cast<std::size_t>(y) * ink.width + x] =
          static_cast<std::uint8_t>(Distance(c, paper));
    }
  // The rounded corner: what is not paper from the window's corner along
  // its diagonal is background and outline. Everything as near the corner
  // goes, so that a glyph close to it is not joined to the outline.
  int arc = 0;
  while (arc < std::min(ink.width, ink.height) / 3 && ink.At(arc, arc) >= kInkLevel) ++arc;
  if (arc > 0)
    for (int y = 0; y < std::min(ink.height, 2 * arc + 1); ++y)
      for (int x = 0; x + y <= 2 * arc && x < ink.width; ++x)
        ink.value[static_cast<std::size_t>(y) * ink.width + x] = 0;

  // The card's own height and width, margins taken off as on the left and top.
  const double cardWidth = window.Width() / kWindowWidth;
  const double cardHeight = window.Height() / kWindowHeight;
  const int minHeight = std::max(3, static_cast<int>(cardHeight * 0.04));
  std::vector<int> label(ink.value.size(), -1);
  std::vector<Component> parts;
  Label(ink, card, window, {0, 0, ink.width, ink.height}, -1, label, parts);
  SplitLarge(ink, card, window, cardHeight * kLargestGlyph, cardWidth * kWidestGlyph, label, parts);
  auto glyphLike = [&](const Component& c) {
    return !c.touchesCorner && c.Height() >= minHeight && c.Height() <= cardHeight * 0.25 &&
           c.Width() <= cardWidth * 0.26;
  };

  // The rank: the leftmost glyph that starts near the card's top (the pips
  // of the card's body stand right of it), else the glyph nearest the
  // corner; with the parts of the same line beside it ("10").
  const Component* seed = nullptr;
  for (const Component& c : parts) {
    if (!glyphLike(c) || c.top > cardHeight * 0.12 || c.Height() < cardHeight * 0.055) continue;
    if (seed == nullptr || c.left < seed->left || (c.left == seed->left && c.top < seed->top))
      seed = &c;
  }
  if (seed == nullptr)
    for (const Component& c : parts)
      if (glyphLike(c) && (seed == nullptr || c.top * 2 + c.left < seed->top * 2 + seed->left))
        seed = &c;
  if (seed == nullptr) return index;
  Component rank = *seed;
  std::vector<bool> used(parts.size(), false);
  used[static_cast<std::size_t>(seed - parts.data())] = true;
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const Component& c = parts[i];
      if (used[i] || c.touchesCorner) continue;
      const int gap = std::max(c.left - rank.right, rank.left - c.right);
      const bool sameLine = Overlaps(c.top, c.bottom, rank.top, rank.bottom, 0.8) &&
                            c.Height() >= 0.6 * seed->Height() &&
                            c.Height() <= 1.25 * seed->Height() &&
                            std::abs(c.top - rank.top) <= std::max(1.0, 0.2 * seed->Height());
      const bool piece = c.top >= rank.top && c.bottom <= rank.bottom && c.Height() < minHeight;
      if (gap <= std::max(1.0, 0.45 * seed->Height()) && (sameLine || (piece && gap <= 1))) {
        Merge(rank, c);
        used[i] = true;
        grew = true;
      }
    }
  }
  index.found = true;
  index.rank = Shape(ink, rank, kRankGridWidth, kRankGridHeight);
  index.rankBox = {rank.left, rank.top, rank.right, rank.bottom};

  // The pip: the nearest part below the rank and under it, with any pieces
  // that touch its box.
  const Component* pip = nullptr;
  const double centre = (rank.left + rank.right) / 2.0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Component& c = parts[i];
    if (used[i] || c.touchesCorner || c.top < rank.bottom - 1 || c.area < 3) continue;
    if (std::abs((c.left + c.right) / 2.0 - centre) > std::max(2.0, 0.75 * rank.Width())) continue;
    if (c.Height() > 1.6 * rank.Height() || c.Width() > 2.0 * std::max(rank.Width(), rank.Height()))
      continue;
    if (c.top - rank.bottom > rank.Height()) continue;
    // A pip is not much smaller than the rank: a speck is no pip.
    if (c.Height() < 0.3 * rank.Height() || c.Width() < 0.25 * rank.Height()) continue;
    if (pip == nullptr || c.top < pip->top) pip = &c;
  }
  if (pip == nullptr) return index;
  Component suit = *pip;
  used[static_cast<std::size_t>(pip - parts.data())] = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Component& c = parts[i];
    if (used[i] || c.touchesCorner) continue;
    if (c.left >= suit.left - 1 && c.right <= suit.right + 1 && c.top >= suit.top - 1 &&
        c.bottom <= suit.bottom + 1) {
      Merge(suit, c);
      used[i] = true;
    }
  }
  index.suitFound = true;
  index.suit = Shape(ink, suit, kSuitGrid, kSuitGrid);
  index.suitBox = {suit.left, suit.top, suit.right, suit.bottom};
  return index;
}

}  // namespace tallowin
