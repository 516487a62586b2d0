#include "vision/image_search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <numeric>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tallowin {
namespace {

// Candidates are compared 16 bytes at a time. A byte h matches its needle
// byte within the tolerance when (uint8)(h - low) <= span: wrapping makes
// bytes below `low` large, so one unsigned compare covers both sides.
constexpr int kLane = 16;
constexpr int kBlock = 48;  // 16 pixels: three lanes that start on a pixel
// One bit per pixel of a 48-bit block mask: the bit of its blue byte.
constexpr std::uint64_t kPixelStarts = 0x249249249249ull;

int RoundUp(int value, int step) {
  return (value + step - 1) / step * step;
}

// Bit count without the library call that std::popcount becomes when the
// target may lack the instruction.
inline int CountBits(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ull;
  x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

// The needle as per-byte ranges, each row padded to whole lanes with bytes
// that match anything. Rows are kept in the order they are compared: the
// ones with most pixels unlike the needle's commonest colour first, since
// they reject a wrong candidate soonest. The verdict, a count of mismatches
// against a budget, does not depend on that order.
class NeedleRanges {
 public:
  NeedleRanges(const Bitmap& needle, int tolerance)
      : height_(needle.Height()),
        rowBytes_(needle.Width() * 3),
        paddedRow_(RoundUp(rowBytes_, kLane)),
        rows_(CompareOrder(needle)),
        low_(static_cast<std::size_t>(paddedRow_) * height_, 0),
        span_(low_.size(), 0xFF) {
    for (int k = 0; k < height_; ++k) {
      const std::uint8_t* row = needle.Row(rows_[k]);
      for (int i = 0; i < rowBytes_; ++i) {
        const int low = std::max(0, row[i] - tolerance);
        const int high = std::min(255, row[i] + tolerance);
        low_[Index(k, i)] = static_cast<std::uint8_t>(low);
        span_[Index(k, i)] = static_cast<std::uint8_t>(high - low);
      }
    }
  }

  int PaddedRow() const { return paddedRow_; }

  // Mismatching pixels of the candidate whose top-left pixel is at `pixel`
  // in rows `stride` bytes apart, counted until they exceed `budget`.
  int Mismatches(const std::uint8_t* topLeft, std::size_t stride, int budget) const {
    int misses = 0;
    const std::uint8_t* low = low_.data();
    const std::uint8_t* span = span_.data();
    for (int k = 0; k < height_; ++k) {
      const std::uint8_t* pixel = topLeft + static_cast<std::size_t>(rows_[k]) * stride;
      for (int block = 0; block < rowBytes_; block += kBlock) {
        const int lanes = std::min(kBlock, paddedRow_ - block);
        std::uint64_t outside = 0;
        for (int lane = 0; lane < lanes; lane += kLane) {
          const int at = block + lane;
          outside |= static_cast<std::uint64_t>(LaneOutside(pixel + at, low + at, span + at))
                     << lane;
        }
        // A pixel mismatches when any of its three bytes does.
        misses += CountBits((outside | outside >> 1 | outside >> 2) & kPixelStarts);
      }
      // Checking once per row gives the same verdict as checking per pixel.
      if (misses > budget) return misses;
      low += paddedRow_;
      span += paddedRow_;
    }
    return misses;
  }

 private:
  std::size_t Index(int k, int i) const { return static_cast<std::size_t>(k) * paddedRow_ + i; }

  static std::vector<int> CompareOrder(const Bitmap& needle) {
    std::map<Colour, int> uses;
    for (int y = 0; y < needle.Height(); ++y) {
      for (int x = 0; x < needle.Width(); ++x) ++uses[needle.Pixel(x, y)];
    }
    const Colour common =
        std::max_element(uses.begin(), uses.end(), [](const auto& a, const auto& b) {
          return a.second < b.second;
        })->first;
    std::vector<int> unlike(needle.Height(), 0);
    for (int y = 0; y < needle.Height(); ++y) {
      for (int x = 0; x < needle.Width(); ++x) unlike[y] += needle.Pixel(x, y) != common;
    }
    std::vector<int> order(needle.Height());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return unlike[a] > unlike[b]; });
    return order;
  }

  // One bit per byte of the lane that lies outside its range.
  static std::uint32_t LaneOutside(const std::uint8_t* pixel, const std::uint8_t* low,
                                   const std::uint8_t* span) {
#if defined(__SSE2__)
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
    const __m128i offset =
        _mm_sub_epi8(value, _mm_loadu_si128(reinterpret_cast<const __m128i*>(low)));
    const __m128i limit = _mm_loadu_si128(reinterpret_cast<const __m128i*>(span));
    const __m128i inside = _mm_cmpeq_epi8(_mm_max_epu8(offset, limit), limit);
    return ~static_cast<std::uint32_t>(_mm_movemask_epi8(inside)) & 0xFFFFu;
#else
    std::uint32_t bits = 0;
    for (int i = 0; i < kLane; ++i) {
      bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(pixel[i] - low[i]) > span[i])
              << i;
    }
    return bits;
#endif
  }

  int height_;
  int rowBytes_;
  int paddedRow_;
  std::vector<int> rows_;  // needle rows in comparing order
  std::vector<std::uint8_t> low_;
  std::vector<std::uint8_t> span_;
};

// The haystack's rows from the top, each followed by enough spare bytes that
// a needle row's last lane may read past the haystack's right edge.
struct PaddedRows {
  PaddedRows(const Bitmap& bitmap, int spare)
      : stride(static_cast<std::size_t>(bitmap.Width()) * 3 + spare),
        bytes(stride * bitmap.Height(), 0) {
    for (int y = 0; y < bitmap.Height(); ++y) {
      std::memcpy(bytes.data() + y * stride, bitmap.Row(y),
                  static_cast<std::size_t>(bitmap.Width()) * 3);
    }
  }
  std::size_t stride;
  std::vector<std::uint8_t> bytes;
};

}  // namespace

bool SearchSubImage(const Bitmap& haystack, const Bitmap& needle, int tolerance, int budget,
                    Point& found) {
  if (needle.Empty() || haystack.Empty()) return false;
  const int w = needle.Width();
  const int h = needle.Height();
  if (haystack.Width() < w || haystack.Height() < h) return false;
  if (tolerance < 0) {
    // Nothing matches any colour: only a budget of the whole needle passes,
    // and then the first candidate does.
    if (budget < w * h) return false;
    found = {w / 2, h / 2};
    return true;
  }
  const NeedleRanges ranges(needle, std::min(tolerance, 255));
  const PaddedRows rows(haystack, ranges.PaddedRow() - w * 3);
  for (int y = 0; y + h <= haystack.Height(); ++y) {
    const std::uint8_t* line = rows.bytes.data() + y * rows.stride;
    for (int x = 0; x + w <= haystack.Width(); ++x) {
      if (ranges.Mismatches(line + x * 3, rows.stride, budget) <= budget) {
        found = {x + w / 2, y + h / 2};
        return true;
      }
    }
  }
  return false;
}

}  // namespace tallowin
