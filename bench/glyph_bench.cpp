// Reading a card corner with a glyph set as large as the card-rank set: 13
// characters with 13 or 14 variants each, 175 records in all. The records are
// rendered shapes (a thick polyline through four pseudo-random points in a
// 10-16 x 12-15 box, with a blank column on each side), coded the way the
// learning mode codes them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vision/image.h"
#include "vision/text_recog.h"

namespace tallowin {
namespace {

constexpr Colour kText = Rgb(51, 51, 51);
constexpr Colour kFace = Rgb(255, 255, 255);
constexpr int kSet = 2005;
constexpr WindowId kGame = 2;
constexpr char kCharacters[] = "23456789AJKQT";
constexpr int kRecords = 175;

struct Random {
  std::uint32_t state;
  int Below(int n) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  }
};

// A shape in a box with a blank column on each side; every column between
// holds ink, so it is cut as one glyph.
Bitmap Shape(std::uint32_t seed) {
  Random random{seed};
  const int inkWidth = 10 + random.Below(7);
  const int height = 12 + random.Below(4);
  Bitmap shape(inkWidth + 2, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < shape.Width(); ++x) shape.SetPixel(x, y, kFace);
  }
  int x0 = 1;
  int y0 = random.Below(height);
  for (int segment = 1; segment <= 3; ++segment) {
    const int x1 = 1 + (inkWidth - 2) * segment / 3;
    const int y1 = random.Below(height);
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) * 2 + 1;
    for (int s = 0; s <= steps; ++s) {
      const int x = x0 + (x1 - x0) * s / steps;
      const int y = y0 + (y1 - y0) * s / steps;
      for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 2; ++dy) {
          if (y + dy < height) shape.SetPixel(x + dx, y + dy, kText);
        }
      }
    }
    x0 = x1;
    y0 = y1;
  }
  return shape;
}

std::vector<int> RankLikeTable() {
  std::vector<int> table = {kSet, 70, 0};
  for (int i = 0; i < kRecords; ++i) {
    std::vector<int> code = GlyphCode(Shape(1000u + static_cast<std::uint32_t>(i)), kFace);
    code.back() = -kCharacters[i % 13];
    table.insert(table.end(), code.begin(), code.end());
  }
  table.push_back(2000);
  return table;
}

// A game capture with a card corner at (400, 300): a 21 x 17 rectangle
// holding one shape.
void ReadCorner(benchmark::State& state, std::uint32_t shapeSeed) {
  ImageState images;
  images.WindowCapture = Bitmap(850, 650);
  const Bitmap shape = Shape(shapeSeed);
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 21; ++x) images.WindowCapture.SetPixel(400 + x, 300 + y, kFace);
  }
  for (int y = 0; y < shape.Height(); ++y) {
    for (int x = 0; x < shape.Width(); ++x) {
      images.WindowCapture.SetPixel(402 + x, 301 + y, shape.Pixel(x, y));
    }
  }
  const std::vector<int> table = RankLikeTable();
  TextRecog recog(images, table);
  recog.SetContext(kGame, 0, 0, kSet);
  std::string text;
  for (auto _ : state) {
    text = recog.ReadText(400, 300, 420, 316, kText, kFace, 25);
    benchmark::DoNotOptimize(text);
  }
  state.SetLabel("read \"" + text + "\"");
}

// A stored shape (record 100), and one that is in no record (the label says
// what it reads as).
void BM_ReadTextCardCorner(benchmark::State& state) {
  ReadCorner(state, 1100);
}
void BM_ReadTextCardCornerNotStored(benchmark::State& state) {
  ReadCorner(state, 7);
}
BENCHMARK(BM_ReadTextCardCorner)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadTextCardCornerNotStored)->Unit(benchmark::kMicrosecond);

void BM_MatchGlyph(benchmark::State& state) {
  const std::vector<int> table = RankLikeTable();
  ImageState images;
  TextRecog recog(images, table);
  recog.SetContext(kGame, 0, 0, kSet);
  const Bitmap glyph = Shape(7);
  for (auto _ : state) benchmark::DoNotOptimize(recog.MatchGlyph(glyph, kFace, false));
}
BENCHMARK(BM_MatchGlyph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallowin
