/*
 * Draws chart shapes straight into the pixels of the bitmap the canvas refers to. Solid shapes
 * take one path: Fill and Text both end in FillRect, which overwrites pixels. Soft-edged shapes
 * take another: FillUnder and Stroke work out how much of each pixel is covered and pass that to
 * Blend, which mixes the colour with what is already there. Later calls therefore paint over
 * earlier ones, and the order of calls decides what stays visible.
 */
#include "history/chart_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tallowin {

namespace {

// 5 x 7 glyphs, one row a byte, the leftmost pixel in bit 4.
struct Glyph {
  char character;
  std::uint8_t rows[kChartGlyphHeight];
};

constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}},
};

// A linear search of the table; null tells Text to draw nothing for the character but still
// advance past it.
const Glyph* FindGlyph(char character) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.character == character) return &glyph;
  }
  return nullptr;
}

// Distance from p to the segment a-b.
double SegmentDistance(ChartPoint p, ChartPoint a, ChartPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  // `length` is the squared length, which makes t the fraction of the way from a to b. The zero
  // case avoids 0/0 when both ends are the same point. Clamping t measures from an end point
  // beyond the ends, which rounds them.
  double t = length == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

// Mixes each channel by `amount`: from 200 towards 100 at 0.25 gives 175. Pixels outside the
// bitmap and amounts of 0 or less are left alone, so callers can pass uncovered pixels.
void ChartCanvas::Blend(int x, int y, Colour colour, double amount) {
  if (!bitmap_.Contains(x, y) || amount <= 0) return;
  if (amount >= 1) {
    bitmap_.SetPixel(x, y, colour);
    return;
  }
  const Colour under = bitmap_.Pixel(x, y);
  const auto mix = [amount](int from, int to) {
    return static_cast<int>(std::lround(from + (to - from) * amount));
  };
  bitmap_.SetPixel(x, y,
                   Rgb(mix(RedOf(under), RedOf(colour)), mix(GreenOf(under), GreenOf(colour)),
                       mix(BlueOf(under), BlueOf(colour))));
}

void ChartCanvas::Fill(Colour colour) {
  FillRect({0, 0, bitmap_.Width(), bitmap_.Height(), colour});
}

void ChartCanvas::FillRect(const ChartRect& rect) {
  // Clipping comes first because SetPixel is called without a check: x = -3 with width 10 fills
  // columns 0 to 6. An empty range draws nothing.
  const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.width, bitmap_.Width());
  const int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.height, bitmap_.Height());
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) bitmap_.SetPixel(x, y, rect.colour);
  }
}

// Walks the columns once, moving `segment` only forward, so the points' x must not decrease. It
// stops at the last pair, keeping segment + 1 a valid index.
void ChartCanvas::FillUnder(const std::vector<ChartPoint>& line, double baseline, Colour colour,
                            double opacity) {
  if (line.size() < 2) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(line.front().x)));
  const int x1 = std::min(bitmap_.Width(), static_cast<int>(std::ceil(line.back().x)));
  std::size_t segment = 0;
  for (int x = x0; x < x1; ++x) {
    // The line's height at the column's centre; each row is covered by the
    // part of it below the line.
    const double centre = x + 0.5;
    while (segment + 2 < line.size() && line[segment + 1].x < centre) ++segment;
    const ChartPoint a = line[segment], b = line[segment + 1];
    const double t = b.x == a.x ? 0 : std::clamp((centre - a.x) / (b.x - a.x), 0.0, 1.0);
    const double top = a.y + t * (b.y - a.y);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(bitmap_.Height(), static_cast<int>(std::ceil(baseline)));
    for (int y = y0; y < y1; ++y) {
      // The part of row y between the line and the baseline: with top 3.25 and baseline 10, row 3
      // gets 0.75 and row 4 gets 1.
      const double covered = std::min(y + 1.0, baseline) - std::max(static_cast<double>(y), top);
      Blend(x, y, colour, opacity * std::clamp(covered, 0.0, 1.0));
    }
  }
}

void ChartCanvas::Stroke(const std::vector<ChartPoint>& line, double width, Colour colour) {
  if (line.empty() || bitmap_.Empty()) return;
  // The coverage of each pixel is that of its nearest segment, so the joins
  // are not drawn twice.
  const int w = bitmap_.Width(), h = bitmap_.Height();
  std::vector<float> coverage(static_cast<std::size_t>(w) * h, 0.0f);
  const double half = width / 2;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // The last point is paired with itself, so a line of one point still draws a round dot.
    const ChartPoint a = line[i], b = line[std::min(i + 1, line.size() - 1)];
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)));
    const int x1 = std::min(w, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)));
    const int y1 = std::min(h, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const double d = SegmentDistance({x + 0.5, y + 0.5}, a, b);
        float& cell = coverage[static_cast<std::size_t>(y) * w + x];
        // Fades over one pixel across the edge: at width 2, a distance of 0.5 gives 1, 1 gives 0.5
        // and 1.5 gives 0.
        cell = std::max(cell, static_cast<float>(std::clamp(half + 0.5 - d, 0.0, 1.0)));
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) Blend(x, y, colour, coverage[static_cast<std::size_t>(y) * w + x]);
  }
}

void ChartCanvas::Text(const ChartText& text) {
  // Integer division rounds down, so height 20 gives scale 2, and heights below 7 still give 1.
  const int scale = std::max(1, text.height / kChartGlyphHeight);
  int x = text.alignRight ? text.x - ChartTextWidth(text.text, scale) : text.x;
  for (const char character : text.text) {
    if (const Glyph* glyph = FindGlyph(character)) {
      for (int row = 0; row < kChartGlyphHeight; ++row) {
        for (int column = 0; column < kChartGlyphWidth; ++column) {
          // Column 0 tests the highest of the glyph's bits, so columns run left to right.
          if ((glyph->rows[row] >> (kChartGlyphWidth - 1 - column) & 1) == 0) continue;
          FillRect({x + column * scale, text.top + row * scale, scale, scale, text.colour});
        }
      }
    }
    x += (kChartGlyphWidth + 1) * scale;
  }
}

}  // namespace tallowin
