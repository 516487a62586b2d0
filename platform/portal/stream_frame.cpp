/*
 * Turns a buffer lent by the stream into a frame with its own bytes, and cuts bitmaps of three
 * bytes a pixel out of such frames. FrameFromBuffer drops the row padding but leaves the pixel
 * order as it came, noted in the frame; CopyFrameRegion settles that order while copying. Sizes
 * that do not fit give an empty result in both.
 */
#include "platform/portal/stream_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/capture_limits.h"

namespace tallowin::portal {

bool StreamFrame::Valid() const {
  if (width <= 0 || height <= 0 || stride < width * 4) return false;
  return bytes.size() >= std::size_t(stride) * std::size_t(height);
}

StreamFrame FrameFromBuffer(const std::uint8_t* data, std::size_t size, int width, int height,
                            int stride, PixelOrder order) {
  StreamFrame frame;
  if (!data || width <= 0 || height <= 0 || width > kMaxCaptureSide || height > kMaxCaptureSide ||
      stride < width * 4)
    return frame;
  // The last row needs only its pixels, not the padding after them.
  const std::size_t needed = std::size_t(stride) * std::size_t(height - 1) + std::size_t(width) * 4;
  // At 100 by 2 pixels with a stride of 448, the buffer must hold 448 + 400 = 848 bytes, not 896.
  if (size < needed) return frame;
  frame.width = width;
  frame.height = height;
  frame.stride = width * 4;
  frame.order = order;
  frame.bytes.resize(std::size_t(frame.stride) * std::size_t(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(frame.bytes.data() + std::size_t(y) * std::size_t(frame.stride),
                data + std::size_t(y) * std::size_t(stride), std::size_t(frame.stride));
  return frame;
}

bool CopyFrameRegion(const StreamFrame& frame, const Rect& inclusive, Bitmap& out) {
  out = Bitmap();
  if (!CapturableSize(inclusive) || !frame.Valid()) return false;
  out = Bitmap(inclusive.right - inclusive.left + 1, inclusive.bottom - inclusive.top + 1);
  // Clips to the frame and makes right and bottom exclusive. A rectangle from -10 to 9 copies
  // frame columns 0 to 9 into bitmap columns 10 to 19.
  const int left = std::max(inclusive.left, 0);
  const int top = std::max(inclusive.top, 0);
  const int right = std::min(inclusive.right + 1, frame.width);
  const int bottom = std::min(inclusive.bottom + 1, frame.height);
  // Blue, green, red as the bitmap stores them, from either order.
  const int blue = frame.order == PixelOrder::kBgrx ? 0 : 2;
  // Green is at 1 in both orders, so only blue and red trade places between 0 and 2.
  const int red = 2 - blue;
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* in =
        frame.bytes.data() + std::size_t(y) * std::size_t(frame.stride) + std::size_t(left) * 4;
    std::uint8_t* row = out.Row(y - inclusive.top) + std::size_t(left - inclusive.left) * 3;
    for (int x = left; x < right; ++x, in += 4, row += 3) {
      row[0] = in[blue];
      row[1] = in[1];
      row[2] = in[red];
    }
  }
  return true;
}

}  // namespace tallowin::portal
