// The three peaks found from card outlines alone: on tables drawn here (any
// card width from 40 pixels, plain, gradient and speckled backgrounds, the
// stock and waste below, above or beside, cards gone as a deal goes on) and
// on stored captures of the practice table, Aisleriot and PySolFC, whose own
// readers are not used.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/tableau.h"
#include "games/unknown/card_outlines.h"
#include "games/unknown/peaks_layout.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

enum class Ground { kFelt, kGradient, kSpeckled };
enum class Pile { kBelow, kAbove, kBeside };

// A table drawn as a TriPeaks game draws one: rounded cards with a dark
// outline, backs with an inner frame, faces with a corner mark.
struct DrawnTable {
  int width = 1280;
  int height = 1024;
  int card = 80;
  int cardHeight = 112;
  int gap = 6;
  double rowFraction = 0.5;  // the row step over the card's height
  Ground ground = Ground::kFelt;
  Pile pile = Pile::kBelow;
  std::vector<int> gone;  // slots already played
  int frontLeft = 100;
  int frontTop = 500;

  int ColumnStep() const { return card + gap; }
  int RowStep() const { return static_cast<int>(cardHeight * rowFraction); }
  Point Place(const TableauPlace& p) const {
    return {frontLeft + static_cast<int>(std::lround((p.col + p.row / 2.0) * ColumnStep())),
            frontTop - p.row * RowStep()};
  }
  Rect StockRect() const {
    const int x = frontLeft + 3 * ColumnStep();
    switch (pile) {
      case Pile::kAbove:
        return {x, frontTop - 3 * RowStep() - cardHeight - 30, x + card - 1,
                frontTop - 3 * RowStep() - 31};
      case Pile::kBeside: {
        const int bx = frontLeft + 10 * ColumnStep() + 40;
        return {bx, frontTop, bx + card - 1, frontTop + cardHeight - 1};
      }
      default:
        return {x, frontTop + cardHeight + 30, x + card - 1, frontTop + 2 * cardHeight + 29};
    }
  }
  Rect WasteRect() const {
    const Rect s = StockRect();
    if (pile == Pile::kBeside)
      return {s.left, s.bottom + 20, s.right, s.bottom + 20 + cardHeight - 1};
    return {s.left + card + 24, s.top, s.right + card + 24, s.bottom};
  }
};

Colour Background(const DrawnTable& t, int x, int y) {
  switch (t.ground) {
    case Ground::kGradient:
      return Rgb(20 + 120 * x / t.width, 60 + 100 * y / t.height, 90);
    case Ground::kSpeckled: {
      // A photograph's texture: small blotches, no long straight edges.
      const std::uint32_t h = static_cast<std::uint32_t>((x / 3) * 73856093u ^ (y / 3) * 19349663u);
      const int v = static_cast<int>(h % 90);
      return Rgb(60 + v, 90 + v / 2, 40 + (v * 7) % 60);
    }
    default:
      return Rgb(22, 96, 58);
  }
}

void DrawCard(Bitmap& b, Rect r, bool faceUp, int seed) {
  const int radius = 5;
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      const int cx = std::min(x - r.left, r.right - x);
      const int cy = std::min(y - r.top, r.bottom - y);
      if (cx < radius && cy < radius &&
          (radius - cx) * (radius - cx) + (radius - cy) * (radius - cy) > radius * radius)
        continue;
      const bool edge = cx == 0 || cy == 0;
      Colour c;
      if (edge) {
        c = Rgb(40, 40, 40);
      } else if (faceUp) {
        c = Rgb(250, 250, 246);
        // The corner mark and a middle pip.
        if ((cx >= 4 && cx < 12 && cy >= 4 && cy < 18) ||
            (std::abs(x - (r.left + r.right) / 2) < 6 && std::abs(y - (r.top + r.bottom) / 2) < 8))
          c = seed % 2 ? Rgb(190, 10, 10) : Rgb(20, 20, 20);
      } else {
        c = (cx == 3 || cy == 3) ? Rgb(230, 230, 230) : Rgb(30, 60, 150);
      }
      b.SetPixel(x, y, c);
    }
  }
}

Bitmap Draw(const DrawnTable& t) {
  Bitmap b(t.width, t.height);
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) b.SetPixel(x, y, Background(t, x, y));
  // Back rows first, so that the front rows cover them.
  for (int s = kTableauSlots - 1; s >= 0; --s) {
    bool gone = false;
    for (const int g : t.gone) gone = gone || g == s;
    if (gone) continue;
    const TableauPlace& p = kTableauShape[static_cast<std::size_t>(s)];
    const Point tl = t.Place(p);
    DrawCard(b, {tl.x, tl.y, tl.x + t.card - 1, tl.y + t.cardHeight - 1}, p.row == 0, s);
  }
  DrawCard(b, t.StockRect(), false, 0);
  DrawCard(b, t.WasteRect(), true, 1);
  return b;
}

