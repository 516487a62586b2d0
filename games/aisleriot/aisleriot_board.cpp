#include "games/aisleriot/aisleriot_board.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/tableau.h"

namespace tallowin {

namespace {

constexpr int kColumns = 11;
// The free height over the stock and the tableau, in row steps, when the
// height limits the cards.
constexpr double kRowsHigh = 4.5;
// How far a card may lie from where the layout puts it (rounding).
constexpr int kSlack = 3;
// Mean difference per channel (of 255) above which a picture does not match.
constexpr int kBorderLimit = 40;
constexpr int kFaceLimit = 30;
constexpr int kSureBorder = 6;

bool IsBaize(const std::uint8_t* p) {  // blue, green, red
  return p[2] <= 24 && p[0] <= 36 && p[1] >= 50 && p[1] <= 105 && p[1] >= p[2] + 40;
}
bool IsEmptySlot(const std::uint8_t* p) {
  return std::abs(p[2] - 87) <= 14 && std::abs(p[1] - 129) <= 14 && std::abs(p[0] - 50) <= 14;
}
const std::uint8_t* PixelAt(const Bitmap& b, int x, int y) {
  return b.Row(y) + 3 * x;
}

// The longest run of baize down column x, a few stray pixels allowed.
bool BoardRows(const Bitmap& window, int x, int& top, int& bottom) {
  int bestLength = 0, runStart = -1, lastBaize = -1;
  for (int y = 0; y < window.Height(); ++y) {
    if (!IsBaize(PixelAt(window, x, y))) continue;
    if (runStart < 0 || y - lastBaize > 4) runStart = y;
    lastBaize = y;
    if (y - runStart + 1 > bestLength) {
      bestLength = y - runStart + 1;
      top = runStart;
      bottom = y;
    }
  }
  return bestLength >= 100;
}

// Sum of differences of the opaque pixels of `picture` placed at (x0, y0)
// over its part [left, right) x [top, bottom), every `step` pixels; stops
// once past `limit`. INT_MAX when the part leaves the window.
long Difference(const Bitmap& window, const CardPicture& picture, int x0, int y0, int left,
                int right, int top, int bottom, int step, long limit, long& counted) {
  if (x0 + left < 0 || y0 + top < 0 || x0 + right > window.Width() || y0 + bottom > window.Height())
    return LONG_MAX;
  long sum = 0;
  counted = 0;
  for (int y = top; y < bottom; y += step) {
    const std::uint8_t* row = window.Row(y0 + y) + 3 * x0;
    for (int x = left; x < right; x += step) {
      if (!picture.Opaque(x, y)) continue;
      const std::uint8_t* a = row + 3 * x;
      const std::uint8_t* b = picture.At(x, y);
      sum += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
      ++counted;
    }
    if (sum > limit) return sum;
  }
  return sum;
}

// A face no better than another: a card shows there, which one is not sure.
constexpr int kUnsure = -2;
// How much worse per pixel (the three channels summed) the next face must
// match than the best one.
constexpr long kSureMargin = 5;
// Mean difference per channel of 4 x 4 blocks' colours below which a back
// matches.
constexpr long kBlockLimit = 12;
// A back this close per pixel (the three channels summed) is taken at once.
constexpr long kSureBack = 6;
// Two faces differ at a pixel by this much (the three channels summed) ...
constexpr int kApart = 120;
// ... on at least this many pixels for the screen to tell them apart there.
constexpr long kMinDiffering = 6;

// The mean difference per channel between the colours of 4 x 4 blocks of
// the screen at `corner` and of `picture` over its part [0, right) x
// [0, bottom), the picture's opaque pixels only; LONG_MAX when none counts.
long BlockDifference(const Bitmap& window, const CardPicture& picture, Point corner, int right,
                     int bottom) {
  constexpr int kBlock = 4;
  if (corner.x < 0 || corner.y < 0 || corner.x + right > window.Width() ||
      corner.y + bottom > window.Height())
    return LONG_MAX;
  long sum = 0, blocks = 0;
  for (int by = 0; by + kBlock <= bottom; by += kBlock) {
    for (int bx = 0; bx + kBlock <= right; bx += kBlock) {
      long screen[3] = {0, 0, 0}, drawn[3] = {0, 0, 0}, n = 0;
      for (int y = by; y < by + kBlock; ++y) {
        const std::uint8_t* row = window.Row(corner.y + y) + 3 * corner.x;
        for (int x = bx; x < bx + kBlock; ++x) {
          if (!picture.Opaque(x, y)) continue;
          for (int k = 0; k < 3; ++k) screen[k] += row[3 * x + k], drawn[k] += picture.At(x, y)[k];
          ++n;
        }
      }
      if (n < kBlock * kBlock) continue;
      for (int k = 0; k < 3; ++k) sum += std::abs(screen[k] - drawn[k]) / n;
      ++blocks;
    }
  }
  return blocks > 0 ? sum / (3 * blocks) : LONG_MAX;
}

// Whether, over the pixels of the part [0, right) x [0, bottom) where faces
// `a` and `b` differ clearly, the screen at `corner` shows `a`: much closer
// to it than to `b`, and closer on nine in ten of them (the game's own face
// is closer on nearly all; one rendered a pixel or two off the game's size
// may be closer on four in five).
bool TellsApart(const Bitmap& window, const CardPicture& a, const CardPicture& b, Point corner,
                int right, int bottom) {
  if (corner.x < 0 || corner.y < 0 || corner.x + right > window.Width() ||
      corner.y + bottom > window.Height())
    return false;
  long differing = 0, closerToA = 0, toA = 0, toB = 0;
  for (int y = 0; y < bottom; ++y) {
    const std::uint8_t* row = window.Row(corner.y + y) + 3 * corner.x;
    for (int x = 0; x < right; ++x) {
      if (!a.Opaque(x, y) || !b.Opaque(x, y)) continue;
      const std::uint8_t* pa = a.At(x, y);
      const std::uint8_t* pb = b.At(x, y);
      const int apart = std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]);
      if (apart < kApart) continue;
      const std::uint8_t* s = row + 3 * x;
      const int da = std::abs(s[0] - pa[0]) + std::abs(s[1] - pa[1]) + std::abs(s[2] - pa[2]);
      const int db = std::abs(s[0] - pb[0]) + std::abs(s[1] - pb[1]) + std::abs(s[2] - pb[2]);
      ++differing;
      closerToA += da < db;
      toA += da;
      toB += db;
    }
  }
  // A handful of pixels is no evidence either way.
  return differing >= kMinDiffering && 10 * closerToA >= 9 * differing && 3 * toA <= toB;
}

