#pragma once

#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "history/chart_model.h"

namespace tallowin {

// A small rasterizer for the chart: filled rectangles, the area under a line
// and thick lines, both anti-aliased, and labels in a built-in pixel font of
// the characters "0123456789%" (others are left blank). Draws into a bitmap
// it does not own; everything outside the bitmap is clipped.
class ChartCanvas {
 public:
  explicit ChartCanvas(Bitmap& bitmap) : bitmap_(bitmap) {}

  void Fill(Colour colour);
  void FillRect(const ChartRect& rect);
  // Fills between the line (left to right) and the horizontal `baseline`
  // below it, over the line's x range.
  void FillUnder(const std::vector<ChartPoint>& line, double baseline, Colour colour,
                 double opacity);
  // Strokes the line `width` pixels wide with round joins and ends.
  void Stroke(const std::vector<ChartPoint>& line, double width, Colour colour);
  // The label at its height, in whole multiples of the font's 7 pixels.
  void Text(const ChartText& text);

 private:
  void Blend(int x, int y, Colour colour, double amount);

  Bitmap& bitmap_;
};

}  // namespace tallowin
