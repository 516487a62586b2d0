// The corner index of every card face, as the page draws it (the 'art'
// capture shows all 52): the rank is one glyph 12 to 15 pixels high with a
// blank column on each side inside the rank area, the ten included; rank and
// suit read back with the shipped glyph table as the board reader reads a
// card corner; red shows only on red cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "games/table/game_screen.h"
#include "platform/fake/fake_platform.h"
#include "resources/picture_file.h"
#include "vision/glyph_table.h"
#include "vision/image.h"
#include "vision/text_recog.h"

namespace tallowin {
namespace {

constexpr Colour kRed = Rgb(180, 0, 0);
constexpr Colour kBlack = Rgb(51, 51, 51);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr char kRanks[] = "A23456789TJQK";
constexpr char kSuits[] = "SDHC";

// Index point of the card of suit row s and rank column r on the capture.
Point IndexPoint(int s, int r) {
  return {10 + 64 * r + 13, 60 + 90 * s + 13};
}

struct InkBox {
  int glyphs = 0;  // runs of ink columns
  int left = -1, right = -1, top = -1, bottom = -1;
};

// The ink of an inclusive area of the capture, reduced to two colours as the
// reader does.
InkBox InkIn(const Bitmap& capture, int x1, int y1, int x2, int y2, Colour ink, int tolerance) {
  Bitmap two;
  MakeTwoColour(CropBitmap(capture, x1, y1, x2, y2), ink, kWhite, two, tolerance);
  InkBox box;
  bool inRun = false;
  for (int x = 0; x < two.Width(); ++x) {
    bool column = false;
    for (int y = 0; y < two.Height(); ++y) {
      if (two.Pixel(x, y) != ink) continue;
      column = true;
      if (box.top < 0 || y < box.top) box.top = y;
      if (y > box.bottom) box.bottom = y;
    }
    if (column) {
      if (!inRun) ++box.glyphs;
      if (box.left < 0) box.left = x;
      box.right = x;
    }
    inRun = column;
  }
  return box;
}

// The shipped table with the rank set's threshold raised to 100: only exact
// copies of stored rank glyphs read.
std::vector<int> ExactRanksTable() {
  const auto ranks = FindGlyphSet(GlyphTable, kGlyphSetRanks);
  std::vector<int> table = {kGlyphSetRanks, 100, 0};
  if (ranks) table.insert(table.end(), ranks->records.begin(), ranks->records.end());
  table.push_back(kGlyphSetEnd);
  const auto suits = FindGlyphSet(GlyphTable, kGlyphSetSuits);
  table.insert(table.end(), {kGlyphSetSuits, suits ? suits->threshold : 0, 0});
  if (suits) table.insert(table.end(), suits->records.begin(), suits->records.end());
  table.push_back(kGlyphSetEnd);
  return table;
}

// A rank glyph read exactly: the rank area widened by one column on each
// side in its colour, with only exact copies of the stored ranks accepted.
char ExactRank(ImageState& images, WindowId window, Point p) {
  static const std::vector<int> table = ExactRanksTable();
  TextRecog recog(images, table);
  const int x1 = p.x - 9, y1 = p.y - 8, x2 = p.x + 12, y2 = p.y + 8;
  const bool red = CountColourInRegion(images, window, kRed, x1, y1, x2, y2, 35) > 1;
  recog.SetContext(window, 0, 0, kGlyphSetRanks);
  const std::string text =
      recog.ReadText(x1, y1, x2, y2, red ? kRed : kBlack, kWhite, red ? 35 : 25);
  return text.size() == 1 ? text.front() : '?';
}

class CardIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("TABLE_SCREENS");
    const std::string dir = folder && *folder ? folder : TABLE_FIXTURES;
    images_.WindowCapture = LoadPictureFile(dir + "/art.png");
    ASSERT_FALSE(images_.WindowCapture.Empty());
  }

