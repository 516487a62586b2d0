#include "vision/cards/body_pips.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tallowin {

namespace {

constexpr int kInkLevel = 80;
// The card's edge and outline: this part of its width and height.
constexpr double kInset = 0.04;
// The outline's rounded corners: this part of the width and height.
constexpr double kCorner = 0.12;
// Parts smaller than this part of the median part are specks; pips are
// alike: none more than kAlike times another's area.
constexpr double kSpeck = 0.25;
constexpr double kAlike = 1.6;
// A pip is at least this part of the card's height.
constexpr double kLeastPip = 0.05;

struct Part {
  int area = 0, left = 0, top = 0, right = 0, bottom = 0;
  long red = 0, green = 0, blue = 0;
  bool edge = false;
};

int Distance(Colour a, Colour b) {
  return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                   std::abs(BlueOf(a) - BlueOf(b))});
}

// Whether a part lies wholly in the index window of either corner.
bool InIndex(const Part& part, const Rect& window, int width, int height) {
  const bool topLeft = part.right <= window.right && part.bottom <= window.bottom;
  const bool bottomRight = part.left >= width - window.right && part.top >= height - window.bottom;
  return topLeft || bottomRight;
}

}  // namespace

BodyPips CountBodyPips(const Bitmap& card) {
  BodyPips pips;
  Rect window;
  if (!CornerWindow(card, window)) return pips;
  const int w = card.Width(), h = card.Height();
  const int cardWidth = w - 2 * window.left, cardHeight = h - 2 * window.top;
  const Rect body{window.left + static_cast<int>(cardWidth * kInset),
                  window.top + static_cast<int>(cardHeight * kInset),
                  w - window.left - static_cast<int>(cardWidth * kInset),
                  h - window.top - static_cast<int>(cardHeight * kInset)};
  if (body.Width() < 8 || body.Height() < 8) return pips;
  const Colour paper = CardPaper(card);
  std::vector<bool> ink(static_cast<std::size_t>(w) * h, false);
  for (int y = body.top; y < body.bottom; ++y)
    for (int x = body.left; x < body.right; ++x)
      ink[static_cast<std::size_t>(y) * w + x] = Distance(card.Pixel(x, y), paper) >= kInkLevel;

  std::vector<Part> parts;
  std::vector<int> stack;
  constexpr std::size_t kMostParts = 64;
  for (int y0 = body.top; y0 < body.bottom; ++y0)
    for (int x0 = body.left; x0 < body.right; ++x0) {
      if (!ink[static_cast<std::size_t>(y0) * w + x0]) continue;
      if (parts.size() >= kMostParts) return pips;
      Part part{0, x0, y0, x0 + 1, y0 + 1};
      ink[static_cast<std::size_t>(y0) * w + x0] = false;
      stack.assign(1, y0 * w + x0);
      while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        const int x = at % w, y = at / w;
        ++part.area;
        part.left = std::min(part.left, x);
        part.right = std::max(part.right, x + 1);
        part.top = std::min(part.top, y);
        part.bottom = std::max(part.bottom, y + 1);
        part.edge = part.edge || x == body.left || y == body.top || x == body.right - 1 ||
                    y == body.bottom - 1;
        const Colour c = card.Pixel(x, y);
        part.red += RedOf(c);
        part.green += GreenOf(c);
        part.blue += BlueOf(c);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < body.left || ny < body.top || nx >= body.right || ny >= body.bottom) continue;
            const std::size_t next = static_cast<std::size_t>(ny) * w + nx;
            if (!ink[next]) continue;
            ink[next] = false;
            stack.push_back(static_cast<int>(next));
          }
      }
      // The indices are no pips. The rounded corners of the outline touch
      // the body's edge there; any other part that does is a picture
      // reaching it, and the body has no count.
      if (InIndex(part, window, w, h)) continue;
      if (part.edge) {
        const int cornerWidth = static_cast<int>(cardWidth * kCorner);
        const int cornerHeight = static_cast<int>(cardHeight * kCorner);
        const bool inCorner =
            (part.right <= body.left + cornerWidth || part.left >= body.right - cornerWidth) &&
            (part.bottom <= body.top + cornerHeight || part.top >= body.bottom - cornerHeight);
        if (!inCorner) return pips;
        continue;
      }
      parts.push_back(part);
    }
  if (parts.size() < 2) return pips;
  std::vector<int> areas;
  for (const Part& p : parts) areas.push_back(p.area);
  std::nth_element(areas.begin(), areas.begin() + areas.size() / 2, areas.end());
  const int median = areas[areas.size() / 2];
  int least = median, most = median, count = 0;
  long red = 0, green = 0, blue = 0, area = 0;
  for (const Part& p : parts) {
    if (p.area < kSpeck * median) continue;
    if (p.bottom - p.top < kLeastPip * cardHeight) return pips;
    least = std::min(least, p.area);
    most = std::max(most, p.area);
    ++count;
    red += p.red;
    green += p.green;
    blue += p.blue;
    area += p.area;
  }
  if (most > kAlike * least || count < 2 || count > 10 || area == 0) return pips;
  pips.count = count;
  for (const Part& p : parts)
    if (p.area >= kSpeck * median) {
      pips.pip = PipShape(card, {p.left, p.top, p.right, p.bottom});
      break;
    }
  pips.colour = Rgb(static_cast<int>(red / area), static_cast<int>(green / area),
                    static_cast<int>(blue / area));
  return pips;
}

}  // namespace tallowin
