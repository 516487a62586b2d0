#include "screen/glyph_table.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

#include "screen/glyph_match.h"

namespace tallowin {
namespace {

TEST(GlyphTable, HoldsTheFiveSetsInOrderEachClosed) {
  std::vector<std::pair<int, int>> sets;  // id, threshold
  std::size_t at = 0;
  while (at < GlyphTable.size()) {
    ASSERT_LE(at + 3, GlyphTable.size());
    EXPECT_EQ(GlyphTable[at + 2], 0);
    sets.emplace_back(GlyphTable[at], GlyphTable[at + 1]);
    const auto set = FindGlyphSet(GlyphTable, GlyphTable[at]);
    ASSERT_TRUE(set.has_value());
    const std::size_t end =
        static_cast<std::size_t>(set->records.data() - GlyphTable.data()) + set->records.size();
    ASSERT_LT(end, GlyphTable.size());
    EXPECT_EQ(GlyphTable[end], kGlyphSetEnd);
    at = end + 1;
  }
  const std::vector<std::pair<int, int>> expected = {
      {2001, 70}, {2004, 50}, {2007, 70}, {2005, 70}, {2006, 75}};
  EXPECT_EQ(sets, expected);
  EXPECT_FALSE(FindGlyphSet(GlyphTable, 2002).has_value());
  EXPECT_FALSE(FindGlyphSet({}, 2007).has_value());
}

// Every suit record, walked run by run: each row adds up to the record's
// width, the rows to its height, and the closing code names its suit.
TEST(GlyphTable, SuitRecordsHaveTheirCharactersAndSizes) {
  struct Expected {
    char character;
    int width;
    int height;
  };
  const std::vector<Expected> expected = {
      {'D', 11, 11}, {'S', 13, 12}, {'S', 13, 10}, {'D', 12, 11}, {'D', 11, 11},
      {'H', 13, 10}, {'H', 13, 10}, {'S', 13, 10}, {'C', 13, 11}, {'C', 13, 11},
      {'C', 13, 11}, {'C', 13, 11}, {'C', 13, 11}, {'C', 13, 11}};
  const auto set = FindGlyphSet(GlyphTable, kGlyphSetSuits);
  ASSERT_TRUE(set.has_value());

  std::vector<Expected> found;
  std::vector<int> row;
  int height = 0;
  int width = -1;
  for (int value : set->records) {
    if (value > 0) {
      row.push_back(value);
    } else if (value == 0) {
      ASSERT_EQ(row.size() % 2, 1u) << "rows start and end with background";
      const int rowWidth = std::accumulate(row.begin(), row.end(), 0);
      if (width >= 0) {
        EXPECT_EQ(rowWidth, width) << "record " << found.size() + 1;
      }
      width = rowWidth;
      row.clear();
      ++height;
    } else {
      found.push_back({GlyphCharacter(value), width, height});
      width = -1;
      height = 0;
    }
  }
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(found[i].character, expected[i].character) << "record " << i + 1;
    EXPECT_EQ(found[i].width, expected[i].width) << "record " << i + 1;
    EXPECT_EQ(found[i].height, expected[i].height) << "record " << i + 1;
  }
  // The suit set fills 650 entries with its header and closing marker.
  EXPECT_EQ(set->records.size() + 4, 650u);
}

TEST(GlyphTable, CharacterCodes) {
  const std::vector<std::pair<int, char>> cases = {{-9999, '0'}, {-1, '1'},  {-7, '7'},  {-9, '9'},
                                                   {-65, 'A'},   {-84, 'T'}, {-114, 'r'}};
  for (const auto& [code, character] : cases) {
    EXPECT_EQ(GlyphCharacter(code), character) << code;
  }
}

TEST(GlyphTable, DecodedSuitSetMatchesTheRecords) {
  const GlyphLibrary library(GlyphTable);
  const GlyphLibrary::Set* suits = library.Find(kGlyphSetSuits);
  ASSERT_NE(suits, nullptr);
  EXPECT_EQ(suits->threshold, 70);
  ASSERT_EQ(suits->glyphs.size(), 14u);
  // The first record is an 11 x 11 diamond of 1+3+5+6+8+9+9+7+5+3+2 ink pixels.
  EXPECT_EQ(suits->glyphs[0].character, 'D');
  EXPECT_EQ(suits->glyphs[0].ink, 58);
  for (int id : {kGlyphSetNumbers, kGlyphSetSmallNumbers, kGlyphSetRanks, kGlyphSetDigits}) {
    ASSERT_NE(library.Find(id), nullptr) << id;
  }
  EXPECT_EQ(library.Find(2003), nullptr);
}

}  // namespace
}  // namespace tallowin