void ExpectPlaces(const PeaksLayout& layout, const DrawnTable& t, int slack = 1) {
  ASSERT_TRUE(layout.found);
  EXPECT_NEAR(layout.cardWidth, t.card, 1);
  EXPECT_NEAR(layout.cardHeight, t.cardHeight, 2);
  for (int s = 0; s < kTableauSlots; ++s) {
    SCOPED_TRACE(s);
    const Point want = t.Place(kTableauShape[static_cast<std::size_t>(s)]);
    const Rect& got = layout.slots[static_cast<std::size_t>(s)];
    EXPECT_NEAR(got.left, want.x, slack);
    EXPECT_NEAR(got.top, want.y, slack);
    bool gone = false;
    for (const int g : t.gone) gone = gone || g == s;
    EXPECT_EQ(layout.occupied[static_cast<std::size_t>(s)], !gone);
  }
}

bool SameRect(const Rect& a, const Rect& b) {
  return std::abs(a.left - b.left) <= 1 && std::abs(a.top - b.top) <= 1 &&
         std::abs(a.right - b.right) <= 2 && std::abs(a.bottom - b.bottom) <= 2;
}

TEST(PeaksLayout, FoundOnDrawnTables) {
  struct Case {
    const char* name;
    int card, cardHeight, gap;
    double rowFraction;
    Ground ground;
    Pile pile;
    int width, height;
    int slack;  // pixels a place may be off
  };
  const Case cases[] = {
      {"felt, 80 wide", 80, 112, 6, 0.5, Ground::kFelt, Pile::kBelow, 1280, 1024, 1},
      {"gradient, 40 wide", 40, 56, 3, 0.5, Ground::kGradient, Pile::kBelow, 640, 480, 1},
      {"speckled, 62 wide", 62, 86, 5, 0.5, Ground::kSpeckled, Pile::kAbove, 1000, 800, 1},
      {"stock beside, 100 wide", 100, 140, 10, 0.45, Ground::kGradient, Pile::kBeside, 1500, 1000,
       1},
      // Cards that touch share an outline colour: their sides are found a
      // pixel in, and the places drift by up to three.
      {"touching columns", 70, 98, 0, 0.6, Ground::kFelt, Pile::kBelow, 1000, 900, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawnTable t;
    t.card = c.card;
    t.cardHeight = c.cardHeight;
    t.gap = c.gap;
    t.rowFraction = c.rowFraction;
    t.ground = c.ground;
    t.pile = c.pile;
    t.width = c.width;
    t.height = c.height;
    t.frontLeft = c.card / 2 + 10;
    t.frontTop = c.pile == Pile::kAbove ? c.height - c.cardHeight - 20
                                        : 3 * t.RowStep() + c.cardHeight / 2 + 10;
    const PeaksLayout layout = FindPeaksLayout(Draw(t));
    ExpectPlaces(layout, t, c.slack);
    EXPECT_GT(layout.confidence, 0.9);
    ASSERT_GE(layout.stock, 0);
    EXPECT_TRUE(SameRect(layout.offTableau[static_cast<std::size_t>(layout.stock)], t.StockRect()));
    bool wasteAmong = false;
    for (const Rect& r : layout.offTableau) wasteAmong = wasteAmong || SameRect(r, t.WasteRect());
    EXPECT_TRUE(wasteAmong);
  }
}

// Mid-deal: the front row and parts of the rows behind it played. The
// remaining cards and the known shape still fix every place.
TEST(PeaksLayout, FoundMidDealFromTheCardsLeft) {
  const std::vector<std::vector<int>> deals = {
      {0, 1, 2, 3},                       // the left of the front row
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},     // the whole front row
      {0, 1, 2, 3, 4, 5, 6, 10, 11, 12},  // into the second row
      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
  };
  for (const std::vector<int>& gone : deals) {
    SCOPED_TRACE(gone.size());
    DrawnTable t;
    t.gone = gone;
    t.ground = Ground::kGradient;
    ExpectPlaces(FindPeaksLayout(Draw(t)), t);
  }
}

