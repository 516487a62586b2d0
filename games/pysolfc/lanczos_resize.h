#pragma once

#include <cstdint>
#include <vector>

namespace tallowin {

// A picture of four channels a pixel (any order, alpha last), row by row.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Resizes as Python's imaging library does with its Lanczos filter (which
// PySolFC scales its cards with): alpha premultiplied, the rows first, then
// the columns, each pass rounded to eight bits in fixed point. Cards scaled
// the same way match the screen's pixels exactly.
RgbaPicture LanczosResize(const RgbaPicture& in, int width, int height);

}  // namespace tallowin