struct Match {
  int index = -1;  // 0..51 a face, CardTheme::kBackIndex the back, -1 none, kUnsure
  Point corner;
};

// What card lies at about `at`: its border first, from the back and from a
// face (all faces share one), which also fixes where the card really is;
// then the face by its top-left corner, the part no other card covers.
Match MatchCard(const Bitmap& window, const CardTheme& theme, Point at, long* score = nullptr) {
  const std::vector<CardPicture>& cards = theme.Cards();
  const int w = theme.Width(), h = theme.Height();
  Match best;
  long bestMean = LONG_MAX;
  int bestDistance = INT_MAX;
  for (int kind : {CardTheme::kBackIndex, 0}) {
    // A back that fits this closely leaves no room for a face.
    if (kind == 0 && best.index == CardTheme::kBackIndex && bestMean <= kSureBorder) break;
    const CardPicture& picture = cards[static_cast<std::size_t>(kind)];
    for (int dy = -kSlack; dy <= kSlack; ++dy) {
      for (int dx = -kSlack; dx <= kSlack; ++dx) {
        long n1 = 0, n2 = 0;
        const long left =
            Difference(window, picture, at.x + dx, at.y + dy, 0, 4, h / 12, h / 4, 2, LONG_MAX, n1);
        const long top = Difference(window, picture, at.x + dx, at.y + dy, w / 4, 3 * w / 4, 0, 4,
                                    2, LONG_MAX, n2);
        if (left == LONG_MAX || top == LONG_MAX || n1 + n2 == 0) continue;
        const long mean = (left + top) / (3 * (n1 + n2));
        // A wide plain border fits as well a pixel or two off: of equal fits
        // the one nearest the slot's place.
        const int distance = std::abs(dx) + std::abs(dy);
        if (mean < bestMean || (mean == bestMean && distance < bestDistance)) {
          bestMean = mean;
          bestDistance = distance;
          best.index = kind;
          best.corner = {at.x + dx, at.y + dy};
        }
      }
    }
  }
  // Some themes frame their court cards otherwise than the ace: with no
  // border fitting, the faces are looked for further around the slot.
  int reach = 2;
  if (best.index < 0 || bestMean > kBorderLimit) {
    best = {-1, at};
    reach = kSlack;
  }
  // A back: its corner fits, and no face's fits better (a court card may
  // share the back's border and much of its colours). A back of fine
  // pattern drawn from a bitmap may differ pixel by pixel from the game's by
  // its resampling: its blocks' colours still agree.
  long backMean = LONG_MAX;
  if (best.index == CardTheme::kBackIndex) {
    // The back's pattern places it where its border alone may not.
    const CardPicture& back = cards[CardTheme::kBackIndex];
    const Point around = best.corner;
    long d = LONG_MAX, n = 0;
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        long count = 0;
        const long here = Difference(window, back, around.x + dx, around.y + dy, 0, w / 4, 0, h / 4,
                                     1, LONG_MAX, count);
        if (count == 0 || here == LONG_MAX) continue;
        if (d == LONG_MAX || here * n < d * count) {
          d = here;
          n = count;
          best.corner = {around.x + dx, around.y + dy};
        }
      }
    }
    if (n > 0 && d / (3 * n) <= kFaceLimit) backMean = d * 1000 / n;
    // Nearly the back's own pixels: no face to weigh against it.
    if (backMean <= kSureBack * 1000) return best;
    if (backMean == LONG_MAX &&
        BlockDifference(window, back, best.corner, w / 4, h / 4) <= kBlockLimit)
      return best;
  }
  const Match back = best;
  // Every face a pixel around the border's place, coarsely; the closest
  // then again around their own best place, every pixel. The card is named
  // only when no other face comes close: a theme drawn a little differently
  // from the game's may leave two faces alike, and a card not read is better
  // than a card misread. A corner may show the rank alone (the suit lies
  // further in), so all four of a rank may tie there: the shortlist holds
  // one more than that, and a tie that reaches its end is not sure.
  constexpr int kShortlist = 5;
  struct Candidate {
    long mean = LONG_MAX;  // per pixel, the three channels summed, x 1000
    int index = -1;
    Point corner;
  };
  std::array<Candidate, kShortlist> shortlist;
  auto gather = [&](Point around, int radius) {
    shortlist.fill(Candidate{});
    for (int i = 0; i < CardTheme::kBackIndex; ++i) {
      Candidate here{LONG_MAX, i, around};
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          long n = 0;
          const long d = Difference(window, cards[static_cast<std::size_t>(i)], around.x + dx,
                                    around.y + dy, 0, w / 4, 0, h / 4, 2, LONG_MAX, n);
          if (n == 0 || d == LONG_MAX) continue;
          const long mean = d * 1000 / n;
          if (mean < here.mean) here = {mean, i, {around.x + dx, around.y + dy}};
        }
      }
      if (here.mean >= shortlist.back().mean) continue;
      shortlist.back() = here;
      std::sort(shortlist.begin(), shortlist.end(),
                [](const Candidate& a, const Candidate& b) { return a.mean < b.mean; });
    }
  };
  gather(best.corner, reach);
  // No face close around the border's place (which a neighbour's border
  // may have drawn away): again around the slot's own place, further.
  if (reach < kSlack && (shortlist[0].index < 0 || shortlist[0].mean > 3000L * kFaceLimit))
    gather(at, kSlack);
  std::array<Candidate, kShortlist> fine;
  for (std::size_t k = 0; k < shortlist.size(); ++k) {
    const Candidate& c = shortlist[k];
    if (c.index < 0) continue;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        long n = 0;
        const Point at{c.corner.x + dx, c.corner.y + dy};
        const long d = Difference(window, cards[static_cast<std::size_t>(c.index)], at.x, at.y, 0,
                                  w / 4, 0, h / 4, 1, LONG_MAX, n);
        if (n == 0 || d == LONG_MAX) continue;
        const long mean = d * 1000 / n;
        if (mean < fine[k].mean) fine[k] = {mean, c.index, at};
      }
    }
  }
  std::sort(fine.begin(), fine.end(),
            [](const Candidate& a, const Candidate& b) { return a.mean < b.mean; });
  const Candidate& first = fine[0];
  if (backMean != LONG_MAX && (first.index < 0 || backMean <= first.mean)) return back;
  if (score != nullptr && first.index >= 0) *score = first.mean;
  if (first.index < 0 || first.mean > 3000L * kFaceLimit) return {};
  // A runner-up is out when clearly worse than `c`: half as bad again and a
  // few levels per pixel more.
  auto clearlyWorse = [](const Candidate& other, const Candidate& c) {
    return other.mean - c.mean >= kSureMargin * 1000 && 2 * other.mean >= 3 * c.mean;
  };
  // The card is the face every runner-up not clearly worse than it loses to
  // where the two differ (a pip of another suit, a digit), the screen being
  // that face's and not the other's. Faces tied at the corner come in no
  // order of their own: each of them is tried. A face shown is never
  // covered (the game turns a card up only once the cards over it are gone,
  // and the waste's top card lies over the others), so the whole card tells
  // them apart: a suit drawn only beside the rank or under it counts too.
  for (std::size_t c = 0; c < fine.size(); ++c) {
    const Candidate& named = fine[c];
    if (named.index < 0 || (c > 0 && clearlyWorse(named, first))) break;
    bool sure = true;
    bool worseWeighed = false;
    for (std::size_t k = 0; k < fine.size() && sure; ++k) {
      const Candidate& other = fine[k];
      if (k == c || other.index < 0) continue;
      const bool worse = clearlyWorse(other, named);
      // A tie that reaches the shortlist's end may leave the card out of it.
      if (k + 1 == fine.size() && !worse) sure = false;
      // The closest runner-up clearly worse at the corner must lose over the
      // whole card too: cards rendered a pixel off the game's size may fit
      // the corner of another suit's face better. Those further off it
      // would not.
      if (worse && worseWeighed) continue;
      worseWeighed = worseWeighed || worse;
      sure = sure && TellsApart(window, cards[static_cast<std::size_t>(named.index)],
                                cards[static_cast<std::size_t>(other.index)], named.corner, w, h);
    }
    if (!sure) continue;
    best.index = named.index;
    best.corner = named.corner;
    return best;
  }
  return Match{kUnsure, first.corner};
}

