#include "games/pysolfc/pysol_board.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/tableau.h"

namespace tallowin {

namespace {

// Mean difference per channel (of 255) above which a picture does not match.
constexpr double kMatchLimit = 32;
// A face counts only when the next best other card is this much worse.
constexpr double kSureMargin = 1.15;
constexpr double kSureGap = 0.4;
// The cards of a deal: tableau, stock and waste (no wild card).
constexpr int kCardsDealt = 52;
// How far a card may lie from where the layout puts it (rounding).
constexpr int kSlackX = 2;
constexpr int kSlackY = 4;

const std::uint8_t* PixelAt(const Bitmap& b, int x, int y) {
  return b.Row(y) + 3 * x;
}

struct Baize {
  int blue = 0, green = 0, red = 0;
  bool Is(const std::uint8_t* p) const {
    return std::abs(p[0] - blue) <= 36 && std::abs(p[1] - green) <= 36 &&
           std::abs(p[2] - red) <= 36;
  }
};

// The table's colour: the commonest colourful shade of the capture (the
// menus, tool bar and status bar are grey; the cards mostly white).
bool FindBaize(const Bitmap& window, Baize& baize) {
  std::map<int, std::array<long, 4>> bins;
  for (int y = 0; y < window.Height(); y += 2) {
    for (int x = 0; x < window.Width(); x += 2) {
      const std::uint8_t* p = PixelAt(window, x, y);
      const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
      if (hi - lo < 24) continue;
      auto& bin = bins[(p[0] >> 5) << 6 | (p[1] >> 5) << 3 | (p[2] >> 5)];
      bin[0] += p[0];
      bin[1] += p[1];
      bin[2] += p[2];
      ++bin[3];
    }
  }
  long best = 0;
  for (const auto& [key, bin] : bins) {
    if (bin[3] <= best) continue;
    best = bin[3];
    baize = {static_cast<int>(bin[0] / bin[3]), static_cast<int>(bin[1] / bin[3]),
             static_cast<int>(bin[2] / bin[3])};
  }
  return best >= 400;
}

bool FindCanvas(const Bitmap& window, const Baize& baize, Rect& canvas) {
  int top = -1, bottom = -1;
  for (int y = 0; y < window.Height(); ++y) {
    int count = 0;
    for (int x = 0; x < window.Width(); ++x) count += baize.Is(PixelAt(window, x, y));
    if (count * 4 >= window.Width()) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  if (top < 0 || bottom - top < 40) return false;
  int left = -1, right = -1;
  for (int x = 0; x < window.Width(); ++x) {
    int count = 0;
    for (int y = top; y <= bottom; ++y) count += baize.Is(PixelAt(window, x, y));
    if (count * 4 >= bottom - top + 1) {
      if (left < 0) left = x;
      right = x;
    }
  }
  if (left < 0 || right - left < 60) return false;
  canvas = {left, top, right, bottom};
  return true;
}

struct Run {
  int start, end;  // inclusive
  int Length() const { return end - start + 1; }
};

std::vector<Run> RowRuns(const Bitmap& window, const Baize& baize, const Rect& canvas, int y) {
  std::vector<Run> runs;
  int start = -1;
  for (int x = canvas.left; x <= canvas.right + 1; ++x) {
    const bool card = x <= canvas.right && !baize.Is(PixelAt(window, x, y));
    if (card && start < 0) start = x;
    if (!card && start >= 0) {
      runs.push_back({start, x - 1});
      start = -1;
    }
  }
  return runs;
}

std::vector<Run> ColumnRuns(const Bitmap& window, const Baize& baize, const Rect& canvas, int x) {
  std::vector<Run> runs;
  int start = -1;
  for (int y = canvas.top; y <= canvas.bottom + 1; ++y) {
    const bool card = y <= canvas.bottom && !baize.Is(PixelAt(window, x, y));
    if (card && start < 0) start = y;
    if (!card && start >= 0) {
      runs.push_back({start, y - 1});
      start = -1;
    }
  }
  return runs;
}

template <typename T>
T Median(std::vector<T> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

bool FindLayout(const Bitmap& window, const PysolCardset& cards, PysolLayout& layout,
                Baize& baize) {
  Rect canvas;
  if (!FindBaize(window, baize) || !FindCanvas(window, baize, canvas)) return false;
  // The card width is the length of a run across a row that covers the most
  // pixels (a face's own pictures may hold shorter runs of the baize's
  // colour), the step the commonest distance between two such runs side by
  // side.
  std::map<int, int> lengths;
  std::vector<std::vector<Run>> rows;
  for (int y = canvas.top; y <= canvas.bottom; ++y) {
    rows.push_back(RowRuns(window, baize, canvas, y));
    for (const Run& run : rows.back()) {
      if (run.Length() >= 8 && run.Length() * 9 <= canvas.Width())
        lengths[run.Length()] += run.Length();
    }
  }
  int width = 0, most = 0;
  for (const auto& [length, count] : lengths) {
    if (count > most) {
      most = count;
      width = length;
    }
  }
  if (width == 0 || most < 20 * width) return false;
  std::vector<double> steps;
  std::vector<int> starts;
  for (const auto& runs : rows) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      if (std::abs(runs[i].Length() - width) > 1) continue;
      starts.push_back(runs[i].start);
      if (i + 1 < runs.size() && std::abs(runs[i + 1].Length() - width) <= 1) {
        const int d = runs[i + 1].start - runs[i].start;
        if (d > width && d * 10 < width * 14) steps.push_back(d);
      }
    }
  }
  const double ownStep = cards.Width() + cards.Width() / 9;
  double half = (steps.empty() ? (width + 0.5) * ownStep / cards.Width() : Median(steps)) / 2;
  // Left edges lie half steps apart from the stock's; the layout is centred
  // in the table, which places it to within a quarter step. A line fitted
  // through every left edge then gives the step to a fraction of a pixel.
  const double margin0 = cards.Width() / 9;
  const double guessX = (canvas.left + canvas.right) / 2.0 -
                        (half * 2 / ownStep) * (margin0 + 10 * ownStep) / 2 +
                        margin0 * half * 2 / ownStep;
  std::vector<double> lefts;
  for (int s : starts) lefts.push_back(s - std::round((s - guessX) / half) * half);
  double x0 = Median(lefts);
  {
    double sk = 0, ss = 0, skk = 0, sks = 0;
    long n = 0;
    for (int s : starts) {
      const double k = std::round((s - x0) / half);
      if (std::abs(s - (x0 + k * half)) > half / 4) continue;
      sk += k;
      ss += s;
      skk += k * k;
      sks += k * s;
      ++n;
    }
    const double d = n * skk - sk * sk;
    if (n >= 4 && d > 0) {
      half = (n * sks - sk * ss) / d;
      x0 = (ss - half * sk) / n;
    }
  }
  const double scale = half * 2 / ownStep;
  // PySolFC scales the pictures by the layout's factor, cutting fractions:
  // the width measured bounds the factor the pictures' height follows.
  const double fewest = static_cast<double>(width) / cards.Width();
  const double utmost = (width + 1.0) / cards.Width() - 1e-9;
  const double pictureScale = std::clamp(scale, fewest, utmost);
  layout.canvas = canvas;
  layout.cardWidth = width;
  layout.cardHeight = static_cast<int>(cards.Height() * pictureScale + 1e-6);
  layout.step = ownStep * scale;
  layout.rowStep = (cards.Height() + cards.Height() / 8) * scale;
  layout.margin = margin0 * scale;

  // The stock's (or the waste's) top edge, a run of a card's height down
  // its column, fixes the rows.
  const double talonDrop = 1.5 * layout.rowStep + layout.margin + layout.rowStep;
  const double guessY =
      (canvas.top + canvas.bottom) / 2.0 - (layout.margin + 4 * layout.rowStep) / 2 + layout.margin;
  double y0 = guessY;
  double nearest = layout.rowStep / 2;
  for (double column : {x0 + width / 2.0, x0 + layout.step + width / 4.0}) {
    const int x = static_cast<int>(std::lround(column));
    if (x < canvas.left || x > canvas.right) continue;
    for (const Run& run : ColumnRuns(window, baize, canvas, x)) {
      if (std::abs(run.Length() - layout.cardHeight) > 3) continue;
      const double candidate = run.start - talonDrop;
      if (std::abs(candidate - guessY) < nearest) {
        nearest = std::abs(candidate - guessY);
        y0 = candidate;
      }
    }
  }
  layout.origin = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0))};
  return true;
}