TEST(PeaksLayout, NoPeaksNoLayout) {
  DrawnTable t;
  t.ground = Ground::kSpeckled;
  Bitmap b(t.width, t.height);
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) b.SetPixel(x, y, Background(t, x, y));
  EXPECT_FALSE(FindPeaksLayout(b).found);
  // A few cards in a line are not three peaks.
  for (int i = 0; i < 3; ++i) DrawCard(b, {100 + 90 * i, 100, 179 + 90 * i, 211}, true, i);
  EXPECT_FALSE(FindPeaksLayout(b).found);
  EXPECT_FALSE(FindPeaksLayout(Bitmap()).found);
  EXPECT_FALSE(FindPeaksLayout(Bitmap(30, 20)).found);
}

// Looked at again with the layout known: the places played since read as
// empty, and a picture of something else does not hold the layout.
TEST(PeaksLayout, CheckedAgainFollowsThePlay) {
  DrawnTable t;
  const PeaksLayout layout = FindPeaksLayout(Draw(t));
  ASSERT_TRUE(layout.found);
  t.gone = {0, 4, 9, 12};
  const PeaksCheck later = CheckPeaksLayout(Draw(t), layout);
  EXPECT_TRUE(later.holds);
  EXPECT_TRUE(later.stockShows);
  for (int s = 0; s < kTableauSlots; ++s) {
    const bool gone = s == 0 || s == 4 || s == 9 || s == 12;
    EXPECT_EQ(later.occupied[static_cast<std::size_t>(s)], !gone) << s;
  }
  DrawnTable moved = t;
  moved.frontLeft += 37;
  moved.frontTop += 23;
  EXPECT_FALSE(CheckPeaksLayout(Bitmap(t.width, t.height), layout).holds);
  // A capture of another size (the window shrank): nothing read outside it.
  EXPECT_FALSE(CheckPeaksLayout(Bitmap(120, 90), layout).holds);
  EXPECT_FALSE(CheckPeaksLayout(Bitmap(), layout).holds);
  EXPECT_FALSE(CheckPeaksLayout(Draw(t), PeaksLayout{}).holds);
  const PeaksCheck shifted = CheckPeaksLayout(Draw(moved), layout);
  int still = 0;
  for (const bool o : shifted.occupied) still += o ? 1 : 0;
  EXPECT_EQ(still, 0);
}

TEST(PeaksLayout, TheWasteIsTheCardThatChanges) {
  DrawnTable t;
  const Bitmap before = Draw(t);
  PeaksLayout layout = FindPeaksLayout(before);
  ASSERT_TRUE(layout.found);
  ASSERT_GE(layout.stock, 0);
  Bitmap after = before;
  const Rect w = t.WasteRect();
  DrawCard(after, w, true, 0);  // another card: its marks in black
  ASSERT_TRUE(ResolveWaste(before, after, layout));
  EXPECT_TRUE(SameRect(layout.offTableau[static_cast<std::size_t>(layout.waste)], w));
  // Nothing changed, or captures of different sizes: still unknown.
  PeaksLayout again = FindPeaksLayout(before);
  EXPECT_FALSE(ResolveWaste(before, before, again));
  EXPECT_FALSE(ResolveWaste(before, Bitmap(10, 10), again));
  EXPECT_EQ(again.waste, -1);
}

// Stored captures of games with readers of their own, read here from the
// outlines only. Places as the games' own layouts put them; a pixel or two
// of slack for the soft edges of scaled card pictures.
struct CaptureCase {
  std::string file;
  int cardWidth;
  Point frontLeft;  // top-left corner of the front row's first card
  Point peakLeft;   // the same of the first peak top
  Point stock;      // the stock's top-left corner; x -1: not checked
};

