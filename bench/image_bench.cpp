#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "vision/image.h"

namespace tallowin {
namespace {

constexpr Colour kTeal = Rgb(16, 84, 92);
constexpr Colour kKhaki = Rgb(189, 183, 107);
constexpr WindowId kGameWindow = 2;  // any window but the desktop reads the capture

// Small deterministic noise so that the capture is not one flat colour.
class Noise {
 public:
  int Next(int range) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 16) % static_cast<std::uint32_t>(range));
  }

 private:
  std::uint32_t state_ = 12345;
};

Colour Jitter(Colour c, Noise& noise, int amount) {
  auto channel = [&](int v) { return std::clamp(v + noise.Next(2 * amount + 1) - amount, 0, 255); };
  return Rgb(channel(RedOf(c)), channel(GreenOf(c)), channel(BlueOf(c)));
}

// A 19 x 19 piece of artwork: a khaki diamond on dark teal, like the marker
// pictures the locate pass looks for.
Bitmap Marker() {
  Bitmap marker(19, 19);
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 19; ++x) {
      const bool shape = std::abs(x - 9) + std::abs(y - 9) <= 6;
      marker.SetPixel(x, y, shape ? kKhaki : kTeal);
    }
  }
  return marker;
}

// An 850 x 650 game capture: teal felt with some noise, white cards with red
// and dark marks, and khaki blobs that look a little like the marker.
Bitmap GameCapture() {
  Noise noise;
  Bitmap capture(850, 650);
  for (int y = 0; y < 650; ++y) {
    for (int x = 0; x < 850; ++x) capture.SetPixel(x, y, Jitter(kTeal, noise, 10));
  }
  for (int card = 0; card < 28; ++card) {
    const int left = 60 + (card % 10) * 72;
    const int top = 60 + (card / 10) * 110;
    for (int y = top; y < top + 96; ++y) {
      for (int x = left; x < left + 68; ++x) {
        const bool mark = (x - left) < 14 && (y - top) < 30;
        capture.SetPixel(x, y, mark ? Rgb(180, 0, 0) : Jitter(Rgb(250, 250, 250), noise, 4));
      }
    }
  }
  for (int blob = 0; blob < 40; ++blob) {
    const int cx = 20 + noise.Next(800);
    const int cy = 20 + noise.Next(600);
    for (int y = -4; y <= 4; ++y) {
      for (int x = -4; x <= 4; ++x) capture.SetPixel(cx + x, cy + y, Jitter(kKhaki, noise, 12));
    }
  }
  return capture;
}

// The locate pass's marker search: a 19 x 19 template at 10 % with
// tolerance 35 over a quarter of the capture (425 x 325), here with the
// marker absent so that every candidate is tried.
void BM_FuzzyMarkerSearchQuarter(benchmark::State& state) {
  ImageState images;
  images.WindowCapture = GameCapture();
  const Bitmap marker = Marker();
  for (auto _ : state) {
    Point found{-1, -1};
    benchmark::DoNotOptimize(
        FindImageFuzzyInRegion(images, kGameWindow, marker, found, 425, 325, 849, 649, 10, 35));
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FuzzyMarkerSearchQuarter)->Unit(benchmark::kMillisecond);

// The same search where the marker shows near the far corner of the area.
void BM_FuzzyMarkerSearchQuarterFound(benchmark::State& state) {
  ImageState images;
  images.WindowCapture = GameCapture();
  const Bitmap marker = Marker();
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 19; ++x)
      images.WindowCapture.SetPixel(820 + x, 620 + y, marker.Pixel(x, y));
  }
  for (auto _ : state) {
    Point found{-1, -1};
    if (!FindImageFuzzyInRegion(images, kGameWindow, marker, found, 425, 325, 849, 649, 10, 35)) {
      state.SkipWithError("marker not found");
      break;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FuzzyMarkerSearchQuarterFound)->Unit(benchmark::kMillisecond);

// The worst case for the same search: flat felt that matches the template's
// background everywhere, and a template with two artwork pixels in every row
// (38 in all, two over the budget), so that every candidate is compared to
// its last row.
void BM_FuzzySearchWorstCase(benchmark::State& state) {
  ImageState images;
  images.WindowCapture = Bitmap(850, 650);
  for (int y = 0; y < 650; ++y) {
    for (int x = 0; x < 850; ++x) images.WindowCapture.SetPixel(x, y, kTeal);
  }
  Bitmap marker(19, 19);
  for (int y = 0; y < 19; ++y) {
    for (int x = 0; x < 19; ++x) {
      marker.SetPixel(x, y, x == y || x == 18 - y || (y == 9 && x == 0) ? kKhaki : kTeal);
    }
  }
  for (auto _ : state) {
    Point found{-1, -1};
    benchmark::DoNotOptimize(
        FindImageFuzzyInRegion(images, kGameWindow, marker, found, 425, 325, 849, 649, 10, 35));
  }
}
BENCHMARK(BM_FuzzySearchWorstCase)->Unit(benchmark::kMillisecond);

// The crop alone, the part of the search that is not candidate testing.
void BM_CropQuarter(benchmark::State& state) {
  const Bitmap capture = GameCapture();
  for (auto _ : state) benchmark::DoNotOptimize(CropBitmap(capture, 425, 325, 849, 649));
}
BENCHMARK(BM_CropQuarter)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallowin
