#pragma once

#include <cstdint>

#include "base/geometry.h"

namespace tallowin {

// Captures larger than this on a side are refused: no screen is that large,
// and such a rectangle comes from a computation gone wrong.
inline constexpr std::int64_t kMaxCaptureSide = 1 << 15;

// Whether an inclusive rectangle names a capture the backends will take:
// not inverted and not absurdly large (computed without overflow).
inline bool CapturableSize(const Rect& inclusive) {
  const std::int64_t width = std::int64_t{inclusive.right} - inclusive.left + 1;
  const std::int64_t height = std::int64_t{inclusive.bottom} - inclusive.top + 1;
  return width >= 1 && height >= 1 && width <= kMaxCaptureSide && height <= kMaxCaptureSide;
}

}  // namespace tallowin
