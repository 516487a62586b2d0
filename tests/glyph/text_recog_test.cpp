#include "vision/text_recog.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "glyph_test_support.h"
#include "platform/fake/fake_platform.h"
#include "vision/glyph_match.h"
#include "vision/glyph_table.h"
#include "vision/image.h"

namespace tallowin {
namespace {

using glyph_test::kInk;
using glyph_test::kPaper;
using glyph_test::Picture;
using glyph_test::Record;
using glyph_test::RecordsOf;
using glyph_test::Table;

constexpr WindowId kGameWindow = 77;
constexpr Colour kCardRed = Rgb(180, 0, 0);

int Threshold(int id) {
  return FindGlyphSet(GlyphTable, id)->threshold;
}

// Reading happens in the capture of the fixture's image state.
class ReadTextTest : public testing::Test {
 protected:
  // Reads the whole capture the way the board reader does.
  std::string ReadAll(TextRecog& recog, Colour ink = kInk, int tolerance = 25, bool trim = true,
                      bool learn = false, int step = 1) {
    return recog.ReadText(0, 0, images_.WindowCapture.Width() - 1,
                          images_.WindowCapture.Height() - 1, ink, kPaper, tolerance,
                          {.learn = learn, .step = step, .trim = trim});
  }

  ImageState images_;
};

TEST_F(ReadTextTest, PerfectCopyOfEverySuitAndRankRecordReadsAsItsCharacter) {
  struct Colouring {
    Colour drawn;
    Colour asked;
    int tolerance;
  };
  // Black text read exactly, and red text 30 off the card red read within 35.
  const std::vector<Colouring> colourings = {{kInk, kInk, 0}, {Rgb(150, 20, 10), kCardRed, 35}};
  struct Set {
    int id;
    std::size_t records;
  };
  for (const Set set : {Set{kGlyphSetSuits, 14}, Set{kGlyphSetRanks, 13}}) {
    TextRecog recog(images_);
    recog.SetContext(kGameWindow, 100, 200, set.id);
    const auto records = RecordsOf(GlyphTable, set.id);
    ASSERT_EQ(records.size(), set.records) << set.id;
    for (const Colouring& colouring : colourings) {
      for (std::size_t i = 0; i < records.size(); ++i) {
        images_.WindowCapture = Picture(std::vector<std::string>(19, std::string(24, '.')));
        glyph_test::PaintRecord(images_.WindowCapture, 3, 2, records[i], colouring.drawn);
        const std::string letter(1, GlyphCharacter(records[i].back()));
        EXPECT_EQ(ReadAll(recog, colouring.asked, colouring.tolerance), letter)
            << set.id << " record " << i + 1;
        // An exact copy is accepted in learning mode too.
        EXPECT_EQ(ReadAll(recog, colouring.asked, colouring.tolerance, true, true), letter)
            << set.id << " record " << i + 1;
      }
    }
  }
}

// Every rank glyph with any one pixel turned from ink to paper or back still
// reads as its own rank: the ranks stay apart by more than one pixel's worth
// of score, so a single stray pixel never swaps them.
TEST(MatchGlyph, OnePixelOfNoiseNeverTurnsARankIntoAnother) {
  ImageState images;
  TextRecog recog(images);
  recog.SetContext(kGameWindow, 0, 0, kGlyphSetRanks);
  const auto records = RecordsOf(GlyphTable, kGlyphSetRanks);
  ASSERT_EQ(records.size(), 13u);
  for (const auto& record : records) {
    const char rank = GlyphCharacter(record.back());
    Bitmap clean = Picture(std::vector<std::string>(16, std::string(24, '.')));
    const Point size = glyph_test::PaintRecord(clean, 0, 0, record);
    const Bitmap glyph = CropBitmap(clean, 0, 0, size.x - 1, size.y - 1);
    ASSERT_EQ(recog.MatchGlyph(glyph, kPaper, true), rank);
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        Bitmap noisy = glyph;
        noisy.SetPixel(x, y, noisy.Pixel(x, y) == kPaper ? kInk : kPaper);
        EXPECT_EQ(recog.MatchGlyph(noisy, kPaper, false), rank) << rank << " at " << x << "," << y;
      }
    }
  }
}

// A block of 10 x 10 ink pixels with a blank column on either side.
const std::vector<std::string> kBlock(10, ".##########.");

