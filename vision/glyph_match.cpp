#include "vision/glyph_match.h"

#include <algorithm>
#include <bit>

#include "vision/glyph_table.h"

namespace tallowin {

namespace {

int WordsFor(int width) {
  return (width + 63) / 64;
}

void SetInk(GlyphPicture& picture, int x, int y) {
  const std::size_t word =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.words) + x / 64;
  picture.rows[word] |= std::uint64_t{1} << (x % 64);
}

float ScoreOf(int overlap, int largerInk) {
  return static_cast<float>(overlap) / static_cast<float>(largerInk) * 100.0f;
}

// Splits a set's records at their closing character codes.
std::vector<std::span<const int>> SplitRecords(std::span<const int> records) {
  std::vector<std::span<const int>> result;
  std::size_t start = 0;
  bool rowStart = true;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const int value = records[i];
    if (value < 0 && rowStart) {
      result.push_back(records.subspan(start, i + 1 - start));
      start = i + 1;
      continue;
    }
    rowStart = value == 0;
  }
  return result;
}

}  // namespace

GlyphPicture PictureOfGlyph(const Bitmap& glyph, Colour background) {
  GlyphPicture picture;
  picture.width = glyph.Width();
  picture.height = glyph.Height();
  picture.words = WordsFor(picture.width);
  picture.rows.assign(static_cast<std::size_t>(picture.height) * picture.words, 0);
  const auto blue = static_cast<std::uint8_t>(BlueOf(background));
  const auto green = static_cast<std::uint8_t>(GreenOf(background));
  const auto red = static_cast<std::uint8_t>(RedOf(background));
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* pixel = glyph.Row(y);
    for (int x = 0; x < picture.width; ++x, pixel += 3) {
      if (pixel[0] != blue || pixel[1] != green || pixel[2] != red) {
        SetInk(picture, x, y);
        ++picture.ink;
      }
    }
  }
  return picture;
}

// On x86 the score is built twice, with and without the processor's
// population-count instruction, and the loader picks the one that runs here.
#if defined(__x86_64__) || defined(__i386__)
#define TALLOWIN_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define TALLOWIN_POPCOUNT_CLONES
#endif

TALLOWIN_POPCOUNT_CLONES int GlyphScore(const GlyphPicture& a, const GlyphPicture& b) {
  const int larger = std::max(a.ink, b.ink);
  if (larger == 0) return 0;
  const int rows = std::min(a.height, b.height);
  const int words = std::min(a.words, b.words);
  int overlap = 0;
  for (int y = 0; y < rows; ++y) {
    const std::uint64_t* rowA = a.Row(y).data();
    const std::uint64_t* rowB = b.Row(y).data();
    for (int k = 0; k < words; ++k) overlap += std::popcount(rowA[k] & rowB[k]);
  }
  return static_cast<int>(ScoreOf(overlap, larger));
}

GlyphPicture DecodeGlyphRecord(std::span<const int> record) {
  // First pass: the rows and the widest of them.
  std::vector<std::span<const int>> rows;
  int width = 0;
  char character = '.';
  std::size_t start = 0;
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (record[i] < 0) {
      if (i == start) character = GlyphCharacter(record[i]);
      break;
    }
    if (record[i] == 0) {
      const auto row = record.subspan(start, i - start);
      int rowWidth = 0;
      for (int run : row) rowWidth += run;
      width = std::max(width, rowWidth);
      rows.push_back(row);
      start = i + 1;
    }
  }

  GlyphPicture picture;
  picture.character = character;
  picture.width = width;
  picture.height = static_cast<int>(rows.size());
  picture.words = WordsFor(width);
  picture.rows.assign(static_cast<std::size_t>(picture.height) * picture.words, 0);
  for (int y = 0; y < picture.height; ++y) {
    int x = 0;
    bool ink = false;  // every row starts with background
    for (int run : rows[static_cast<std::size_t>(y)]) {
      if (ink) {
        for (int i = 0; i < run; ++i) SetInk(picture, x + i, y);
        picture.ink += run;
      }
      x += run;
      ink = !ink;
    }
  }
  return picture;
}

GlyphLibrary::GlyphLibrary(std::span<const int> table) {
  std::size_t at = 0;
  while (at + 3 <= table.size()) {
    const int id = table[at];
    const auto set = FindGlyphSet(table.subspan(at), id);
    if (!set) break;
    Set decoded{id, set->threshold, {}};
    for (const auto record : SplitRecords(set->records)) {
      decoded.glyphs.push_back(DecodeGlyphRecord(record));
    }
    sets_.push_back(std::move(decoded));
    at = static_cast<std::size_t>(set->records.data() + set->records.size() - table.data()) + 1;
  }
}

std::shared_ptr<const GlyphLibrary> GlyphLibrary::Standard() {
  static const auto library = std::make_shared<const GlyphLibrary>(GlyphTable);
  return library;
}

const GlyphLibrary::Set* GlyphLibrary::Find(int id) const {
  for (const Set& set : sets_) {
    if (set.id == id) return &set;
  }
  return nullptr;
}

char GlyphLibrary::BestMatch(const Set& set, const GlyphPicture& glyph, int threshold) {
  char result = '.';
  int best = 0;
  for (const GlyphPicture& stored : set.glyphs) {
    // The overlap is at most the smaller ink total, and the score grows with
    // the overlap: a glyph whose best possible score cannot win is skipped.
    const int larger = std::max(glyph.ink, stored.ink);
    if (larger == 0) continue;
    const int bound = static_cast<int>(ScoreOf(std::min(glyph.ink, stored.ink), larger));
    if (bound < threshold || bound <= best) continue;
    const int score = GlyphScore(glyph, stored);
    if (score >= threshold && score > best) {
      result = stored.character;
      best = score;
    }
  }
  return result;
}

}  // namespace tallowin