AisleriotTable::Seen SeenOf(const Match& match, int w, int h) {
  AisleriotTable::Seen seen;
  if (match.index < 0 || match.index >= CardTheme::kBackIndex) return seen;
  seen.rank = match.index % 13 + 1;
  seen.suit = CardTheme::kSuitOrder[match.index / 13];
  seen.centre = {match.corner.x + w / 2, match.corner.y + h / 2};
  return seen;
}

// Counts of baize and of empty-slot pixels over the top band of a card
// placed at `at`, away from its edges.
void BandColours(const Bitmap& window, Point at, int w, int h, int& baize, int& slot, int& all) {
  baize = slot = all = 0;
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 5; ++i) {
      const int x = at.x + w * i / 6, y = at.y + h * j / 16;
      if (!window.Contains(x, y)) continue;
      const std::uint8_t* p = PixelAt(window, x, y);
      ++all;
      baize += IsBaize(p);
      slot += IsEmptySlot(p);
    }
  }
}

// Whether a card shows in the lower band of a slot at `at`, below where the
// row behind reaches: most points there neither baize nor an empty slot.
bool CardShowsBelow(const Bitmap& window, Point at, int w, int h, double rowStep) {
  const int top = at.y + h - static_cast<int>(rowStep / 2) + 2, bottom = at.y + h - 3;
  int card = 0, all = 0;
  for (int y = top; y <= bottom; y += std::max(1, (bottom - top) / 3)) {
    for (int i = 1; i <= 5; ++i) {
      const int x = at.x + w * i / 6;
      if (!window.Contains(x, y)) continue;
      const std::uint8_t* p = PixelAt(window, x, y);
      ++all;
      card += !IsBaize(p) && !IsEmptySlot(p);
    }
  }
  return all > 0 && 2 * card > all;
}