Bitmap BlockWithInk(int ink) {
  std::vector<std::string> rows = kBlock;
  int remove = 100 - ink;
  for (int y = 9; y >= 0 && remove > 0; --y) {
    for (int x = 10; x >= 1 && remove > 0; --x, --remove) rows[y][x] = '.';
  }
  return Picture(rows);
}

TEST(MatchGlyph, ScoresAgainstTheSetThreshold) {
  ImageState images;
  struct Case {
    int set;
    int ink;  // of the block's 100, so the score is exactly this
    bool strict;
    char expected;
  };
  ASSERT_EQ(Threshold(kGlyphSetNumbers), 70);
  ASSERT_EQ(Threshold(kGlyphSetSmallNumbers), 50);
  const std::vector<Case> cases = {
      {kGlyphSetNumbers, 100, false, 'B'},     {kGlyphSetNumbers, 70, false, 'B'},
      {kGlyphSetNumbers, 69, false, '.'},      {kGlyphSetSmallNumbers, 50, false, 'B'},
      {kGlyphSetSmallNumbers, 49, false, '.'}, {kGlyphSetNumbers, 100, true, 'B'},
      {kGlyphSetNumbers, 99, true, '.'},
  };
  const auto table =
      Table({{kGlyphSetNumbers, Threshold(kGlyphSetNumbers), {Record(kBlock, -66)}},
             {kGlyphSetSmallNumbers, Threshold(kGlyphSetSmallNumbers), {Record(kBlock, -66)}}});
  TextRecog recog(images, table);
  for (const Case& c : cases) {
    recog.SetContext(kGameWindow, 0, 0, c.set);
    EXPECT_EQ(recog.MatchGlyph(BlockWithInk(c.ink), kPaper, c.strict), c.expected)
        << "set " << c.set << ", score " << c.ink << (c.strict ? ", strict" : "");
  }
}

TEST(MatchGlyph, OverlapScoreCountsInkWithoutPartner) {
  const std::vector<std::string> stored = {".####.", ".#..#.", ".####.", ".#..#.", ".####."};
  const GlyphPicture record = DecodeGlyphRecord(Record(stored, -66));
  ASSERT_EQ(record.ink, 16);
  struct Case {
    std::vector<std::string> glyph;
    int score;
  };
  const std::vector<Case> cases = {
      {stored, 100},
      // One ink pixel of 16 gone: 15 / 16 = 93.75.
      {{".####.", ".#..#.", ".####.", ".#..#.", ".###.."}, 93},
      // An extra row of 4 ink below: 16 / 20.
      {{".####.", ".#..#.", ".####.", ".#..#.", ".####.", ".####."}, 80},
      // Two extra columns of ink on the right: 16 / 26 = 61.5.
      {{".####.##", ".#..#.##", ".####.##", ".#..#.##", ".####.##"}, 61},
      // Shifted one column right: only three pixels of each bar overlap, 9 / 16.
      {{"..####.", "..#..#.", "..####.", "..#..#.", "..####."}, 56},
      {{"......", "......"}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphScore(PictureOfGlyph(Picture(c.glyph), kPaper), record), c.score)
        << c.glyph.front();
  }
  // 39 of 40 ink pixels: 97.5, truncated.
  const std::vector<std::string> wide(4, ".##########.");
  std::vector<std::string> missingOne = wide;
  missingOne[2][5] = '.';
  EXPECT_EQ(
      GlyphScore(PictureOfGlyph(Picture(missingOne), kPaper), DecodeGlyphRecord(Record(wide, -66))),
      97);
  // The share comes first, then the percentage, in single precision: 53 of
  // 100 is 52.999996, truncated to 52 (53 * 100 / 100 would give 53).
  EXPECT_EQ(
      GlyphScore(PictureOfGlyph(BlockWithInk(53), kPaper), DecodeGlyphRecord(Record(kBlock, -66))),
      52);
}

