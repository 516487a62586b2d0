#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "games/pysolfc/pysol_cardset.h"

namespace tallowin {

// How much of a pixel one glyph covers, 0..255, row by row from the top.
struct GlyphCoverage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> cover;
  int At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height
               ? 0
               : cover[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
  }
};

// The digits PySolFC prints under its stock and waste in the table's font
// (Helvetica as fontconfig finds it, as Tk draws it, unless its settings
// name another). They are drawn here with the same font at the pixel size
// the screen shows, told by the digits' height, and cropped to their ink.
class CountDigits {
 public:
  explicit CountDigits(TableFont font = {}) : font_(std::move(font)) {}

  // The number printed in `area` of the window (digits of any colour on the
  // table's colour `baize`, blue-green-red); -1 when the area shows no
  // number, or one not read for sure.
  int Read(const Bitmap& window, const Rect& area, const std::array<int, 3>& baize);

 private:
  // The ten digits drawn at pixel size `size`, each cropped to its ink.
  const std::array<GlyphCoverage, 10>& At(double size);
  // The sizes whose digits are `height` pixels high, drawn once per height.
  const std::vector<double>& SizesFor(int height);

  TableFont font_;
  std::map<int, std::array<GlyphCoverage, 10>> drawn_;  // by size in quarter pixels
  std::map<int, std::vector<double>> sizes_;            // by digit height
};

// The coverage of a run of text drawn with a font at a pixel size, cropped
// to its ink; empty when nothing was drawn.
GlyphCoverage DrawText(const TableFont& font, double pixelSize, const std::string& text);

}  // namespace tallowin