struct Match {
  int index = -1;
  double score = 1e9;   // mean difference per channel
  double second = 1e9;  // the best other card's
  Point corner;
};

// The best of the pictures over the part [0, width) x [0, height) of a card
// placed near (x, y).
Match BestMatch(const Bitmap& window, const std::vector<CardImage>& images, int x, int y,
                int height) {
  Match best;
  if (images.empty()) return best;
  const int w = images[0].width;
  height = std::min(height, images[0].height);
  std::vector<double> perCard(images.size(), 1e9);
  std::vector<Point> where(images.size());
  for (int dy = -kSlackY; dy <= kSlackY; ++dy) {
    for (int dx = -kSlackX; dx <= kSlackX; ++dx) {
      const int x0 = x + dx, y0 = y + dy;
      if (x0 < 0 || y0 < 0 || x0 + w > window.Width() || y0 + height > window.Height()) continue;
      for (std::size_t i = 0; i < images.size(); ++i) {
        const CardImage& image = images[i];
        const double limit = perCard[i] * 3;
        long sum = 0, counted = 0;
        for (int py = 1; py < height - 1 && sum <= limit * std::max(counted, 1L); py += 2) {
          const std::uint8_t* row = PixelAt(window, x0, y0 + py);
          for (int px = 1; px < w - 1; px += 2) {
            if (!image.Opaque(px, py)) continue;
            const std::uint8_t* a = row + 3 * px;
            const std::uint8_t* b = image.At(px, py);
            sum += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            ++counted;
          }
        }
        if (counted == 0) continue;
        const double score = static_cast<double>(sum) / (3.0 * counted);
        if (score < perCard[i]) {
          perCard[i] = score;
          where[i] = {x0, y0};
        }
      }
    }
  }
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (perCard[i] < best.score) {
      best.second = best.score;
      best.score = perCard[i];
      best.index = static_cast<int>(i);
      best.corner = where[i];
    } else if (perCard[i] < best.second) {
      best.second = perCard[i];
    }
  }
  return best;
}