TEST(PeaksLayout, FoundOnCapturesOfTheKnownGames) {
  const std::string table = std::string(TABLE_FIXTURES) + "/";
  const std::string aisleriot = std::string(AISLERIOT_FIXTURES) + "/";
  const CaptureCase cases[] = {
      {table + "table.png", 62, {30, 248}, {130, 84}, {258, 372}},
      {table + "table-wild.png", 62, {30, 248}, {130, 84}, {258, 372}},
      {aisleriot + "deal_800x600.png", 68, {38, 411}, {147, 253}, {2, 93}},
      {aisleriot + "deal_1024x768.png", 88, {48, 511}, {188, 306}, {-1, 101}},
      {aisleriot + "deal_1280x1000.png", 110, {61, 621}, {235, 365}, {-1, 109}},
      {aisleriot + "deal_1400x560.png", 92, {81, 375}, {271, 223}, {-1, 71}},
      {std::string(PYSOLFC_FIXTURES) + "/neo_deal12345_723x392.png",
       44,
       {127, 192},
       {201, 84},
       {127, 269}},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.file);
    const Bitmap picture = LoadPictureFile(c.file);
    ASSERT_FALSE(picture.Empty());
    const PeaksLayout layout = FindPeaksLayout(picture);
    ASSERT_TRUE(layout.found);
    EXPECT_GT(layout.confidence, 0.9);
    EXPECT_NEAR(layout.cardWidth, c.cardWidth, 2);
    EXPECT_NEAR(layout.slots[0].left, c.frontLeft.x, 2);
    EXPECT_NEAR(layout.slots[0].top, c.frontLeft.y, 2);
    EXPECT_NEAR(layout.slots[25].left, c.peakLeft.x, 2);
    EXPECT_NEAR(layout.slots[25].top, c.peakLeft.y, 2);
    for (const bool shows : layout.occupied) EXPECT_TRUE(shows);
    ASSERT_GE(layout.stock, 0);
    const Rect& stock = layout.offTableau[static_cast<std::size_t>(layout.stock)];
    if (c.stock.x >= 0) {
      EXPECT_NEAR(stock.left, c.stock.x, 2);
    }
    EXPECT_NEAR(stock.top, c.stock.y, 2);
    // Looked at again, the same capture shows every card where it was.
    const PeaksCheck again = CheckPeaksLayout(picture, layout);
    EXPECT_TRUE(again.holds);
    EXPECT_TRUE(again.stockShows);
    for (const bool shows : again.occupied) EXPECT_TRUE(shows);
  }
}

// Later in a deal the cards left are read at the places the deal's first
// capture fixed: Aisleriot near a deal's end shows three cards of the
// tableau, the waste and an empty stock.
TEST(PeaksLayout, KnownLayoutReadsALaterCapture) {
  const std::string folder = std::string(AISLERIOT_FIXTURES) + "/";
  struct Case {
    const char* first;
    const char* later;
    std::vector<int> shown;  // slots with a card in the later capture
    bool stock;
  };
  const Case cases[] = {
      {"deal_1024x768.png", "empty_stock_1024x768.png", {21, 25, 26}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    const PeaksLayout layout = FindPeaksLayout(LoadPictureFile(folder + c.first));
    ASSERT_TRUE(layout.found);
    const PeaksCheck later = CheckPeaksLayout(LoadPictureFile(folder + c.later), layout);
    EXPECT_TRUE(later.holds);
    EXPECT_EQ(later.stockShows, c.stock);
    std::vector<int> shown;
    for (int s = 0; s < kTableauSlots; ++s)
      if (later.occupied[static_cast<std::size_t>(s)]) shown.push_back(s);
    EXPECT_EQ(shown, c.shown);
  }
  // Part way through a deal the first capture is enough on its own.
  const PeaksLayout full = FindPeaksLayout(LoadPictureFile(folder + "deal_1400x560.png"));
  const PeaksLayout played = FindPeaksLayout(LoadPictureFile(folder + "played_1400x560.png"));
  ASSERT_TRUE(full.found);
  ASSERT_TRUE(played.found);
  for (int s = 0; s < kTableauSlots; ++s) {
    EXPECT_NEAR(played.slots[static_cast<std::size_t>(s)].left,
                full.slots[static_cast<std::size_t>(s)].left, 1);
    EXPECT_NEAR(played.slots[static_cast<std::size_t>(s)].top,
                full.slots[static_cast<std::size_t>(s)].top, 1);
  }
}

// Captures of the practice table in other games' looks, taken in Chromium
// just before (tests/table/capture_looks.js, which writes beside each
// NAME.png the places the page drew at in NAME.txt). Skipped unless
// UNKNOWN_CAPTURES names their folder.
struct DrawnPlaces {
  int width = 0, height = 0;
  std::vector<std::pair<int, Point>> slots;
  bool stock = false;
  Point stockAt, wasteAt;
};

bool ReadPlaces(const std::string& path, DrawnPlaces& out) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    if (what == "card") {
      words >> out.width >> out.height;
    } else if (what == "slot") {
      int s = -1;
      Point p;
      words >> s >> p.x >> p.y;
      out.slots.push_back({s, p});
    } else if (what == "stock") {
      out.stock = true;
      words >> out.stockAt.x >> out.stockAt.y;
    } else if (what == "waste") {
      words >> out.wasteAt.x >> out.wasteAt.y;
    }
    if (!words && !words.eof()) return false;
  }
  return out.width > 0;
}

