#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"

// Glyph comparison on bit pictures: stored glyph records and cut glyphs are
// both turned into rows of 64-bit ink masks, so that counting overlapping ink
// is a few AND and popcount steps per row.

namespace tallowin {

struct GlyphPicture {
  char character = '.';
  int width = 0;
  int height = 0;
  int words = 0;  // 64-bit words per row
  int ink = 0;    // ink pixels in all
  // height * words masks; bit x % 64 of word x / 64 of a row is its column x.
  std::vector<std::uint64_t> rows;

  std::span<const std::uint64_t> Row(int y) const {
    return {rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(words),
            static_cast<std::size_t>(words)};
  }
};

// Ink is every pixel whose blue, green and red bytes are not exactly those of
// `background`.
GlyphPicture PictureOfGlyph(const Bitmap& glyph, Colour background);

// The overlap score of two pictures laid over each other with their top-left
// corners together: the ink pixels they share, in percent of the larger of
// their ink totals, in single precision and truncated; 0 when neither has ink.
int GlyphScore(const GlyphPicture& a, const GlyphPicture& b);

// The stored glyph sets of a glyph table, decoded once.
class GlyphLibrary {
 public:
  struct Set {
    int id = 0;
    int threshold = 0;
    std::vector<GlyphPicture> glyphs;  // table order
  };

  explicit GlyphLibrary(std::span<const int> table);

  // The decoded GlyphTable, shared by every reader of the process.
  static std::shared_ptr<const GlyphLibrary> Standard();

  const Set* Find(int id) const;

  // The character of the first glyph with the best score, counting only
  // scores of at least `threshold`; '.' when none qualifies (a score of 0
  // never does).
  static char BestMatch(const Set& set, const GlyphPicture& glyph, int threshold);

 private:
  std::vector<Set> sets_;
};

// Decodes one glyph record (rows of runs, each ended by 0, then the
// character's code). A record cut short gives a picture of the rows read.
GlyphPicture DecodeGlyphRecord(std::span<const int> record);

}  // namespace tallowin