// The board between rows `top` and `bottom`; invalid when what lies there
// is not a board with a stock and a waste.
AisleriotLayout LayoutBetween(const Bitmap& window, int top, int bottom) {
  AisleriotLayout layout;
  // The board's sides: the widest baize along its top and its bottom edge,
  // so that a window over one corner leaves the other edge to measure.
  int left = -1, right = -1;
  for (int y : {top + 1, bottom - 1}) {
    for (int x = 0; x < window.Width(); ++x) {
      if (!IsBaize(PixelAt(window, x, y))) continue;
      if (left < 0 || x < left) left = x;
      right = std::max(right, x);
    }
  }
  if (left < 0 || right - left < 200) return layout;
  layout.board = {left, top, right, bottom};
  layout.columnStep = (right - left + 1) / static_cast<double>(kColumns);

  // What is not baize in a column of the board's upper half: the stock's
  // (a back, or the smaller empty slot) and the waste's first card, which is
  // always there and whose left part no other card covers.
  const int areaBottom = top + (bottom - top) / 2;
  auto boxOf = [&](int x0, int x1, Rect& box) {
    box = {INT_MAX, INT_MAX, -1, -1};
    // The first run of rows only: the tableau lies further down.
    for (int yy = top; yy <= areaBottom; ++yy) {
      int count = 0;
      for (int x = x0; x <= x1; ++x) count += !IsBaize(PixelAt(window, x, yy));
      if (count >= 8) {
        box.top = std::min(box.top, yy);
        box.bottom = yy;
      } else if (box.bottom >= 0) {
        break;
      }
    }
    for (int x = x0; x <= x1; ++x) {
      int count = 0;
      for (int yy = top; yy <= box.bottom; ++yy) count += !IsBaize(PixelAt(window, x, yy));
      if (count >= 8) box.left = std::min(box.left, x), box.right = std::max(box.right, x);
    }
    // A card ends within the upper half; what runs on is not the stock's.
    return box.right >= 0 && box.bottom >= 0 && box.bottom < areaBottom;
  };
  const int step = static_cast<int>(layout.columnStep);
  Rect stock, waste;
  if (!boxOf(left, left + step - 1, stock) || !boxOf(left + step, left + 2 * step - 1, waste))
    return layout;
  // The waste's first card, fanned ones right of its column cut off: a
  // card's proportions.
  const int wasteWidth = waste.right - waste.left + 1, wasteHeight = waste.bottom - waste.top + 1;
  if (5 * wasteHeight < 6 * wasteWidth || wasteHeight > 2 * wasteWidth) return layout;
  layout.cardHeight = wasteHeight;
  layout.stockTop = waste.top;
  // The stock's width is the card's while it shows a back (as tall as the
  // waste's card); the empty slot's is not, and the reader then derives the
  // width from the height.
  const int stockHeight = stock.bottom - stock.top + 1;
  layout.cardWidth =
      std::abs(stockHeight - layout.cardHeight) <= 1 ? stock.right - stock.left + 1 : 0;
  if (layout.cardHeight < 30 || layout.cardWidth > layout.columnStep) {
    layout.cardWidth = layout.cardHeight = 0;
    return layout;
  }
  layout.rowStep = std::min((bottom - top + 1) / kRowsHigh, static_cast<double>(layout.cardHeight));
  return layout;
}

}  // namespace

