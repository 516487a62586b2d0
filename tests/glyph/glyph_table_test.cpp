/*
 * Pins down the built-in glyph table, both as raw integers and as decoded by GlyphLibrary. A set
 * is a header of id, threshold and 0, then its records, then kGlyphSetEnd. Inside a record
 * positive numbers are run lengths that alternate between background and ink, 0 ends a row and a
 * negative code closes the glyph. Order, sizes and pixels are compared with fixed values, so an
 * edit of the table has to be matched here.
 */
#include "vision/glyph_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "glyph_test_support.h"
#include "vision/glyph_match.h"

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
    // `records` is a view into GlyphTable, so the distance between the data pointers is the index
    // of its first value; adding the size gives the index of the closing marker.
    const std::size_t end =
        static_cast<std::size_t>(set->records.data() - GlyphTable.data()) + set->records.size();
    ASSERT_LT(end, GlyphTable.size());
    EXPECT_EQ(GlyphTable[end], kGlyphSetEnd);
    // The next header must follow the marker at once, and the walk ends only when the table is
    // used up exactly.
    at = end + 1;
  }
  // Table order, which is not the order of the ids: 2007 stands before 2005.
  const std::vector<std::pair<int, int>> expected = {
      {2001, 70}, {2004, 50}, {2007, 70}, {2005, 70}, {2006, 75}};
  EXPECT_EQ(sets, expected);
  EXPECT_FALSE(FindGlyphSet(GlyphTable, 2002).has_value());
  EXPECT_FALSE(FindGlyphSet({}, 2007).has_value());
}

struct Shape {
  char character;
  int width;
  int height;
  friend bool operator==(const Shape&, const Shape&) = default;
};

std::ostream& operator<<(std::ostream& out, const Shape& shape) {
  return out << shape.character << ' ' << shape.width << 'x' << shape.height;
}

// The records of a set walked run by run: each row adds up to the record's
// width (a row that does not is reported), the rows to its height, and the
// closing code names its character.
std::vector<Shape> ShapesOf(int id) {
  std::vector<Shape> found;
  const auto set = FindGlyphSet(GlyphTable, id);
  if (!set) return found;
  std::vector<int> row;
  int height = 0;
  // -1 means that the record has no finished row yet: its first row sets the width and the later
  // rows must equal it.
  int width = -1;
  for (int value : set->records) {
    if (value > 0) {
      row.push_back(value);
    } else if (value == 0) {
      // Runs alternate and both edges are background, so their count is odd: 1,3,1 is a row 5
      // wide. A run of length 0 cannot be stored, as 0 already ends the row.
      if (row.size() % 2 != 1) ADD_FAILURE() << "rows start and end with background";
      const int rowWidth = std::accumulate(row.begin(), row.end(), 0);
      if (width >= 0 && rowWidth != width) ADD_FAILURE() << id << " record " << found.size() + 1;
      width = rowWidth;
      row.clear();
      ++height;
    } else {
      found.push_back({GlyphCharacter(value), width, height});
      width = -1;
      height = 0;
    }
  }
  return found;
}

TEST(GlyphTable, SuitRecordsHaveTheirCharactersAndSizes) {
  // A character may have several records, here six for C, and their order counts.
  const std::vector<Shape> expected = {{'D', 11, 11}, {'S', 13, 12}, {'S', 13, 10}, {'D', 12, 11},
                                       {'D', 11, 11}, {'H', 13, 10}, {'H', 13, 10}, {'S', 13, 10},
                                       {'C', 13, 11}, {'C', 13, 11}, {'C', 13, 11}, {'C', 13, 11},
                                       {'C', 13, 11}, {'C', 13, 11}};
  EXPECT_EQ(ShapesOf(kGlyphSetSuits), expected);
  // The suit set fills 650 entries with its header and closing marker.
  EXPECT_EQ(FindGlyphSet(GlyphTable, kGlyphSetSuits)->records.size() + 4, 650u);
}

// Every rank is one glyph 12 to 15 rows high, stored once, with a blank
// column on each side as the reader cuts it; the ten comes first and the ace
// eleventh.
TEST(GlyphTable, RankRecordsOnePerRankTwelveToFifteenRowsHigh) {
  const std::vector<Shape> shapes = ShapesOf(kGlyphSetRanks);
  std::string ranks;
  for (const Shape& shape : shapes) {
    ranks += shape.character;
    EXPECT_GE(shape.height, 12) << shape;
    EXPECT_LE(shape.height, 15) << shape;
  }
  std::string sorted = ranks;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "23456789AJKQT");
  // Guards the fixed indexes 0 and 10 below.
  ASSERT_EQ(shapes.size(), 13u);
  EXPECT_EQ(shapes[0], (Shape{'T', 18, 14}));
  EXPECT_EQ(shapes[10], (Shape{'A', 14, 13}));

  const GlyphLibrary library(GlyphTable);
  for (const GlyphPicture& glyph : library.Find(kGlyphSetRanks)->glyphs) {
    for (int y = 0; y < glyph.height; ++y) {
      const std::uint64_t row = glyph.Row(y)[0];
      EXPECT_EQ(row & 1u, 0u) << glyph.character << " row " << y;
      // The shift leaves 0 only if the last column and the bits beyond it are clear; for the ten,
      // 18 wide, that is bit 17 and up.
      EXPECT_EQ(row >> (glyph.width - 1), 0u) << glyph.character << " row " << y;
    }
  }
}

// The records that describe the game's own type face, compared with their
// pictures ('#' ink).
TEST(GlyphTable, GameFaceRecordsAreStoredAsDrawn) {
  const std::vector<std::string> ten = {
      "............##....", "..###.....######..", "...##....##...##..", "...##....##....##.",
      "...##...##.....##.", "...##...##.....##.", "...##...##.....##.", "...##...##.....##.",
      "...##...##.....##.", "...##...##.....##.", "...##....##....##.", "...##....##...###.",
      ".#######..######..", ".######....###...."};
  const std::vector<std::string> ace = {
      "......###.....", ".....####.....", ".....####.....", ".....#..##....", "....##..##....",
      "....##..##....", "....#....##...", "...##....##...", "...########...", "...##.....##..",
      "..##......##..", "..##......##..", ".####....####."};
  const std::vector<std::string> seven = {
      ".#######.", ".#######.", ".......#.", "......#..", ".....##..", ".....#...", ".....#...",
      "....#....", "....#....", "....#....", "...#.....", "...#.....", "...#....."};
  // The picture is held by reference, so the drawings above must outlive the cases.
  struct Case {
    int set;
    std::size_t index;
    const std::vector<std::string>& picture;
    int code;
  };
  const std::vector<Case> cases = {{kGlyphSetRanks, 0, ten, -84},
                                   {kGlyphSetRanks, 10, ace, -65},
                                   {kGlyphSetNumbers, 0, seven, -7}};
  for (const Case& c : cases) {
    const auto records = glyph_test::RecordsOf(GlyphTable, c.set);
    ASSERT_GT(records.size(), c.index) << c.set;
    const std::vector<int> stored(records[c.index].begin(), records[c.index].end());
    // Record() encodes the drawing the way the table stores it: ".#######." becomes 1,7,1,0.
    EXPECT_EQ(stored, glyph_test::Record(c.picture, c.code)) << c.set << " record " << c.index + 1;
  }
}

// A code is the negated character, except that digits 1 to 9 are their negated value and 0, which
// has no negative, uses -9999.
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
  // An id the table lacks gives a null pointer, not an empty set.
  EXPECT_EQ(library.Find(2003), nullptr);
}

}  // namespace
}  // namespace tallowin
