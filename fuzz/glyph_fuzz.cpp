// Fuzz target: the glyph reader. The first byte picks what comes from the
// input: a picture read with the stored glyph table, or a glyph table (and
// the picture after it) read with each other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/debug_log.h"
#include "vision/glyph_table.h"
#include "vision/image.h"
#include "vision/text_recog.h"

namespace {

using namespace tallowin;

constexpr WindowId kWindow = 2;  // not the desktop: reads the window capture
constexpr int kSets[] = {kGlyphSetNumbers, kGlyphSetSmallNumbers, kGlyphSetSuits,
                         kGlyphSetRanks,   kGlyphSetDigits,       1234};

// Two-colour pixels from the bits of the bytes: ink (51,51,51) or white.
Bitmap PictureFrom(std::span<const std::uint8_t> bytes, int width, int height) {
  Bitmap picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t bit = static_cast<std::size_t>(y) * width + x;
      const bool ink = bit / 8 < bytes.size() && (bytes[bit / 8] >> (bit % 8)) & 1;
      picture.SetPixel(x, y, ink ? Rgb(51, 51, 51) : Rgb(255, 255, 255));
    }
  }
  return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;

  const bool ownTable = data[0] & 1;
  const bool learn = data[0] & 2;
  const int set = kSets[data[1] % std::size(kSets)];
  const int width = 1 + data[2] % 64;
  const int height = 1 + data[3] % 32;
  std::span<const std::uint8_t> rest(data + 4, size - 4);

  std::vector<int> table;
  if (ownTable) {
    // Little-endian 16-bit signed entries up to a 0xFFFF 0xFFFF mark.
    std::size_t i = 0;
    for (; i + 1 < rest.size(); i += 2) {
      if (rest[i] == 0xFF && rest[i + 1] == 0xFF) break;
      table.push_back(static_cast<std::int16_t>(rest[i] | rest[i + 1] << 8));
    }
    rest = rest.subspan(std::min(rest.size(), i + 2));
  }
  ImageState images;
  TextRecog recog = ownTable ? TextRecog(images, table) : TextRecog(images);
  recog.SetLearnFolder("/nonexistent/unknown/");  // no learning folder
  recog.SetLearnLog(DebugLog([](const std::string&) {}));
  recog.SetContext(kWindow, 0, 0, set);
  images.WindowCapture = PictureFrom(rest, width, height);
  recog.ReadText(0, 0, width - 1, height - 1, Rgb(51, 51, 51), Rgb(255, 255, 255), 25,
                 {.learn = learn});
  TextRecog::ParseNumber(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