Point AisleriotLayout::CardAt(double u, double k) const {
  const int x = board.left +
                static_cast<int>(std::floor(u * columnStep + (columnStep - cardWidth) / 2.0 - 0.5));
  const int y = stockTop + static_cast<int>(std::lround(k * rowStep));
  return {x, y};
}

Point AisleriotLayout::SlotAt(int row, int col) const {
  return CardAt(0.5 + 0.5 * row + col, 1.5 + 0.5 * (3 - row));
}

AisleriotLayout FindLayout(const Bitmap& window) {
  if (window.Width() < 200 || window.Height() < 150) return {};
  // Down a column near the right edge, inside any window frame; then down
  // the left edge, for a board whose right side another window hides.
  const int w = window.Width();
  for (int x : {w - 4, w - 10, w - 20, 0, 1}) {
    int top = 0, bottom = 0;
    if (!BoardRows(window, x, top, bottom)) continue;
    const AisleriotLayout layout = LayoutBetween(window, top, bottom);
    if (layout.Valid()) return layout;
  }
  return {};
}

bool ReadAisleriotTable(const Bitmap& window, CardTheme& theme, AisleriotTable& table) {
  table = AisleriotTable{};
  AisleriotLayout layout = FindLayout(window);
  if (!layout.Valid() || !theme.Loaded()) return false;
  if (layout.cardWidth == 0) layout.cardWidth = theme.WidthFor(layout.cardHeight);
  if (layout.cardWidth <= 0) return false;
  table.layout = layout;
  // The card's measured edge may miss a faint last row or column of pixels:
  // the size whose waste top matches best is the card's.
  const Point waste = layout.CardAt(1, 0);
  int rightEdge = -1;
  for (int x = layout.board.right - 1; x >= waste.x + layout.cardWidth - 1 - kSlack; --x) {
    int count = 0, all = 0;
    for (int y = layout.stockTop + layout.cardHeight / 8;
         y < layout.stockTop + layout.cardHeight - layout.cardHeight / 8; y += 2, ++all)
      count += !IsBaize(PixelAt(window, x, y));
    if (2 * count > all) {
      rightEdge = x;
      break;
    }
  }
  CardTheme::SizeChoice& choice = theme.LastChoice();
  const bool known = choice.measuredWidth == layout.cardWidth &&
                     choice.measuredHeight == layout.cardHeight && choice.width > 0;
  // What the screen shows of a card is what its back paints: the card's own
  // size is larger by the theme's clear margin. Some themes paint their
  // faces to the cell's edge while the back leaves that margin, and their
  // cards show at the size measured: both sizes are tried, a pixel either
  // way.
  const int baseWidth = static_cast<int>(std::lround(layout.cardWidth / theme.InkWidthShare()));
  const int baseHeight = static_cast<int>(std::lround(layout.cardHeight / theme.InkHeightShare()));
  long bestScore = LONG_MAX;
  int bestWidth = baseWidth, bestHeight = baseHeight;
  if (known) {
    bestWidth = choice.width;
    bestHeight = choice.height;
  }
  std::vector<std::pair<int, int>> sizes;
  for (const auto& [aroundWidth, aroundHeight] :
       {std::pair{baseWidth, baseHeight}, std::pair{layout.cardWidth, layout.cardHeight}})
    for (int dw = -1; dw <= 1; ++dw)
      for (int dh = -1; dh <= 1; ++dh)
        if (std::find(sizes.begin(), sizes.end(), std::pair{aroundWidth + dw, aroundHeight + dh}) ==
            sizes.end())
          sizes.emplace_back(aroundWidth + dw, aroundHeight + dh);
  for (const auto& [cw, ch] : sizes) {
    if (rightEdge < 0 || known) break;
    if (!theme.Render(cw, ch)) continue;
    long score = LONG_MAX;
    MatchCard(window, theme, {rightEdge - theme.InkRight(), layout.stockTop}, &score);
    if (score < bestScore) {
      bestScore = score;
      bestWidth = cw;
      bestHeight = ch;
    }
  }
  if (!theme.Render(bestWidth, bestHeight)) return false;
  if (rightEdge >= 0) choice = {layout.cardWidth, layout.cardHeight, bestWidth, bestHeight};
  // The game centres the card's own box in its column and steps rows by it.
  if (bestWidth != layout.cardWidth || bestHeight != layout.cardHeight) {
    layout.rowStep = std::min(layout.rowStep * bestHeight / layout.cardHeight,
                              (layout.board.bottom - layout.board.top + 1) / kRowsHigh);
    layout.cardWidth = bestWidth;
    layout.cardHeight = bestHeight;
  }
  table.layout = layout;
  const int w = theme.Width(), h = theme.Height();
  const Point stock = layout.CardAt(0, 0);
  table.stockCentre = {stock.x + w / 2, stock.y + h / 2};
  table.stockLeft = MatchCard(window, theme, stock).index == CardTheme::kBackIndex;

  bool unsureAt[4][10]{};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 10; ++col) {
      if (TableauSlot(row, col) < 0) continue;
      const Point at = layout.SlotAt(row, col);
      int baize = 0, slot = 0, all = 0;
      BandColours(window, at, w, h, baize, slot, all);
      if (all == 0 || 2 * (baize + slot) > all) continue;
      const Match match = MatchCard(window, theme, at);
      // A card is certainly there when its lower band shows something else
      // than baize while no card of the row in front lies over that band.
      auto inFront = [&](int c) {
        return c >= 0 && c < 10 && TableauSlot(row - 1, c) >= 0 &&
               (table.faceDown[row - 1][c] || table.faceUp[row - 1][c].rank > 0 ||
                unsureAt[row - 1][c]);
      };
      // A card under another is never gone; an uncovered slot holds one only
      // when its lower band shows it: else what was matched is the lower
      // part of a card of the row behind, and the slot is empty.
      const bool uncovered = row == 0 || (!inFront(col) && !inFront(col + 1));
      const bool present = !uncovered || CardShowsBelow(window, at, w, h, layout.rowStep);
      if (!present) continue;
      if (match.index == kUnsure || match.index < 0) {
        ++table.unsure;
        unsureAt[row][col] = true;
      } else if (match.index == CardTheme::kBackIndex) {
        table.faceDown[row][col] = true;
      } else if (match.index >= 0) {
        table.faceUp[row][col] = SeenOf(match, w, h);
      }
    }
  }

  // The waste fans to the right: its top card is the rightmost one in the
  // stock's band.
  if (rightEdge >= 0) {
    const Match match = MatchCard(window, theme, {rightEdge - theme.InkRight(), layout.stockTop});
    // The waste always holds a card: one not named is not sure.
    if (match.index == kUnsure || match.index < 0) ++table.unsure;
    table.waste = SeenOf(match, w, h);
  }
  // The size was chosen by the waste's top card as it then showed (perhaps
  // still moving in the deal's animation); a size that leaves cards unsure
  // is chosen again at the next reading.
  if (table.unsure > 0) choice = {};
  return true;
}

