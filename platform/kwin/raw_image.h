#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/bitmap.h"

typedef struct _GVariant GVariant;

namespace tallowin::kwin {

// The picture KWin's ScreenShot2 writes into the pipe: rows top-down,
// `stride` bytes apart, pixels in a QImage format.
struct RawImage {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::uint32_t format = 0;  // QImage::Format
  std::size_t Size() const { return static_cast<std::size_t>(stride) * height; }
};

// QImage formats KWin writes: 32-bit ones in the machine's order (on a
// little-endian machine blue, green, red, alpha), and byte-ordered ones.
enum QImageFormat : std::uint32_t {
  kFormatRgb32 = 4,
  kFormatArgb32 = 5,
  kFormatArgb32Premultiplied = 6,
  kFormatRgb888 = 13,
  kFormatRgbx8888 = 16,
  kFormatRgba8888 = 17,
  kFormatRgba8888Premultiplied = 18,
  kFormatBgr888 = 29,
};

// Bytes per pixel of a format this backend reads; 0 for any other.
int BytesPerPixel(std::uint32_t format);

// The picture described by a ScreenShot2 reply's map (a{sv}: "type" "raw",
// "width", "height", "stride", "format" as unsigned integers); nullopt for a
// reply of another type, a format this backend cannot read, or a size that
// does not add up (a stride shorter than a row, nothing to read).
std::optional<RawImage> RawImageOf(GVariant* results);

// Copies the picture into `out` with its top-left at (left, top) of `out`,
// dropping what falls outside; false (nothing copied) when `bytes` holds less
// than the picture or the format is unknown.
bool CopyRaw(const RawImage& image, std::span<const std::uint8_t> bytes, Bitmap& out, int left,
             int top);

}  // namespace tallowin::kwin