TEST(MatchGlyph, TiesKeepTheEarlierRecordAndNothingBeatsNoOverlap) {
  ImageState images;
  const std::vector<std::string> bar = {".#.", ".#.", ".#."};
  const std::vector<std::string> other = {"..#", "..#", "..#"};
  const auto table = Table({{3001, 0, {Record(bar, -88), Record(bar, -89)}}});
  TextRecog recog(images, table);
  recog.SetContext(kGameWindow, 0, 0, 3001);
  EXPECT_EQ(recog.MatchGlyph(Picture(bar), kPaper, false), 'X');
  // Threshold 0 still needs a score above 0.
  EXPECT_EQ(recog.MatchGlyph(Picture({".#..", ".#..", ".#.."}), kPaper, false), 'X');
  EXPECT_EQ(recog.MatchGlyph(Picture({"...#", "...#", "...#"}), kPaper, false), '.');
  EXPECT_EQ(recog.MatchGlyph(Picture(other), kPaper, false), '.');
  recog.SetContext(kGameWindow, 0, 0, 2007);  // not in this table
  EXPECT_EQ(recog.MatchGlyph(Picture(bar), kPaper, false), '.');
}

TEST(MatchGlyph, InkIsEveryPixelThatIsNotBackground) {
  ImageState images;
  const auto table = Table({{3001, 70, {Record({".#.", ".#.", ".#."}, -73)}}});
  TextRecog recog(images, table);
  recog.SetContext(kGameWindow, 0, 0, 3001);
  // Rows that begin with ink: their first run is ink, not background, so this
  // is no bar, although its second run lies where the bar's ink does.
  EXPECT_EQ(recog.MatchGlyph(Picture({"#.##", "#.##", "#.##"}), kPaper, false), '.');
  EXPECT_EQ(recog.MatchGlyph(Picture({"....", ".#..", ".#..", ".#.."}), kPaper, false), '.');
  EXPECT_EQ(recog.MatchGlyph(Picture({".#..", ".#..", ".#..", "...."}), kPaper, false), 'I');
}

// A small type face: I, L and a dash in the last of five rows.
const std::vector<std::string> kI = {".#.", ".#.", ".#."};
const std::vector<std::string> kL = {".#...", ".#...", ".###."};
const std::vector<std::string> kDash = {".....", ".....", ".....", ".....", ".###."};
constexpr int kLetters = 3001;

std::vector<int> LetterTable() {
  return Table({{kLetters, 70, {Record(kI, -73), Record(kL, -76), Record(kDash, -45)}}});
}

TEST_F(ReadTextTest, CutsGlyphsAtBlankColumns) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool trim;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"two glyphs",
       {"...........", "..#..#.....", "..#..#.....", "..#..###...", "..........."},
       true,
       "IL"},
      {"one blank column between",
       {".......", "..#.#..", "..#.#..", "..#.#..", "......."},
       true,
       "II"},
      {"no blank column between", {"......", "..##..", "..##..", "..##..", "......"}, true, "."},
      {"ink at the left edge is skipped",
       {"......", "#..#..", "#..#..", "#..#..", "......"},
       true,
       "I"},
      {"ink at the right edge is not read",
       {"......", "..#..#", "..#..#", "..#..#", "......"},
       true,
       "I"},
      {"nothing", {"......", "......"}, true, ""},
      {"blank rows kept without trimming",
       {"......", "..#...", "..#...", "..#...", "......"},
       false,
       "."},
      {"ink only in the last row keeps every row",
       {".......", ".......", ".......", ".......", "..###.."},
       true,
       "-"},
  };
  const auto table = LetterTable();
  TextRecog recog(images_, table);
  recog.SetContext(kGameWindow, 0, 0, kLetters);
  for (const Case& c : cases) {
    images_.WindowCapture = Picture(c.rows);
    EXPECT_EQ(ReadAll(recog, kInk, 25, c.trim), c.expected) << c.what;
  }
}

TEST_F(ReadTextTest, ReadsTheRectangleOfTheCapture) {
  const auto table = LetterTable();
  TextRecog recog(images_, table);
  recog.SetContext(kGameWindow, 0, 0, kLetters);
  images_.WindowCapture = Picture(
      {"..............", "..#..#....#...", "..#..#....#...", "..#..###..#...", ".............."});
  EXPECT_EQ(recog.ReadText(4, 0, 12, 4, kInk, kPaper, 25), "LI");
  EXPECT_EQ(recog.ReadText(1, 0, 4, 4, kInk, kPaper, 25), "I");
  EXPECT_EQ(recog.ReadText(12, 0, 2, 4, kInk, kPaper, 25), "");
  // The part of a rectangle outside the capture is black, here no ink.
  EXPECT_EQ(recog.ReadText(8, -3, 30, 20, kInk, kPaper, 25), "I");
}