bool ShowsBackOf(const Bitmap& window, const CardTheme& theme) {
  AisleriotLayout layout = FindLayout(window);
  if (!layout.Valid() || !theme.Loaded()) return false;
  if (layout.cardWidth == 0) layout.cardWidth = theme.WidthFor(layout.cardHeight);
  const int w = static_cast<int>(std::lround(layout.cardWidth / theme.InkWidthShare()));
  const int h = static_cast<int>(std::lround(layout.cardHeight / theme.InkHeightShare()));
  CardPicture back;
  if (!theme.RenderBack(w, h, back)) return false;
  layout.cardWidth = w;
  layout.cardHeight = h;
  for (const Point at : {layout.CardAt(0, 0), layout.SlotAt(3, 0), layout.SlotAt(3, 3),
                         layout.SlotAt(3, 6), layout.SlotAt(2, 0)}) {
    for (int dy = -kSlack; dy <= kSlack; ++dy) {
      for (int dx = -kSlack; dx <= kSlack; ++dx) {
        long n = 0;
        const long d =
            Difference(window, back, at.x + dx, at.y + dy, 0, w / 4, 0, h / 4, 2, LONG_MAX, n);
        if (n > 0 && d != LONG_MAX && d / (3 * n) <= kFaceLimit) return true;
        if (BlockDifference(window, back, {at.x + dx, at.y + dy}, w / 4, h / 4) <= kBlockLimit)
          return true;
      }
    }
  }
  return false;
}

bool AnyCardRead(const AisleriotTable& table) {
  if (table.waste.rank > 0 || table.stockLeft) return true;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 10; ++col)
      if (table.faceDown[row][col] || table.faceUp[row][col].rank > 0) return true;
  return false;
}

}  // namespace tallowin
