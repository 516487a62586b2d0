#include "games/pysolfc/pysol_count.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace tallowin {

namespace {

// Coverage from which a pixel counts as ink: the glyphs' boxes are cut there
// on the screen and in the drawn digits alike. The faint fringes of two
// digits side by side may touch; their strokes do not.
constexpr int kInk = 170;
// Below this difference from the table's colour an area shows no text.
constexpr int kFaintest = 60;
// A glyph matches a digit when the coverage differs by at most this share of
// the ink of both, and the next best digit is clearly worse.
constexpr double kMatchLimit = 0.3;
constexpr double kSureMargin = 1.4;
constexpr double kSureGap = 0.04;
// The pixel sizes tried for a digit height, in quarter pixels.
constexpr int kSmallestSize = 24;
constexpr int kLargestSize = 240;

// The part of a coverage that counts as ink, with one pixel around it.
GlyphCoverage CropToInk(const GlyphCoverage& whole) {
  int left = whole.width, right = -1, top = whole.height, bottom = -1;
  for (int y = 0; y < whole.height; ++y) {
    for (int x = 0; x < whole.width; ++x) {
      if (whole.At(x, y) < kInk) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  GlyphCoverage cropped;
  if (right < 0) return cropped;
  cropped.width = right - left + 3;
  cropped.height = bottom - top + 3;
  cropped.cover.resize(static_cast<std::size_t>(cropped.width) *
                       static_cast<std::size_t>(cropped.height));
  for (int y = 0; y < cropped.height; ++y) {
    for (int x = 0; x < cropped.width; ++x) {
      cropped.cover[static_cast<std::size_t>(y * cropped.width + x)] =
          static_cast<std::uint8_t>(whole.At(left + x - 1, top + y - 1));
    }
  }
  return cropped;
}

// How far two glyphs differ: the coverage they do not share over the ink of
// both, at the best of the offsets of a pixel either way. 0 for the same
// glyph, 1 for two that do not overlap.
double Difference(const GlyphCoverage& a, const GlyphCoverage& b) {
  double best = 1;
  const int width = std::max(a.width, b.width) + 1, height = std::max(a.height, b.height) + 1;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      long apart = 0, ink = 0;
      for (int y = -1; y < height; ++y) {
        for (int x = -1; x < width; ++x) {
          const int p = a.At(x, y), q = b.At(x + dx, y + dy);
          apart += std::abs(p - q);
          ink += p + q;
        }
      }
      if (ink > 0) best = std::min(best, static_cast<double>(apart) / static_cast<double>(ink));
    }
  }
  return best;
}

struct CairoSurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct GObjectFree {
  void operator()(void* object) const { g_object_unref(object); }
};
struct FontDescriptionFree {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

}  // namespace

GlyphCoverage DrawText(const TableFont& font, double pixelSize, const std::string& text) {
  if (pixelSize <= 0 || pixelSize > 200 || text.empty() || text.size() > 64) return {};
  const int height = static_cast<int>(pixelSize * 2) + 8;
  const int width = static_cast<int>(pixelSize * static_cast<double>(text.size()) * 1.5) + 8;
  std::unique_ptr<cairo_surface_t, CairoSurfaceFree> surface(
      cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  std::unique_ptr<cairo_t, CairoFree> cairo(cairo_create(surface.get()));
  std::unique_ptr<PangoLayout, GObjectFree> layout(pango_cairo_create_layout(cairo.get()));
  std::unique_ptr<PangoFontDescription, FontDescriptionFree> description(
      pango_font_description_new());
  pango_font_description_set_family(description.get(), font.family.c_str());
  pango_font_description_set_weight(description.get(),
                                    font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description.get(),
                                   font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(description.get(), pixelSize * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), description.get());
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  cairo_move_to(cairo.get(), 4, 4);
  pango_cairo_show_layout(cairo.get(), layout.get());
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  GlyphCoverage whole;
  whole.width = width;
  whole.height = height;
  whole.cover.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::copy_n(data + static_cast<std::ptrdiff_t>(y) * stride, width,
                whole.cover.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  return CropToInk(whole);
}

const std::array<GlyphCoverage, 10>& CountDigits::At(double size) {
  const int key = static_cast<int>(std::lround(size * 4));
  auto found = drawn_.find(key);
  if (found != drawn_.end()) return found->second;
  std::array<GlyphCoverage, 10> digits;
  for (int d = 0; d < 10; ++d)
    digits[static_cast<std::size_t>(d)] = DrawText(font_, size, std::to_string(d));
  return drawn_.emplace(key, std::move(digits)).first->second;
}

const std::vector<double>& CountDigits::SizesFor(int height) {
  auto found = sizes_.find(height);
  if (found != sizes_.end()) return found->second;
  std::vector<double> sizes;
  // A digit is half to nearly all of the font's pixel size high.
  const int smallest = std::max(kSmallestSize, height * 4 * 100 / 95);
  const int largest = std::min(kLargestSize, height * 4 * 2 + 8);
  for (int quarter = smallest; quarter <= largest; ++quarter) {
    // Cropped with a pixel around the ink.
    const GlyphCoverage zero = DrawText(font_, quarter / 4.0, "0");
    if (std::abs(zero.height - 2 - height) <= 1) sizes.push_back(quarter / 4.0);
  }
  return sizes_.emplace(height, std::move(sizes)).first->second;
}

int CountDigits::Read(const Bitmap& window, const Rect& area, const std::array<int, 3>& baize) {
  const int left = std::max(area.left, 0), top = std::max(area.top, 0);
  const int right = std::min(area.right, window.Width() - 1);
  const int bottom = std::min(area.bottom, window.Height() - 1);
  if (right - left < 4 || bottom - top < 4) return -1;
  // How far each pixel is from the table's colour, scaled so that the
  // text's own colour is full coverage.
  GlyphCoverage shown;
  shown.width = right - left + 1;
  shown.height = bottom - top + 1;
  shown.cover.resize(static_cast<std::size_t>(shown.width) *
                     static_cast<std::size_t>(shown.height));
  std::vector<int> distance(shown.cover.size());
  int strongest = 0;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* row = window.Row(y);
    for (int x = left; x <= right; ++x) {
      const std::uint8_t* p = row + 3 * x;
      const int d = std::max(
          {std::abs(p[0] - baize[0]), std::abs(p[1] - baize[1]), std::abs(p[2] - baize[2])});
      distance[static_cast<std::size_t>((y - top) * shown.width + (x - left))] = d;
      strongest = std::max(strongest, d);
    }
  }
  if (strongest < kFaintest) return -1;
  for (std::size_t i = 0; i < distance.size(); ++i)
    shown.cover[i] = static_cast<std::uint8_t>(std::min(255, distance[i] * 255 / strongest));

  // The first line of text from the top: rows with ink, unbroken.
  int lineTop = -1, lineBottom = -1;
  for (int y = 0; y < shown.height; ++y) {
    bool ink = false;
    for (int x = 0; x < shown.width && !ink; ++x) ink = shown.At(x, y) >= kInk;
    if (ink && lineTop < 0) lineTop = y;
    if (ink) lineBottom = y;
    if (!ink && lineTop >= 0) break;
  }
  if (lineTop < 0 || lineBottom - lineTop < 4) return -1;
  // Its glyphs, split at columns without ink.
  std::vector<GlyphCoverage> glyphs;
  int start = -1;
  for (int x = 0; x <= shown.width; ++x) {
    bool ink = false;
    for (int y = lineTop; y <= lineBottom && x < shown.width && !ink; ++y)
      ink = shown.At(x, y) >= kInk;
    if (ink && start < 0) start = x;
    if (!ink && start >= 0) {
      GlyphCoverage part;
      part.width = x - start + 2;
      part.height = lineBottom - lineTop + 3;
      part.cover.resize(static_cast<std::size_t>(part.width) *
                        static_cast<std::size_t>(part.height));
      for (int y = 0; y < part.height; ++y) {
        for (int px = 0; px < part.width; ++px) {
          // Only this glyph's columns: a neighbour's fringe stays out.
          const int sx = start + px - 1;
          const bool own = px > 0 && px < part.width - 1;
          part.cover[static_cast<std::size_t>(y * part.width + px)] =
              static_cast<std::uint8_t>(own ? shown.At(sx, lineTop + y - 1) : 0);
        }
      }
      glyphs.push_back(CropToInk(part));
      start = -1;
    }
  }
  if (glyphs.empty() || glyphs.size() > 3) return -1;

  // The size whose digits fit the glyphs best, then each glyph's digit.
  int best = -1;
  double bestTotal = 1e9;
  for (double size : SizesFor(lineBottom - lineTop + 1)) {
    const std::array<GlyphCoverage, 10>& digits = At(size);
    double total = 0;
    int number = 0;
    bool sure = true;
    for (const GlyphCoverage& glyph : glyphs) {
      double first = 2, second = 2;
      int digit = -1;
      for (int d = 0; d < 10; ++d) {
        const double score = Difference(glyph, digits[static_cast<std::size_t>(d)]);
        if (score < first) {
          second = first;
          first = score;
          digit = d;
        } else if (score < second) {
          second = score;
        }
      }
      total += first;
      number = number * 10 + digit;
      sure = sure && first <= kMatchLimit && second >= first * kSureMargin + kSureGap;
    }
    if (total < bestTotal) {
      bestTotal = total;
      best = sure ? number : -1;
    }
  }
  // A number of several digits never starts with 0.
  if (best >= 0 && glyphs.size() > 1 && best < static_cast<int>(std::pow(10, glyphs.size() - 1)))
    return -1;
  return best;
}

}  // namespace tallowin
