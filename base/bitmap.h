#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/geometry.h"

namespace tallowin {

// An owned 24-bit picture laid out as the image operations read it: rows
// stored bottom-up, three bytes per pixel in the order blue, green, red, each
// stored row padded to a multiple of 4 bytes. Row y counts from the top of
// the image and lives in stored row Height() - 1 - y.
class Bitmap {
 public:
  Bitmap() = default;
  // A black picture; a non-positive size gives an empty one.
  Bitmap(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  int Stride() const { return StrideFor(width_); }
  static int StrideFor(int width) { return (width * 3 + 3) & ~3; }

  // Stored bytes, bottom row first.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

  // First byte (blue) of row y, counted from the top. y must be in range.
  const std::uint8_t* Row(int y) const { return bytes_.data() + RowOffset(y); }
  std::uint8_t* Row(int y) { return bytes_.data() + RowOffset(y); }

  // Pixel access with (0, 0) at the top-left. Out-of-range reads give 0 and
  // out-of-range writes do nothing.
  Colour Pixel(int x, int y) const;
  void SetPixel(int x, int y, Colour colour);
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  std::size_t RowOffset(int y) const {
    return static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(Stride());
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace tallowin