TEST(PeaksLayout, FoundOnTheTableInOtherLooks) {
  const char* folder = std::getenv("UNKNOWN_CAPTURES");
  if (folder == nullptr) GTEST_SKIP() << "UNKNOWN_CAPTURES names no folder of captures";
  int captures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".png") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    DrawnPlaces want;
    ASSERT_TRUE(ReadPlaces((entry.path().parent_path() / (name + ".txt")).string(), want));
    const Bitmap picture = LoadPictureFile(entry.path().string());
    ASSERT_FALSE(picture.Empty());
    ++captures;
    const auto start = std::chrono::steady_clock::now();
    const PeaksLayout layout = FindPeaksLayout(picture);
    const auto found = std::chrono::steady_clock::now();
    const PeaksCheck check = CheckPeaksLayout(picture, layout);
    const auto checked = std::chrono::steady_clock::now();
    using Ms = std::chrono::duration<double, std::milli>;
    std::printf("%s: first find %.1f ms, check %.3f ms, confidence %.2f\n", name.c_str(),
                Ms(found - start).count(), Ms(checked - found).count(), layout.confidence);
    ASSERT_TRUE(layout.found);
    EXPECT_NEAR(layout.cardWidth, want.width, 2);
    EXPECT_NEAR(layout.cardHeight, want.height, 3);
    std::array<bool, kTableauSlots> drawn{};
    for (const auto& [slot, at] : want.slots) {
      ASSERT_TRUE(slot >= 0 && slot < kTableauSlots);
      drawn[static_cast<std::size_t>(slot)] = true;
    }
    // Every place where the page would draw, also those it has played.
    for (const auto& [slot, at] : want.slots) {
      SCOPED_TRACE(slot);
      const Rect& got = layout.slots[static_cast<std::size_t>(slot)];
      EXPECT_NEAR(got.left, at.x, 2);
      EXPECT_NEAR(got.top, at.y, 2);
    }
    for (int s = 0; s < kTableauSlots; ++s) {
      EXPECT_EQ(layout.occupied[static_cast<std::size_t>(s)], drawn[static_cast<std::size_t>(s)])
          << "slot " << s;
      EXPECT_EQ(check.occupied[static_cast<std::size_t>(s)], drawn[static_cast<std::size_t>(s)])
          << "slot " << s << " checked again";
    }
    bool waste = false;
    for (const Rect& r : layout.offTableau)
      waste = waste ||
              (std::abs(r.left - want.wasteAt.x) <= 2 && std::abs(r.top - want.wasteAt.y) <= 2);
    EXPECT_TRUE(waste) << "no card off the tableau at the waste";
    if (want.stock) {
      ASSERT_GE(layout.stock, 0);
      const Rect& stock = layout.offTableau[static_cast<std::size_t>(layout.stock)];
      EXPECT_NEAR(stock.left, want.stockAt.x, 2);
      EXPECT_NEAR(stock.top, want.stockAt.y, 2);
    }
  }
  EXPECT_GT(captures, 0) << "no captures in " << folder;
}

// A capture and the same deal after a draw (NAME and NAME-drawn): the card
// that changed is the waste.
TEST(PeaksLayout, TheWasteOfTheTableInOtherLooks) {
  const char* folder = std::getenv("UNKNOWN_CAPTURES");
  if (folder == nullptr) GTEST_SKIP() << "UNKNOWN_CAPTURES names no folder of captures";
  int pairs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().stem().string();
    const std::filesystem::path after = entry.path().parent_path() / (name + "-drawn.png");
    if (entry.path().extension() != ".png" || !std::filesystem::exists(after)) continue;
    SCOPED_TRACE(name);
    ++pairs;
    DrawnPlaces want;
    ASSERT_TRUE(ReadPlaces((entry.path().parent_path() / (name + ".txt")).string(), want));
    const Bitmap before = LoadPictureFile(entry.path().string());
    PeaksLayout layout = FindPeaksLayout(before);
    ASSERT_TRUE(layout.found);
    ASSERT_TRUE(ResolveWaste(before, LoadPictureFile(after.string()), layout));
    const Rect& waste = layout.offTableau[static_cast<std::size_t>(layout.waste)];
    EXPECT_NEAR(waste.left, want.wasteAt.x, 2);
    EXPECT_NEAR(waste.top, want.wasteAt.y, 2);
  }
  EXPECT_GT(pairs, 0) << "no capture with one after a draw in " << folder;
}

}  // namespace
}  // namespace tallowin
