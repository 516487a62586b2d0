// PySolFC's Three Peaks: the card set its settings name, its pictures scaled
// as PySolFC scales them, and boards composed from them read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/tableau.h"
#include "games/pysolfc/lanczos_resize.h"
#include "games/pysolfc/pysol_board.h"
#include "games/pysolfc/pysol_cardset.h"
#include "games/pysolfc/pysol_count.h"
#include "games/pysolfc/pysol_game.h"
#include "games/pysolfc/pysol_reading.h"
#include "resources/picture_file.h"
#include "temp_folder.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;

// Both folders come from macros that the build defines. The tests that draw from card sets skip
// themselves when a set cannot be loaded from here.
const std::string kCardsets = std::string(PYSOLFC_CARDSETS);
const std::string kFixtures = std::string(PYSOLFC_FIXTURES);

TEST(PysolCardsetChoice, ReadsTheFrenchDeckOfTheSettings) {
  struct Case {
    const char* text;
    const char* name;
    const char* back;
  };
  // Key 1 wins over key 0 even when it stands first, and key 0 counts only when key 1 is absent. A
  // key 1 under another section does not count, so the third text falls back to Neo. The last text
  // shows that blanks around key, name and back are trimmed and that 1_5 is a different key from
  // 1.
  const Case cases[] = {
      {"[cardsets]\n1 = Dondorf, back02.gif\n0 = Neo, \"\"\n", "Dondorf", "back02.gif"},
      {"[cardsets]\n0 = \"Standard Small\", ''\n", "Standard Small", ""},
      {"[general]\n1 = Kenney, x\n[cardsets]\nscale_x = 1.0\n", "Neo", ""},
      {"", "Neo", ""},
      {"[cardsets]\n  1   =  xpat2 Original ,  \n1_5 = Tuxedo, \n", "xpat2 Original", ""},
  };
  for (const Case& c : cases) {
    const CardsetChoice choice = ChosenCardset(c.text);
    EXPECT_EQ(choice.name, c.name) << c.text;
    EXPECT_EQ(choice.back, c.back) << c.text;
  }
}