  ImageState images_;
  FakePlatform platform_;
  WindowId game_ = WindowId{2};
};

TEST_F(CardIndex, EveryRankIsOneGlyphOfTwelveToFifteenRowsWithBlankColumnsAround) {
  for (int s = 0; s < 4; ++s) {
    const bool red = kSuits[s] == 'D' || kSuits[s] == 'H';
    for (int r = 0; r < 13; ++r) {
      const Point p = IndexPoint(s, r);
      const std::string card{kRanks[r], kSuits[s]};
      // The rank area widened by one column on each side, as the reader reads it.
      const InkBox box = InkIn(images_.WindowCapture, p.x - 9, p.y - 8, p.x + 12, p.y + 8,
                               red ? kRed : kBlack, red ? 35 : 25);
      EXPECT_EQ(box.glyphs, 1) << card;
      EXPECT_GE(box.left, 1) << card;
      EXPECT_LE(box.right, 20) << card;
      const int height = box.bottom - box.top + 1;
      EXPECT_GE(height, 12) << card;
      EXPECT_LE(height, 15) << card;
      EXPECT_LE(box.bottom, 15) << card << ": ink on the area's last row escapes the trim";
    }
  }
}

TEST_F(CardIndex, EveryFaceReadsItsRankAndSuitWithTheShippedTable) {
  // The board reader reads the corner from the capture it holds.
  GameScreen screen(platform_);
  screen.Images().WindowCapture = images_.WindowCapture;
  int right = 0;
  for (int s = 0; s < 4; ++s) {
    for (int r = 0; r < 13; ++r) {
      const Point p = IndexPoint(s, r);
      const std::string card{kRanks[r], kSuits[s]};
      const Rect rankArea{p.x - 8, p.y - 8, p.x + 11, p.y + 8};
      const int rank = screen.Cards().ReadRank(Point{}, rankArea);
      const char suit =
          screen.Cards().ReadSuit(Point{}, {p.x - 8, p.y + 9, p.x + 9, p.y + 25}, rankArea, rank);
      EXPECT_EQ(rank, r + 1) << card;
      EXPECT_EQ(suit, kSuits[s]) << card;
      if (rank == r + 1 && suit == kSuits[s]) ++right;
      // Every face is drawn pixel for pixel as a stored rank glyph (the ace
      // and the ten included).
      EXPECT_EQ(ExactRank(images_, game_, p), kRanks[r]) << card;
    }
  }
  EXPECT_EQ(right, 52);
}

TEST_F(CardIndex, EverySuitReadsBackAndRedShowsOnlyOnRedCards) {
  TextRecog recog(images_);
  recog.SetContext(game_, 0, 0, kGlyphSetSuits);
  for (int s = 0; s < 4; ++s) {
    const bool red = kSuits[s] == 'D' || kSuits[s] == 'H';
    for (int r = 0; r < 13; ++r) {
      const Point p = IndexPoint(s, r);
      const std::string card{kRanks[r], kSuits[s]};
      EXPECT_EQ(
          CountColourInRegion(images_, game_, kRed, p.x - 8, p.y - 8, p.x + 11, p.y + 8, 35) > 1,
          red)
          << card;
      const std::string suit = recog.ReadText(p.x - 9, p.y + 9, p.x + 10, p.y + 25,
                                              red ? kRed : kBlack, kWhite, red ? 35 : 25);
      EXPECT_EQ(suit, std::string(1, kSuits[s])) << card;
      // Nothing of the rank reaches into the suit area, nor the suit into the rank's.
      const InkBox suitBox = InkIn(images_.WindowCapture, p.x - 9, p.y + 9, p.x + 10, p.y + 25,
                                   red ? kRed : kBlack, red ? 35 : 25);
      EXPECT_EQ(suitBox.glyphs, 1) << card;
      EXPECT_GE(suitBox.top, 1) << card;
    }
  }
}

}  // namespace
}  // namespace tallowin