bool IsSureFace(const Match& m) {
  return m.index >= 0 && m.index < PysolCardset::kBackIndex && m.score <= kMatchLimit &&
         m.second >= m.score * kSureMargin + kSureGap;
}

}  // namespace

Point PysolLayout::SlotAt(int row, int col) const {
  return {origin.x + static_cast<int>(std::lround(step * (col + 0.5 * row))),
          origin.y + static_cast<int>(std::lround(rowStep * 0.5 * (3 - row)))};
}

Point PysolLayout::StockAt() const {
  return {origin.x, origin.y + static_cast<int>(std::lround(2.5 * rowStep + margin))};
}

bool ReadPysolTable(const Bitmap& window, PysolCardset& cards, PysolTable& table) {
  table = PysolTable{};
  Baize baize;
  if (!cards.Loaded() || !FindLayout(window, cards, table.layout, baize)) return false;
  table.baize = {baize.blue, baize.green, baize.red};
  const PysolLayout& layout = table.layout;
  const std::vector<CardImage>& images = cards.Scaled(layout.cardWidth, layout.cardHeight);
  if (images.empty()) return false;
  const int w = layout.cardWidth, h = layout.cardHeight;
  // The part of a tableau card no card in front of it covers.
  const int strip = std::max(8, static_cast<int>(layout.rowStep / 2) - 1);
  auto seen = [&](const Match& m) {
    const int index = m.index;
    return PysolTable::Seen{index % 13 + 1,
                            PysolCardset::kSuitOrder[index / 13],
                            {m.corner.x + w / 2, m.corner.y + h / 2}};
  };
  for (const TableauPlace& place : kTableauShape) {
    const Point at = layout.SlotAt(place.row, place.col);
    Match m = BestMatch(window, images, at.x, at.y, strip);
    // A face-up card has nothing in front of it: the whole card tells it.
    if (m.score <= kMatchLimit && m.index != PysolCardset::kBackIndex)
      m = BestMatch(window, images, at.x, at.y, h);
    if (m.score > kMatchLimit) continue;
    if (m.index == PysolCardset::kBackIndex) {
      table.faceDown[place.row][place.col] = true;
    } else if (IsSureFace(m)) {
      table.faceUp[place.row][place.col] = seen(m);
    } else {
      ++table.unsure;
    }
  }
  const Point stock = layout.StockAt();
  const Match stockMatch = BestMatch(window, images, stock.x, stock.y, h);
  table.stockLeft = stockMatch.index == PysolCardset::kBackIndex && stockMatch.score <= kMatchLimit;
  table.stockCentre = {stock.x + w / 2, stock.y + h / 2};

  // The waste fans to the right: its top card ends where the fan does.
  const int wasteLeft = stock.x + static_cast<int>(std::lround(layout.step));
  const int y = std::min(stock.y + h / 4, window.Height() - 1);
  int end = -1, gap = 0;
  for (int x = wasteLeft; x <= layout.canvas.right; ++x) {
    if (baize.Is(PixelAt(window, x, y))) {
      if (++gap >= 3) break;
    } else {
      gap = 0;
      end = x;
    }
  }
  if (end >= wasteLeft + w / 2) {
    const Match m = BestMatch(window, images, end - w + 1, stock.y, h);
    if (IsSureFace(m)) {
      table.waste = seen(m);
    } else {
      ++table.unsure;
    }
  }
  return true;
}

void ReadPysolCounts(const Bitmap& window, CountDigits& digits, PysolTable& table) {
  table.stockCount = table.wasteCount = -1;
  const PysolLayout& layout = table.layout;
  if (!layout.Valid() || table.unsure > 0) return;
  // Each number is centred a few pixels under its pile's place, in the
  // table's font, whose size does not follow the cards'.
  const Point stock = layout.StockAt();
  const int top = stock.y + layout.cardHeight + 2;
  const int bottom = std::min(layout.canvas.bottom, top + 48);
  const int wasteLeft = stock.x + static_cast<int>(std::lround(layout.step));
  const int stockCount =
      digits.Read(window, {stock.x, top, stock.x + layout.cardWidth - 1, bottom}, table.baize);
  const int wasteCount =
      digits.Read(window, {wasteLeft, top, wasteLeft + layout.cardWidth - 1, bottom}, table.baize);
  int tableau = 0;
  for (const TableauPlace& place : kTableauShape)
    tableau += table.faceDown[place.row][place.col] || table.faceUp[place.row][place.col].rank != 0;
  // Numbers that do not account for the deck are misread.
  if (stockCount < 0 || wasteCount < 0 || stockCount > 23 ||
      stockCount + wasteCount + tableau != kCardsDealt)
    return;
  table.stockCount = stockCount;
  table.wasteCount = wasteCount;
}

}  // namespace tallowin