TEST(PysolCardsetChoice, ReadsTheTablesFontOfTheSettings) {
  struct Case {
    const char* text;
    TableFont font;
  };
  // The value holds family, size, weight and slant; the size is not part of the expected font.
  // Helvetica without a style gives the same font as no setting at all, and so does an empty
  // family or a canvas_default outside the fonts section.
  const Case cases[] = {
      {"", {}},
      {"[fonts]\ncanvas_default = helvetica, 12\n", {}},
      {"[fonts]\ncanvas_default = DejaVu Sans, 14, bold, roman\n", {"DejaVu Sans", true, false}},
      {"[fonts]\ncanvas_default = \"Nimbus Sans\", 12, normal, italic\n",
       {"Nimbus Sans", false, true}},
      {"[fonts]\ncanvas_fixed = courier, 12\n", {}},
      {"[general]\ncanvas_default = times, 12\n", {}},
      {"[fonts]\ncanvas_default = , 12\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ChosenTableFont(c.text), c.font) << c.text;
}

TEST(PysolCardsetChoice, FindsTheSetByTheNameItsConfigGives) {
  testing::TempFolder user, system;
  // Writes a set's config.txt; the name is the part of its second line after the semicolon. The
  // stream is a temporary, so the file is flushed and closed before the next statement reads it.
  auto make = [](const std::string& root, const std::string& folder, const std::string& line2) {
    fs::create_directories(root + "/" + folder);
    std::ofstream(root + "/" + folder + "/config.txt")
        << "PySol solitaire cardset;6;.gif;1;52;0;0\n"
        << line2 << "\n71 96 8\n";
  };
  make(user.path(), "cardset-mine", "0010;Standard");
  make(system.path(), "cardset-standard", "0010;Standard");
  make(system.path(), "cardset-neo", "123-neo;Neo");
  make(system.path(), "not-a-set", "");
  // The order of the roots is their priority, and a root that does not exist is passed over.
  const std::vector<std::string> roots = {user.path(), system.path(), "/no/such/folder"};
  // Both roots hold a set named Standard, and the user's folder is listed first, so its set is
  // found.
  EXPECT_EQ(FindCardset("Standard", roots), user.path() + "/cardset-mine");
  EXPECT_EQ(FindCardset("Neo", roots), system.path() + "/cardset-neo");
  EXPECT_EQ(FindCardset("Tuxedo", roots), "");
  // The second line of this config.txt is empty, so the folder has no name to be found by.
  EXPECT_EQ(CardsetName(system.path() + "/not-a-set"), "");

  // A home whose settings name no set: PySolFC's own default.
  fs::create_directories(user.path() + "/.PySolFC/cardsets");
  // This set goes into the cardsets folder under the home's .PySolFC, a place CardsetForHome must
  // search by itself, since the test passes it only the home.
  make(user.path() + "/.PySolFC/cardsets", "cardset-neo", "123-neo;Neo");
  EXPECT_EQ(CardsetForHome(user.path()).folder, user.path() + "/.PySolFC/cardsets/cardset-neo");
  EXPECT_EQ(CardsetForHome(user.path()).name, "Neo");
  // A set named but not installed: known by name, with no folder.
  std::ofstream(user.path() + "/.PySolFC/options.cfg") << "[cardsets]\n1 = Hard A, \"\"\n";
  EXPECT_EQ(CardsetForHome(user.path()).name, "Hard A");
  EXPECT_EQ(CardsetForHome(user.path()).folder, "");
}

TEST(PysolCardset, RefusesAFolderThatIsNoSet) {
  testing::TempFolder folder;
  PysolCardset cards;
  EXPECT_FALSE(cards.Load(folder.path()));
  // The third line gives a card size of 0 by 0, and no pictures lie beside the file. Having a name
  // is not enough to be loaded.
  std::ofstream(folder.File("config.txt")) << "PySol solitaire cardset;6;.gif\nx;Broken\n0 0 8\n";
  EXPECT_FALSE(cards.Load(folder.path()));
  // After a refused load there are no images at any size, so a caller has to check for an empty
  // vector before indexing it.
  EXPECT_TRUE(cards.Scaled(40, 60).empty());
}

// The values Python's imaging library gives for the same pictures.
TEST(PysolLanczos, ScalesAsPythonsImagingLibrary) {
  // Four opaque pixels in one row: black, white, an orange and a dark blue, each as red, green,
  // blue and alpha bytes.
  RgbaPicture row{4, 1, {0, 0, 0, 255, 255, 255, 255, 255, 200, 100, 50, 255, 10, 20, 30, 255}};
  struct Case {
    RgbaPicture in;
    int width, height;
    std::vector<std::uint8_t> out;
  };
  // The cases enlarge, shrink, keep the size, and resize both ways with mixed alpha. In the last
  // one the source has a fully transparent green pixel, yet the first output row has no green in
  // it: colours count by their alpha. Pixels that end with alpha 0 come out as four zeros.
  const Case cases[] = {
      {row, 7, 1, {0,   0,   0,   255, 77, 86,  91, 255, 238, 244, 247, 255, 255, 225,
                   192, 255, 182, 86,  37, 255, 58, 28,  17,  255, 0,   16,  35,  255}},
      {row, 2, 1, {146, 131, 123, 255, 133, 92, 73, 255}},
      {row, 4, 1, row.pixels},
      {{3, 2, {0, 0, 0, 255, 255, 0,  0,  128, 0, 255, 0, 0,
               9, 9, 9, 255, 90,  80, 70, 255, 1, 2,   3, 1}},
       5,
       3,
       {0, 0, 0, 255, 64, 0,  0,  222, 255, 0,  0,  112, 255, 0,   0,  22, 0, 0, 0, 0,
        0, 0, 0, 251, 52, 22, 19, 241, 144, 53, 46, 192, 210, 76,  67, 57, 0, 0, 0, 0,
        0, 0, 0, 246, 44, 46, 40, 255, 85,  90, 79, 255, 100, 106, 92, 91, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RgbaPicture out = LanczosResize(c.in, c.width, c.height);
    EXPECT_EQ(out.width, c.width);
    EXPECT_EQ(out.height, c.height);
    EXPECT_EQ(out.pixels, c.out) << c.width << "x" << c.height;
  }
  // A target without width, or a source without pixels, gives an empty picture.
  EXPECT_TRUE(LanczosResize(row, 0, 3).pixels.empty());
  EXPECT_TRUE(LanczosResize(RgbaPicture{}, 3, 3).pixels.empty());
}

// A board as PySolFC draws it: the layout centred on the baize, the rows
// from the back, the stock, and the waste fanned to the right.
struct Composed {
  Bitmap window;
  // What a correct reading of the window must give. The centres of the cards are left at zero here
  // and are not compared.
  PysolTable truth;
  Point stock;  // the stock's top-left corner
  int cardWidth = 0, cardHeight = 0;
  // Distance in pixels between the left edges of neighbouring columns, kept unrounded so that
  // rounding errors do not add up across the columns.
  double step = 0;
};

struct Shown {
  int row, col, index;  // index: a face (suit * 13 + rank - 1) or the back
};

// Draws the board pixel by pixel and notes in `truth` each card it draws, so that ReadPysolTable
// can be checked against it. The tableau may be given in any order, the waste from its bottom card
// to its top one.
Composed Compose(PysolCardset& cards, double scale, const std::vector<Shown>& tableau,
                 const std::vector<int>& waste, bool stock) {
  // The small addition keeps a product that should be whole from being cut down to the number
  // below. A scale of 44.0 / Width may give 43.999..., which would otherwise become 43.
  const int w = static_cast<int>(cards.Width() * scale + 1e-6);
  const int h = static_cast<int>(cards.Height() * scale + 1e-6);
  // The gaps are whole pixels of the unscaled card and are scaled afterwards. A set of 71 x 96 has
  // a gap of 71 / 9 = 7, hence columns 78 apart, and 96 / 8 = 12, hence rows 108 apart, both times
  // the scale.
  const double step = (cards.Width() + cards.Width() / 9) * scale;
  const double rowStep = (cards.Height() + cards.Height() / 8) * scale;
  const double margin = (cards.Width() / 9) * scale;
  const int canvasW = static_cast<int>(2 * margin + 10 * step) + 40;
  const int canvasH = static_cast<int>(2 * margin + 4 * rowStep) + 30;
  Composed c;
  // The 90 extra rows are 60 of grey above the table and 30 below it, so a reader has to find the
  // table inside the window.
  c.window = Bitmap(canvasW, canvasH + 90);
  for (int y = 0; y < c.window.Height(); ++y)
    for (int x = 0; x < c.window.Width(); ++x) {
      const bool table = y >= 60 && y < 60 + canvasH;
      // The remainder runs from 0 to 8, so the green varies from 98 to 106. The baize is therefore
      // not one flat colour, and a reader must allow for a few steps of difference.
      c.window.SetPixel(x, y,
                        table ? Rgb(0, 102 + (x * 7 + y * 3) % 9 - 4, 1) : Rgb(220, 218, 213));
    }
  // The front row spans nine steps and one card. What is left of the canvas is split evenly on
  // both sides.
  const int x0 = static_cast<int>((canvasW - (9 * step + w)) / 2);
  // The height to centre reaches from the peak tops to the bottom of the stock: three half rows
  // down to the front row, then one row and a margin to the stock, which makes 2.5 rows and the
  // margin, plus a card.
  const int y0 = 60 + static_cast<int>((canvasH - (2.5 * rowStep + margin + h)) / 2);
  const std::vector<CardImage>& images = cards.Scaled(w, h);
  // Transparent pixels are left out, so the baize or the card behind shows through there, as at a
  // rounded corner.
  auto draw = [&](int index, int x, int y) {
    const CardImage& image = images[static_cast<std::size_t>(index)];
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px)
        if (image.Opaque(px, py)) {
          // The image's bytes run blue, green, red, while Rgb takes red first.
          const std::uint8_t* p = image.At(px, py);
          c.window.SetPixel(x + px, y + py, Rgb(p[2], p[1], p[0]));
        }
  };
  // Undoes the face index: 25 gives 25 % 13 + 1 = 13, a king, and 25 / 13 = 1, the second suit of
  // kSuitOrder. It must not be called with the back's index.
  auto seen = [](int index) {
    return PysolTable::Seen{index % 13 + 1, PysolCardset::kSuitOrder[index / 13], {}};
  };
  // Drawn from the peak tops to the front row, because each row overlaps the one behind it.
  // Another order would cover cards that ought to be in full view.
  for (int row = 3; row >= 0; --row)
    for (const Shown& s : tableau) {
      if (s.row != row) continue;
      // Each row further back is shifted by half a column: slot 5 of row 1 lies at 5.5 steps,
      // between the front cards 5 and 6, and the peak tops 0, 3 and 6 lie at 1.5, 4.5 and 7.5
      // steps.
      draw(s.index, x0 + static_cast<int>(std::lround(step * (s.col + 0.5 * row))),
           y0 + static_cast<int>(std::lround(rowStep * 0.5 * (3 - row))));
      if (s.index == PysolCardset::kBackIndex) {
        c.truth.faceDown[row][s.col] = true;
      } else {
        c.truth.faceUp[row][s.col] = seen(s.index);
      }
    }
  const int stockY = y0 + static_cast<int>(std::lround(2.5 * rowStep + margin));
  if (stock) draw(PysolCardset::kBackIndex, x0, stockY);
  c.truth.stockLeft = stock;
  // Each waste card lies a fifth of a card further right. The product is divided last, so cards 44
  // wide start at 0, 8, 17 and 26 pixels.
  for (std::size_t i = 0; i < waste.size(); ++i)
    draw(waste[i], x0 + static_cast<int>(std::lround(step)) + static_cast<int>(i) * w / 5, stockY);
  // The last card is drawn on top and is the one that counts as the waste; with an empty waste the
  // truth keeps its default.
  if (!waste.empty()) c.truth.waste = seen(waste.back());
  c.stock = {x0, stockY};
  c.cardWidth = w;
  c.cardHeight = h;
  c.step = step;
  return c;
}

// Prints a number as PySolFC prints a pile's count: white, centred four
// pixels under the pile whose left edge is `left`.
void PrintCount(Composed& c, int left, const std::string& text, double pixelSize) {
  const GlyphCoverage ink = DrawText(TableFont{}, pixelSize, text);
  const int x0 = left + c.cardWidth / 2 - ink.width / 2;
  const int y0 = c.stock.y + c.cardHeight + 4;
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) {
      const int a = ink.At(x, y);
      const Colour under = c.window.Pixel(x0 + x, y0 + y);
      // Blends white over the pixel by the ink's coverage: 0 leaves the pixel as it was and 255
      // makes it white. A coverage of 128 over 102 gives (102 * 127 + 255 * 128) / 255 = 178.
      auto mix = [a](int from) { return (from * (255 - a) + 255 * a) / 255; };
      c.window.SetPixel(x0 + x, y0 + y,
                        Rgb(mix(RedOf(under)), mix(GreenOf(under)), mix(BlueOf(under))));
    }
}

// Checks each place of the tableau for face and back, so a card read where none was drawn fails as
// well as one that was missed. The label names the board in the message.
void ExpectSameCards(const PysolTable& read, const PysolTable& truth, const std::string& label) {
  for (const TableauPlace& p : kTableauShape) {
    EXPECT_EQ(read.faceUp[p.row][p.col].rank, truth.faceUp[p.row][p.col].rank)
        << label << " at " << p.row << "," << p.col;
    EXPECT_EQ(read.faceUp[p.row][p.col].suit, truth.faceUp[p.row][p.col].suit)
        << label << " at " << p.row << "," << p.col;
    EXPECT_EQ(read.faceDown[p.row][p.col], truth.faceDown[p.row][p.col])
        << label << " at " << p.row << "," << p.col;
  }
  EXPECT_EQ(read.waste.rank, truth.waste.rank) << label;
  EXPECT_EQ(read.waste.suit, truth.waste.suit) << label;
  EXPECT_EQ(read.stockLeft, truth.stockLeft) << label;
  // A right answer that the reader was not sure of still fails.
  EXPECT_EQ(read.unsure, 0) << label;
}

constexpr int kBack = PysolCardset::kBackIndex;
// The face index that Compose expects: the ten of diamonds is 1 * 13 + 10 - 1 = 22. The suit must
// be one of the four letters, and their order must match kSuitOrder, which turns the index back
// into a suit.
int Card(int rank, char suit) {
  const std::string order = "CDHS";
  return static_cast<int>(order.find(suit)) * 13 + rank - 1;
}

// Deal 12345 fresh and after 2C, AD and KH went to the waste and a draw.
std::vector<Shown> FreshTableau() {
  std::vector<Shown> shown;
  const int front[10] = {Card(10, 'D'), Card(6, 'H'), Card(3, 'H'),  Card(5, 'D'),  Card(5, 'H'),
                         Card(1, 'D'),  Card(2, 'C'), Card(10, 'H'), Card(13, 'H'), Card(13, 'S')};
  for (const TableauPlace& p : kTableauShape)
    shown.push_back({p.row, p.col, p.row == 0 ? front[p.col] : kBack});
  return shown;
}
std::vector<Shown> MidTableau() {
  std::vector<Shown> shown;
  for (const Shown& s : FreshTableau()) {
    // Takes away the ace of diamonds, the 2 of clubs and the king of hearts, which leaves 25
    // cards.
    if (s.row == 0 && (s.col == 5 || s.col == 6 || s.col == 8)) continue;
    // Slot 5 of row 1 lay behind the front cards 5 and 6, both gone now, so it is turned up. The
    // king's neighbours 7 and 9 remain, so nothing is uncovered behind it.
    shown.push_back(s.row == 1 && s.col == 5 ? Shown{1, 5, Card(9, 'H')} : s);
  }
  return shown;
}

TEST(PysolBoard, ReadsComposedBoardsOfEverySizeAndSet) {
  struct Case {
    const char* set;
    double scale;
  };
  const Case cases[] = {{"cardset-neo", 0.177},   {"cardset-neo", 0.31},
                        {"cardset-xpat2", 0.73},  {"cardset-xpat2", 1.3},
                        {"cardset-kenney", 2.27}, {"cardset-standard", 1.0}};
  for (const Case& c : cases) {
    PysolCardset cards;
    // The skip leaves the whole test, so one missing set also ends the cases after it.
    if (!cards.Load(kCardsets + "/" + c.set)) GTEST_SKIP() << "no card set " << c.set;
    const std::string label = std::string(c.set) + " at " + std::to_string(c.scale);
    struct Position {
      std::vector<Shown> tableau;
      std::vector<int> waste;
      bool stock;
    };
    // A fresh deal with one waste card, a deal under way with five fanned out, and one whose stock
    // is gone, where no back stands beside the waste.
    const Position positions[] = {
        {FreshTableau(), {Card(3, 'C')}, true},
        {MidTableau(),
         {Card(3, 'C'), Card(2, 'C'), Card(1, 'D'), Card(13, 'H'), Card(1, 'C')},
         true},
        {MidTableau(), {Card(4, 'S'), Card(12, 'D')}, false},
    };
    for (const Position& position : positions) {
      const Composed composed =
          Compose(cards, c.scale, position.tableau, position.waste, position.stock);
      PysolTable read;
      ASSERT_TRUE(ReadPysolTable(composed.window, cards, read)) << label;
      const PysolLayout& l = read.layout;
      ExpectSameCards(read, composed.truth,
                      label + " (read " + std::to_string(l.cardWidth) + "x" +
                          std::to_string(l.cardHeight) + " from " + std::to_string(l.origin.x) +
                          "," + std::to_string(l.origin.y) + ")");
    }
  }
}

// Every face alone at each peak top, the last cards a deal uncovers, in
// the default set at the size of PySolFC's first window and larger.
TEST(PysolBoard, ReadsEveryFaceAtThePeakTops) {
  PysolCardset cards;
  if (!cards.Load(kCardsets + "/cardset-neo")) GTEST_SKIP() << "no card set";
  // The first scale makes the cards exactly 44 pixels wide.
  for (double scale : {44.0 / cards.Width(), 0.31}) {
    for (int index = 0; index < 52; ++index) {
      // One reading checks the face at three places, whose edges may round differently. No real
      // deal shows a card three times, so the reader must not depend on faces being unique.
      const std::vector<Shown> tableau = {
          {3, 0, index}, {3, 3, index}, {3, 6, index}, {0, 9, kBack}};
      const Composed composed = Compose(cards, scale, tableau, {Card(3, 'C')}, true);
      PysolTable read;
      ASSERT_TRUE(ReadPysolTable(composed.window, cards, read));
      ExpectSameCards(read, composed.truth,
                      "card " + std::to_string(index) + " at " + std::to_string(scale));
    }
  }
}

// The middle peak's top uncovered: the rows in front of it played onto the
// waste in turn, each card turned up as it is uncovered, until the top's
// slot shows blank (PySolFC has not drawn its face yet), then its face, then
// blank again (drawn no more) while the waste never showed it, then played.
TEST(PysolReading, KnowsAnUncoveredCardWhoseFaceIsNotDrawn) {
  // One reader serves all the steps below, since it carries knowledge from one reading to the
  // next. The order of the reads is part of the test.
  PysolReader reader(kCardsets + "/cardset-neo", "");
  if (!reader.CardsetLoaded()) GTEST_SKIP() << "no card set";
  PysolCardset cards;
  ASSERT_TRUE(cards.Load(kCardsets + "/cardset-neo"));
  std::vector<Shown> table = FreshTableau();
  int waste = Card(3, 'C');
  // Draws the current table, without the middle peak's top if `topShows` is false, and returns how
  // many uncovered slots the reader believes still hold a card whose face it cannot see.
  auto read = [&](bool topShows) {
    std::vector<Shown> shown;
    for (const Shown& s : table)
      if (topShows || !(s.row == 3 && s.col == 3)) shown.push_back(s);
    reader.Read(Compose(cards, 0.31, shown, {Card(3, 'C'), waste}, true).window);
    return reader.Table().undrawn;
  };
  // Plays the card at a slot and turns up what it uncovers (a face by its
  // row and column, none of them in the front row).
  auto play = [&](int row, int col) {
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i].row == row && table[i].col == col) {
        waste = table[i].index;
        // The loop must end after the erase, which moves the later cards down by one.
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    // A back is covered by the slots `col` and `col + 1` of the row in front. Once both are empty
    // it gets a made-up face: rows 1, 2 and 3 become spades, clubs and diamonds, so slot 3 of row
    // 1 turns into the 5 of spades and the middle top into the 9 of diamonds.
    for (Shown& s : table) {
      if (s.index != kBack) continue;
      bool covered = false;
      for (const Shown& t : table)
        covered = covered || (t.row == s.row - 1 && (t.col == s.col || t.col == s.col + 1));
      if (!covered) s.index = Card(s.col + (s.row == 3 ? 6 : 2), " SCD"[s.row]);
    }
  };
  EXPECT_EQ(read(true), 0) << "fresh";
  // Four front cards free three cards of row 1, and those free the two of row 2 that cover the
  // top. The top stays covered until the play of 2,4 after the loop, so no slot counts as undrawn
  // yet.
  for (const auto& [row, col] : std::vector<std::pair<int, int>>{
           {0, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 3}, {1, 4}, {1, 5}, {2, 3}}) {
    play(row, col);
    EXPECT_EQ(read(true), 0) << "played " << row << "," << col;
  }
  play(2, 4);
  // Still its back, nothing in front of it.
  for (Shown& s : table)
    if (s.row == 3 && s.col == 3) s.index = kBack;
  EXPECT_EQ(read(true), 1) << "the top not turned";
  EXPECT_EQ(read(false), 1) << "the top not drawn";
  for (Shown& s : table)
    if (s.row == 3 && s.col == 3) s.index = Card(9, 'D');
  // The 5 of diamonds was dealt to front slot 3 and went to the waste at the first play, so it
  // cannot be the top's face. The slot still counts as undrawn.
  for (Shown& s : table)
    if (s.row == 3 && s.col == 3) s.index = Card(5, 'D');
  EXPECT_EQ(read(true), 1) << "the top showing a card played before";
  for (Shown& s : table)
    if (s.row == 3 && s.col == 3) s.index = Card(9, 'D');
  EXPECT_EQ(read(true), 0) << "the top's face drawn";
  // The waste still shows the card from 2,4, so the vanished 9 of diamonds was not played and must
  // still be in its slot.
  EXPECT_EQ(read(false), 1) << "the top's face gone, not to the waste";
  // Now the waste shows the 9 of diamonds, which explains the empty slot.
  play(3, 3);
  EXPECT_EQ(read(true), 0) << "the top played";
  // A new deal forgets the last one's slots.
  table = FreshTableau();
  waste = Card(3, 'C');
  EXPECT_EQ(read(true), 0) << "a new deal";
}

TEST(PysolCounts, ReadsTheNumbersUnderTheStockAndTheWaste) {
  PysolCardset cards;
  if (!cards.Load(kCardsets + "/cardset-neo")) GTEST_SKIP() << "no card set";
  CountDigits digits;
  struct Case {
    const char* what;
    bool fresh;  // 28 tableau cards, else 25
    const char* stock;
    const char* waste;  // nullptr: no number printed
    double pixelSize;   // of the font: 12 points at 100 and at 72 dots per inch
    int stockCount, wasteCount;
  };
  // The numbers are accepted only if tableau, stock and waste make 52: 28 + 23 + 1 or 25 + 10 +
  // 17. With 9 and 17 the sum is 51. The pair 24 and 0 does add up, but a stock never holds more
  // than 23. One rejected or missing number makes both counts -1.
  const Case cases[] = {
      {"fresh", true, "23", "1", 16.7, 23, 1},
      {"fresh, small font", true, "23", "1", 12, 23, 1},
      {"two digits each", false, "10", "17", 16.7, 10, 17},
      {"one digit and two", false, "8", "19", 16.7, 8, 19},
      {"spent", false, "0", "27", 16.7, 0, 27},
      {"spent, small font", false, "0", "27", 12, 0, 27},
      {"a pair that misses a card", false, "9", "17", 16.7, -1, -1},
      {"more than the stock holds", true, "24", "0", 16.7, -1, -1},
      {"no number under the waste", false, "22", nullptr, 16.7, -1, -1},
  };
  for (const Case& c : cases) {
    Composed composed =
        Compose(cards, 0.31, c.fresh ? FreshTableau() : MidTableau(), {Card(3, 'C')}, true);
    PrintCount(composed, composed.stock.x, c.stock, c.pixelSize);
    if (c.waste)
      PrintCount(composed, composed.stock.x + static_cast<int>(std::lround(composed.step)), c.waste,
                 c.pixelSize);
    PysolTable read;
    ASSERT_TRUE(ReadPysolTable(composed.window, cards, read)) << c.what;
    // Needs the table that ReadPysolTable has just filled, and writes the two counts into it.
    ReadPysolCounts(composed.window, digits, read);
    EXPECT_EQ(read.stockCount, c.stockCount) << c.what;
    EXPECT_EQ(read.wasteCount, c.wasteCount) << c.what;
  }
}

TEST(PysolCounts, ReadsNoNumberFromAnAreaWithout) {
  CountDigits digits;
  Bitmap baize(60, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) baize.SetPixel(x, y, Rgb(0, 105, 4));
  // The same green as the baize, with the bytes in the order blue, green, red.
  const std::array<int, 3> green{4, 105, 0};
  EXPECT_EQ(digits.Read(baize, {0, 0, 59, 29}, green), -1);
  EXPECT_EQ(digits.Read(baize, {50, 20, 200, 200}, green), -1) << "an area past the capture";
  EXPECT_EQ(digits.Read(Bitmap(), {0, 0, 59, 29}, green), -1) << "no capture";
  // A blot the size of a digit is none.
  for (int y = 8; y < 20; ++y)
    for (int x = 20; x < 28; ++x) baize.SetPixel(x, y, Rgb(255, 255, 255));
  // The blot is white, 8 wide and 12 high, so colour and size alone must not make a digit.
  EXPECT_EQ(digits.Read(baize, {0, 0, 59, 29}, green), -1);
}

// A capture of PySolFC itself (`import -window`, the frame left out) on its
// first start: deal 12345 in Neo, its default set, scaled down to a fifth.
TEST(PysolReading, ReadsACaptureOfPysolfc) {
  PysolReader reader(kCardsets + "/cardset-neo", "");
  if (!reader.CardsetLoaded()) GTEST_SKIP() << "no card set";
  const Bitmap window = LoadPictureFile(kFixtures + "/neo_deal12345_723x392.png");
  ASSERT_FALSE(window.Empty());
  const Reading reading = reader.Read(window);
  ASSERT_TRUE(reading.OnGameTable());
  EXPECT_TRUE(reading.newDeal);
  EXPECT_EQ(reading.position.stock, StockState::kDraws);
  const PysolTable& t = reader.Table();
  EXPECT_TRUE(FreshDeal(t));
  const char* front[10] = {"TD", "6H", "3H", "5D", "5H", "AD", "2C", "TH", "KH", "KS"};
  const std::string ranks = "A23456789TJQK";
  for (int col = 0; col < 10; ++col) {
    const PysolTable::Seen& seen = t.faceUp[0][col];
    // Rank 0 means that no face was seen; it has to be caught first, because rank - 1 is the index
    // into `ranks`.
    const std::string name =
        seen.rank == 0 ? "none"
                       : std::string(1, ranks[static_cast<std::size_t>(seen.rank - 1)]) + seen.suit;
    EXPECT_EQ(name, front[col]) << "column " << col;
    // A click lands inside the card: 44 x 64 pixels from x = 127 + 49 col, y = 192.
    EXPECT_NEAR(seen.centre.x, 127 + 49 * col + 22, 3) << "column " << col;
    EXPECT_NEAR(seen.centre.y, 192 + 32, 3) << "column " << col;
  }
  EXPECT_EQ(t.waste.rank, 3);
  EXPECT_EQ(t.waste.suit, 'C');
  // The draw point is the middle of the stock, whose corner is at 127, 271: half of 44 and half of
  // 64 further on.
  EXPECT_NEAR(reading.points.DrawPoint.x, 127 + 22, 3);
  EXPECT_NEAR(reading.points.DrawPoint.y, 271 + 32, 3);
  // The 28 cards of the tableau, 23 in the stock and 1 on the waste make the full 52.
  EXPECT_EQ(reading.stockCount, 23);
  EXPECT_EQ(t.wasteCount, 1);
}

TEST(PysolBoard, FindsNoBoardWithoutOne) {
  PysolCardset cards;
  if (!cards.Load(kCardsets + "/cardset-neo")) GTEST_SKIP() << "no card set";
  PysolTable read;
  EXPECT_FALSE(ReadPysolTable(Bitmap(), cards, read));
  Bitmap grey(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) grey.SetPixel(x, y, Rgb(220, 218, 213));
  EXPECT_FALSE(ReadPysolTable(grey, cards, read));
}

TEST(PysolReading, KnowsAFreshDealAndADealAtItsEnd) {
  // Builds the table directly, without a picture, so that the two rules are tested apart from the
  // reading.
  auto table = [](std::vector<Shown> shown, int wasteRank, char wasteSuit, bool stock) {
    PysolTable t;
    for (const Shown& s : shown) {
      if (s.index == kBack) {
        t.faceDown[s.row][s.col] = true;
      } else {
        t.faceUp[s.row][s.col] = {s.index % 13 + 1, PysolCardset::kSuitOrder[s.index / 13], {}};
      }
    }
    t.waste = {wasteRank, wasteSuit, {}};
    t.stockLeft = stock;
    return t;
  };
  struct Case {
    const char* what;
    PysolTable t;
    bool fresh, ended;
  };
  PysolTable unsure = table({{0, 0, Card(5, 'H')}}, 9, 'C', false);
  unsure.unsure = 1;
  // A deal has ended only when the stock is spent, cards remain, the waste is known and no face-up
  // card is one rank away from it. King and ace count as neighbours in both directions. A doubtful
  // card or an unread waste never ends a deal, and an empty tableau is a win.
  const Case cases[] = {
      {"fresh", table(FreshTableau(), 3, 'C', true), true, false},
      {"played", table(MidTableau(), 1, 'C', true), false, false},
      {"spent, a king on an ace", table({{0, 9, Card(13, 'S')}}, 1, 'C', false), false, false},
      {"spent, an ace on a king", table({{0, 9, Card(1, 'S')}}, 13, 'C', false), false, false},
      {"spent, a queen below the king", table({{0, 9, Card(12, 'S')}}, 13, 'C', false), false,
       false},
      {"spent, nothing fits", table({{0, 0, Card(5, 'H')}, {1, 0, kBack}}, 9, 'C', false), false,
       true},
      {"spent, only backs", table({{1, 0, kBack}}, 9, 'C', false), false, true},
      {"spent, a card not read for sure", unsure, false, false},
      {"cleared: won", table({}, 9, 'C', false), false, false},
      {"spent, waste not read", table({{0, 0, Card(5, 'H')}}, 0, kUnknownSuit, false), false,
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FreshDeal(c.t), c.fresh) << c.what;
    EXPECT_EQ(NoMoveLeft(c.t), c.ended) << c.what;
  }
}

TEST(PysolDialog, PressesTheLeftmostButtonOfTheBottomRow) {
  Bitmap dialog(280, 164);
  for (int y = 0; y < 164; ++y)
    for (int x = 0; x < 280; ++x) dialog.SetPixel(x, y, Rgb(220, 218, 213));
  // A width of 0 means that no button was found; a dialog too low to hold the button row gives the
  // same answer.
  EXPECT_EQ(DialogGoButtonRect(dialog).Width(), 0);
  EXPECT_EQ(DialogGoButtonRect(Bitmap(280, 10)).Width(), 0);
  // Two buttons, OK's outline from x = 88, Cancel's from x = 184.
  for (int left : {88, 184})
    for (int y = 120; y < 150; ++y) dialog.SetPixel(left, y, Rgb(0, 0, 0));
  // The point to press lies 20 pixels right of the outline at 88 and well short of the one at 184,
  // so it falls on OK and not on Cancel.
  const Rect ok = DialogGoButtonRect(dialog);
  EXPECT_EQ(CentreOf(ok).x, 108);
  EXPECT_EQ(CentreOf(ok).y, 137);
}

}  // namespace
}  // namespace tallowin
