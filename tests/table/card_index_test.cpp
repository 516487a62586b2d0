// The corner index of every card face, as the page draws it (the 'art'
// capture shows all 52): the rank is one glyph 12 to 15 pixels high with a
// blank column on each side inside the rank area, the ten included; rank and
// suit read back with the shipped glyph table as the board reader reads a
// card corner; red shows only on red cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "resources/picture_file.h"
#include "screen/glyph_table.h"
#include "screen/image.h"
#include "screen/text_recog.h"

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

// The ink of an inclusive area of WindowCapture, reduced to two colours as
// the reader does.
InkBox InkIn(int x1, int y1, int x2, int y2, Colour ink, int tolerance) {
  Bitmap two;
  MakeTwoColour(CropBitmap(WindowCapture, x1, y1, x2, y2), ink, kWhite, two, tolerance);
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

// A card corner read as the board reader reads it: the rank area widened by
// one column on each side, red text when the rank area holds red, ranks with
// the rank set (J Q K A T as 11 12 13 1 10), suits with the suit set.
class CornerReader {
 public:
  CornerReader(WindowId window, std::span<const int> table) : recog_(table), window_(window) {}

  int Rank(Point p) {
    const int x1 = p.x - 9, y1 = p.y - 8, x2 = p.x + 12, y2 = p.y + 8;
    const bool red = CountColourInRegion(window_, kRed, x1, y1, x2, y2, 35) > 1;
    recog_.SetContext(window_, 0, 0, kGlyphSetRanks);
    std::string text = recog_.ReadText(x1, y1, x2, y2, red ? kRed : kBlack, kWhite, false,
                                       red ? 35 : 25, 1, true, false);
    std::erase(text, '.');
    if (!text.empty()) {
      switch (text.front()) {
        case 'J':
          text = "11";
          break;
        case 'Q':
          text = "12";
          break;
        case 'K':
          text = "13";
          break;
        case 'A':
          text = "1";
          break;
        case 'T':
          text = "10";
          break;
        default:
          break;
      }
    }
    return TextRecog::ParseNumber(text);
  }

  char Suit(Point p, int rank) {
    const bool red =
        CountColourInRegion(window_, kRed, p.x - 8, p.y - 8, p.x + 11, p.y + 8, 35) > 1;
    const int x1 = p.x - 9, y1 = p.y + 9, x2 = p.x + 10, y2 = p.y + 25;
    recog_.SetContext(window_, 0, 0, kGlyphSetSuits);
    std::string text = recog_.ReadText(x1, y1, x2, y2, red ? kRed : kBlack, kWhite, false,
                                       red ? 35 : 25, 1, true, false);
    std::erase(text, '.');
    if (!text.empty()) return text.front();
    if (red && rank == 1)
      return CountColourInRegion(window_, kRed, x1, y1, x2, y2, 25) == 0 ? 'H' : '.';
    return '.';
  }

 private:
  TextRecog recog_;
  WindowId window_;
};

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

class CardIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("TABLE_SCREENS");
    const std::string dir = folder && *folder ? folder : TABLE_FIXTURES;
    WindowCapture = LoadPictureFile(dir + "/art.png");
    ASSERT_FALSE(WindowCapture.Empty());
  }

  FakePlatform platform_;
  ScopedPlatform scope_{platform_};
  WindowId game_ = platform_.DesktopWindow() + 1;
};

TEST_F(CardIndex, EveryRankIsOneGlyphOfTwelveToFifteenRowsWithBlankColumnsAround) {
  for (int s = 0; s < 4; ++s) {
    const bool red = kSuits[s] == 'D' || kSuits[s] == 'H';
    for (int r = 0; r < 13; ++r) {
      const Point p = IndexPoint(s, r);
      const std::string card{kRanks[r], kSuits[s]};
      // The rank area widened by one column on each side, as the reader reads it.
      const InkBox box =
          InkIn(p.x - 9, p.y - 8, p.x + 12, p.y + 8, red ? kRed : kBlack, red ? 35 : 25);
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
  const std::vector<int> exact = ExactRanksTable();
  struct Reading {
    const char* name;
    std::span<const int> table;
  };
  // The shipped table as the reader uses it, and the same with only exact
  // copies of the stored ranks accepted: every face is drawn pixel for pixel
  // as a stored rank glyph (the ace and the ten included).
  for (const Reading& reading : {Reading{"shipped", GlyphTable}, Reading{"exact", exact}}) {
    CornerReader reader(game_, reading.table);
    int right = 0;
    for (int s = 0; s < 4; ++s) {
      for (int r = 0; r < 13; ++r) {
        const Point p = IndexPoint(s, r);
        const std::string card{kRanks[r], kSuits[s]};
        const int rank = reader.Rank(p);
        const char suit = reader.Suit(p, rank);
        EXPECT_EQ(rank, r + 1) << reading.name << ' ' << card;
        EXPECT_EQ(suit, kSuits[s]) << reading.name << ' ' << card;
        if (rank == r + 1 && suit == kSuits[s]) ++right;
      }
    }
    EXPECT_EQ(right, 52) << reading.name;
  }
}

TEST_F(CardIndex, EverySuitReadsBackAndRedShowsOnlyOnRedCards) {
  TextRecog recog;
  recog.SetContext(game_, 0, 0, kGlyphSetSuits);
  for (int s = 0; s < 4; ++s) {
    const bool red = kSuits[s] == 'D' || kSuits[s] == 'H';
    for (int r = 0; r < 13; ++r) {
      const Point p = IndexPoint(s, r);
      const std::string card{kRanks[r], kSuits[s]};
      EXPECT_EQ(CountColourInRegion(game_, kRed, p.x - 8, p.y - 8, p.x + 11, p.y + 8, 35) > 1, red)
          << card;
      const std::string suit =
          recog.ReadText(p.x - 9, p.y + 9, p.x + 10, p.y + 25, red ? kRed : kBlack, kWhite, false,
                         red ? 35 : 25, 1, true, false);
      EXPECT_EQ(suit, std::string(1, kSuits[s])) << card;
      // Nothing of the rank reaches into the suit area, nor the suit into the rank's.
      const InkBox suitBox =
          InkIn(p.x - 9, p.y + 9, p.x + 10, p.y + 25, red ? kRed : kBlack, red ? 35 : 25);
      EXPECT_EQ(suitBox.glyphs, 1) << card;
      EXPECT_GE(suitBox.top, 1) << card;
    }
  }
}

}  // namespace
}  // namespace tallowin
