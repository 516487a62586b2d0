/*
 * Allocates zeroed picture storage and gives bounds-checked access to single pixels, translating
 * between Colour and the stored byte order.
 */
#include "base/bitmap.h"

namespace tallowin {

Bitmap::Bitmap(int width, int height) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  // Padding counts too: 5 by 2 pixels take 16 bytes a row, 32 in all.
  bytes_.assign(static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height), 0);
}

Colour Bitmap::Pixel(int x, int y) const {
  if (!Contains(x, y)) return 0;
  const std::uint8_t* p = Row(y) + x * 3;
  return Rgb(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int x, int y, Colour colour) {
  if (!Contains(x, y)) return;
  std::uint8_t* p = Row(y) + x * 3;
  p[0] = static_cast<std::uint8_t>(BlueOf(colour));
  p[1] = static_cast<std::uint8_t>(GreenOf(colour));
  p[2] = static_cast<std::uint8_t>(RedOf(colour));
}

}  // namespace tallowin
