#pragma once

#include <cstdint>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin::portal {

// How a frame's four bytes a pixel are ordered in memory. The fourth byte
// (padding or alpha) is never read: the compositor's frames are opaque.
enum class PixelOrder {
  kBgrx,  // blue, green, red, x: SPA's BGRx and BGRA
  kRgbx,  // red, green, blue, x: SPA's RGBx and RGBA
};

// One frame of the screen cast as it came from the stream: rows top-down,
// `stride` bytes apart (at least width * 4).
struct StreamFrame {
  int width = 0;
  int height = 0;
  int stride = 0;
  PixelOrder order = PixelOrder::kBgrx;
  std::vector<std::uint8_t> bytes;  // stride * height

  // The sizes agree with each other and with the bytes.
  bool Valid() const;
};

// Copies the inclusive rectangle of `frame` (in frame coordinates) into
// `out`; parts outside the frame come out black. False (and `out` empty) for
// a rectangle that names no capture or a frame that is not valid.
bool CopyFrameRegion(const StreamFrame& frame, const Rect& inclusive, Bitmap& out);

// The frame's pixels copied from a buffer the stream lent: rows `stride`
// bytes apart, of which width * 4 are kept. Empty frame (Valid() false) when
// the buffer is too short for the sizes.
StreamFrame FrameFromBuffer(const std::uint8_t* data, std::size_t size, int width, int height,
                            int stride, PixelOrder order);

}  // namespace tallowin::portal