TEST_F(ReadTextTest, ColoursToleranceSwapAndStep) {
  const auto table = LetterTable();
  TextRecog recog(images_, table);
  recog.SetContext(kGameWindow, 0, 0, kLetters);
  const std::vector<std::string> text = {"...........", "..#..#.....", "..#..#.....", "..#..###...",
                                         "..........."};

  // Ink 25 off in one channel is within tolerance 25, not 24.
  images_.WindowCapture = Picture(text, Rgb(76, 51, 51));
  EXPECT_EQ(ReadAll(recog, kInk, 25), "IL");
  EXPECT_EQ(ReadAll(recog, kInk, 24), "");

  // Light text on a dark ground: the colour matched is the ground's, and the
  // swap makes everything else ink.
  const Colour ground = Rgb(20, 90, 20);
  images_.WindowCapture = Picture(text, Rgb(250, 250, 240), ground);
  EXPECT_EQ(recog.ReadText(0, 0, 10, 4, ground, kPaper, 10, {.swap = true}), "IL");

  // Step 0 starts again on the glyph's last ink column and still reads on;
  // a step that would go back ends the reading instead of looping.
  images_.WindowCapture = Picture(text);
  EXPECT_EQ(ReadAll(recog, kInk, 25, true, false, 0), "IL");
  EXPECT_EQ(ReadAll(recog, kInk, 25, true, false, -4), "I");
  // Step 3 lands inside the L, which then has no blank column before it.
  EXPECT_EQ(ReadAll(recog, kInk, 25, true, false, 3), "I");
}

TEST(FindGlyphColumns, StartAndEnd) {
  // One row; '#' columns hold ink.
  const Bitmap columns = Picture({"#..##.#."});
  struct Case {
    int start;
    int glyphStart;
    int glyphEnd;
  };
  const std::vector<Case> cases = {
      {0, 2, 1},  {1, 2, 1},  {2, 2, 2},   {3, 5, 5},  {4, 5, 5},
      {6, -1, 7}, {7, -1, 7}, {8, -1, -1}, {-5, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextRecog::FindGlyphStart(columns, 8, 1, c.start, kInk), c.glyphStart) << c.start;
    EXPECT_EQ(TextRecog::FindGlyphEnd(columns, 8, 1, c.start, kInk), c.glyphEnd) << c.start;
  }
  // Sizes larger than the bitmap are cut to it; a height of 0 sees no ink.
  EXPECT_EQ(TextRecog::FindGlyphStart(columns, 50, 9, 3, kInk), 5);
  EXPECT_EQ(TextRecog::FindGlyphStart(columns, 8, 0, 0, kInk), -1);
  EXPECT_EQ(TextRecog::FindGlyphEnd(Bitmap(), 8, 1, 0, kInk), -1);
}

TEST(GlyphCode, RunsPerRowFromTheTop) {
  // A seven: a bar on the first two rows and a stroke moving left.
  const std::vector<std::string> seven = {
      ".#######.", ".#######.", ".......#.", "......#..", ".....##..", ".....#...", ".....#...",
      "....#....", "....#....", "....#....", "...#.....", "...#.....", "...#....."};
  const std::vector<int> expected = {1, 7, 1, 0, 1, 7, 1, 0, 7, 1, 1, 0, 6, 1, 2, 0, 5, 2,
                                     2, 0, 5, 1, 3, 0, 5, 1, 3, 0, 4, 1, 4, 0, 4, 1, 4, 0,
                                     4, 1, 4, 0, 3, 1, 5, 0, 3, 1, 5, 0, 3, 1, 5, 0, -1};
  EXPECT_EQ(GlyphCode(Picture(seven), kPaper), expected);
  // The first run is whatever the row starts with; a blank row is one run.
  EXPECT_EQ(GlyphCode(Picture({"##.", "..."}), kPaper), (std::vector<int>{2, 1, 0, 3, 0, -1}));
  EXPECT_EQ(GlyphCode(Bitmap(), kPaper), std::vector<int>{-1});
}

TEST(ParseNumber, DigitsWithLeadingMinus) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"12", 12},
      {"1.2", 12},
      {"-7", -7},
      {"7-", 7},
      {".", 0},
      {"", 0},
      {"A", 0},
      {"-", 0},
      {"0013", 13},
      {"99999999999", INT_MAX},
      {"-99999999999", -INT_MAX},
  };
  for (const auto& [text, number] : cases) {
    EXPECT_EQ(TextRecog::ParseNumber(text), number) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace tallowin
