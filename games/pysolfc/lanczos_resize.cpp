/*
 * Scales a four-channel picture in two separable passes, across the rows and then down the
 * columns, with colours multiplied by alpha beforehand and divided by it afterwards. For each axis
 * whose size changes, a table of integer weights is worked out once and shared by every row or
 * column. The second pass reads the first one's output, already rounded to bytes, so swapping the
 * passes or keeping more precision between them would change the resulting pixels.
 */
#include "games/pysolfc/lanczos_resize.h"

#include <algorithm>
#include <cmath>

namespace tallowin {

namespace {

constexpr int kPrecisionBits = 32 - 8 - 2;
// Must agree with the cut-off in Lanczos, which is zero from 3.0 outwards.
constexpr double kSupport = 3.0;

double Sinc(double x) {
  if (x == 0.0) return 1.0;
  x *= M_PI;
  return std::sin(x) / x;
}

double Lanczos(double x) {
  if (x > -3.0 && x < 3.0) return Sinc(x) * Sinc(x / 3.0);
  return 0.0;
}

// The kernel has negative lobes, so a weighted sum can fall below 0 or rise above 255 and is
// clamped. Callers start their sums at half a unit, which makes the shift round.
std::uint8_t Clip8(long long v) {
  v >>= kPrecisionBits;
  return static_cast<std::uint8_t>(std::clamp<long long>(v, 0, 255));
}

// Per output pixel: the first input pixel and fixed-point weights.
struct Coefficients {
  std::vector<int> first;
  std::vector<std::vector<int>> weights;
};

// Shrinking widens the kernel by the scale so that each input pixel still contributes. From 100 to
// 50 pixels the support is 6; output 0 has its centre at 1.0 and takes inputs 0 to 6, the window
// being cut at the picture's edge.
Coefficients Precompute(int inSize, int outSize) {
  const double scale = static_cast<double>(inSize) / outSize;
  const double filterScale = std::max(scale, 1.0);
  const double support = kSupport * filterScale;
  Coefficients c;
  c.first.resize(static_cast<std::size_t>(outSize));
  c.weights.resize(static_cast<std::size_t>(outSize));
  for (int xx = 0; xx < outSize; ++xx) {
    const double centre = (xx + 0.5) * scale;
    const double ss = 1.0 / filterScale;
    const int xmin = std::max(static_cast<int>(centre - support + 0.5), 0);
    const int xmax = std::min(static_cast<int>(centre + support + 0.5), inSize) - xmin;
    std::vector<double> k(static_cast<std::size_t>(std::max(xmax, 0)));
    double total = 0;
    for (int x = 0; x < xmax; ++x) {
      k[static_cast<std::size_t>(x)] = Lanczos((x + xmin - centre + 0.5) * ss);
      total += k[static_cast<std::size_t>(x)];
    }
    std::vector<int>& w = c.weights[static_cast<std::size_t>(xx)];
    for (double v : k) {
      // Dividing by the total makes the weights add up to one, also where the edge cuts the
      // window, so flat areas keep their colour.
      const double n = total != 0.0 ? v / total : 0.0;
      w.push_back(static_cast<int>(n < 0 ? std::trunc(-0.5 + n * (1 << kPrecisionBits))
                                         : std::trunc(0.5 + n * (1 << kPrecisionBits))));
    }
    c.first[static_cast<std::size_t>(xx)] = xmin;
  }
  return c;
}

// Gives a * b / 255 rounded, without dividing: 128 and 128 give 64, 255 and 255 give 255.
std::uint8_t MulDiv255(int a, int b) {
  const int t = a * b + 128;
  return static_cast<std::uint8_t>(((t >> 8) + t) >> 8);
}

}  // namespace

RgbaPicture LanczosResize(const RgbaPicture& in, int width, int height) {
  RgbaPicture out;
  if (in.width <= 0 || in.height <= 0 || width <= 0 || height <= 0) return out;
  // Premultiplied alpha, as the library resizes pictures with an alpha channel.
  std::vector<std::uint8_t> src = in.pixels;
  for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
    for (int c = 0; c < 3; ++c) src[i + c] = MulDiv255(src[i + c], src[i + 3]);
  }
  // The rows.
  std::vector<std::uint8_t> mid = src;
  int midWidth = in.width;
  // An axis that keeps its size is skipped, and its pixels pass through unfiltered.
  if (width != in.width) {
    const Coefficients h = Precompute(in.width, width);
    mid.assign(static_cast<std::size_t>(width) * in.height * 4, 0);
    for (int y = 0; y < in.height; ++y) {
      for (int x = 0; x < width; ++x) {
        const auto& w = h.weights[static_cast<std::size_t>(x)];
        const int first = h.first[static_cast<std::size_t>(x)];
        for (int c = 0; c < 4; ++c) {
          long long ss = 1LL << (kPrecisionBits - 1);
          for (std::size_t i = 0; i < w.size(); ++i)
            ss += static_cast<long long>(
                      src[(static_cast<std::size_t>(y) * in.width + first + i) * 4 + c]) *
                  w[i];
          mid[(static_cast<std::size_t>(y) * width + x) * 4 + c] = Clip8(ss);
        }
      }
    }
    midWidth = width;
  }
  // The columns.
  std::vector<std::uint8_t> dst = mid;
  if (height != in.height) {
    const Coefficients v = Precompute(in.height, height);
    dst.assign(static_cast<std::size_t>(midWidth) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
      const auto& w = v.weights[static_cast<std::size_t>(y)];
      const int first = v.first[static_cast<std::size_t>(y)];
      for (int x = 0; x < midWidth; ++x) {
        for (int c = 0; c < 4; ++c) {
          long long ss = 1LL << (kPrecisionBits - 1);
          for (std::size_t i = 0; i < w.size(); ++i)
            ss += static_cast<long long>(
                      mid[((first + i) * static_cast<std::size_t>(midWidth) + x) * 4 + c]) *
                  w[i];
          dst[(static_cast<std::size_t>(y) * midWidth + x) * 4 + c] = Clip8(ss);
        }
      }
    }
  }
  // Back to straight alpha.
  for (std::size_t i = 0; i + 3 < dst.size(); i += 4) {
    // Fully transparent pixels become black, which avoids a division by zero. Filtering can leave
    // a colour above its alpha: 130 over 128 gives 258, capped at 255.
    const int a = dst[i + 3];
    for (int c = 0; c < 3; ++c)
      dst[i + c] = a == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, dst[i + c] * 255 / a));
  }
  out.width = width;
  out.height = height;
  out.pixels = std::move(dst);
  return out;
}

}  // namespace tallowin
