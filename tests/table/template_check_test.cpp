// Every template picture is found, with the tolerance and mismatch budget
// the screen reader uses, at its place on a capture of its screen, and not on
// the captures of the other screens. The captures are PNG files of the
// practice table's page area (its window coordinates start at the page's
// top-left); TABLE_SCREENS names the folder, the committed fixtures by
// default, or fresh captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "resources/picture_file.h"
#include "tools/cut_templates/template_places.h"
#include "vision/glyph_table.h"
#include "vision/image.h"
#include "vision/text_recog.h"

namespace tallowin {
namespace {

// Origins on the page: the game table's, the between-games screen's (the
// emblem, 297 right of and 382 below the table's), the house icon's centre.
constexpr Point kTable{262, 100};
constexpr Point kBetween{kTable.x + 297, kTable.y + 382};
constexpr Point kHouse{825, 111};
constexpr int kPageWidth = 848;

enum class Kind { Table, Between, Interstitial, Lobby, Art };

Kind KindOf(const std::string& capture) {
  if (capture.starts_with("table")) return Kind::Table;
  if (capture.starts_with("between") || capture == "start") return Kind::Between;
  if (capture == "lobby") return Kind::Lobby;
  if (capture == "art") return Kind::Art;
  return Kind::Interstitial;
}

// How the reader looks for one template: the area (inclusive, window
// coordinates), the tolerance, the mismatch percentage (-1: exact search),
// and the kinds of screen it shows on.
struct Search {
  int id;
  Rect area;
  int tolerance;
  int percent;
  std::vector<Kind> shownOn;
};

Rect From(Point o, int l, int t, int r, int b) {
  return {o.x + l, o.y + t, o.x + r, o.y + b};
}
Rect Grown(Rect r, int d) {
  return {r.left - d, r.top - d, r.right + d, r.bottom + d};
}

const Rect kWholePage{0, 0, kPageWidth - 1, 599};

std::vector<Search> Searches() {
  const Point t = kTable, b = kBetween, h = kHouse;
  const std::vector<Kind> table{Kind::Table}, between{Kind::Between}, page{Kind::Interstitial};
  return {
      {988,
       {kPageWidth - 60, 70, kPageWidth, 375},
       45,
       15,
       {Kind::Table, Kind::Between, Kind::Lobby}},
      // The emblems are searched over the whole page, as a full scan would.
      {199, kWholePage, 25, 10, between},
      {171, kWholePage, 35, 10, table},
      {206, From(b, -303, -120, -91, -73), 25, 10, between},
      {200, From(b, -301, -131, -92, -85), 25, 10, between},
      {201, From(b, -301, -131, -92, -85), 25, 10, between},
      {202, From(b, -302, -128, -90, -81), 25, 10, between},
      {203, From(b, -302, -128, -90, -81), 25, 10, between},
      {204, From(b, -301, -131, -90, -85), 55, 10, between},
      {205, From(b, -301, -131, -90, -85), 55, 10, between},
      {1044, Grown(From(t, 157, 276, 219, 358), 2), 45, 25, table},
      {180, From(t, 3, 286, 54, 352), 45, -1, table},
      {191, From(t, 3, 286, 54, 352), 45, -1, table},
      {181, From(t, 4, 302, 36, 328), 45, -1, table},
      {179, From(t, -234, 271, -222, 354), 45, 10, table},
      {190, From(t, -234, 271, -222, 354), 45, 10, table},
      {987, From(h, -553, 290, -235, 511), 55, 20, page},
      {986, From(h, -553, 290, -235, 511), 55, 20, page},
      {991, From(h, -609, -60, 183, 183), 55, 20, page},
      {992, From(h, -609, -60, 183, 183), 55, 20, page},
      {989, From(h, -609, -60, 183, 183), 55, 20, page},
      {990, From(h, -609, -60, 183, 183), 55, 20, page},
  };
}

class TemplateCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* folder = std::getenv("TABLE_SCREENS");
    const std::string dir = folder && *folder ? folder : TABLE_FIXTURES;
    for (const std::string_view name : CaptureNames()) {
      captures_[std::string(name)] = LoadPictureFile(dir + "/" + std::string(name) + ".png");
    }
  }
  static void TearDownTestSuite() { captures_.clear(); }

  // Searches `search` on `capture` as the reader does.
  bool Find(const std::string& capture, const Search& search, Point& found) {
    images_.WindowCapture = captures_.at(capture);
    const Rect& a = search.area;
    if (search.percent < 0) {
      return FindTemplate(images_, game_, search.id, found, a.left, a.top, a.right, a.bottom,
                          search.tolerance);
    }
    return FindTemplateFuzzy(images_, game_, search.id, found, a.left, a.top, a.right, a.bottom,
                             search.percent, search.tolerance);
  }

  static const TemplatePlace& PlaceOf(int id) {
    for (const TemplatePlace& place : TemplatePlaces()) {
      if (place.id == id) return place;
    }
    static const TemplatePlace none{};
    return none;
  }

  static std::map<std::string, Bitmap> captures_;
  ImageState images_;
  WindowId game_ = WindowId{2};  // any window but the whole screen
};

std::map<std::string, Bitmap> TemplateCheck::captures_;

TEST_F(TemplateCheck, EveryCaptureIsThePageArea) {
  for (const auto& [name, picture] : captures_) {
    EXPECT_EQ(picture.Width(), kPageWidth) << name;
    EXPECT_EQ(picture.Height(), 600) << name;
  }
}

TEST_F(TemplateCheck, EveryTemplateHasItsSize) {
  for (const TemplatePlace& place : TemplatePlaces()) {
    const Bitmap picture = LoadTemplate(static_cast<std::uint16_t>(place.id));
    EXPECT_EQ(picture.Width(), place.width) << place.id;
    EXPECT_EQ(picture.Height(), place.height) << place.id;
  }
}

TEST_F(TemplateCheck, EachTemplateIsFoundAtItsPlaceOnTheCaptureItWasCutFrom) {
  for (const Search& search : Searches()) {
    const TemplatePlace& place = PlaceOf(search.id);
    ASSERT_EQ(place.id, search.id);
    Point found{-1, -1};
    ASSERT_TRUE(Find(std::string(place.capture), search, found)) << search.id;
    // A fuzzy search takes the first candidate within its mismatch budget,
    // which on a plain picture may lie a pixel or two before its own place.
    const int slack = search.percent < 0 ? 0 : 2;
    EXPECT_LE(std::abs(found.x - place.CentreX()), slack) << search.id;
    EXPECT_LE(std::abs(found.y - place.CentreY()), slack) << search.id;
  }
}

TEST_F(TemplateCheck, NoTemplateIsFoundOnTheOtherScreens) {
  for (const Search& search : Searches()) {
    for (const auto& [capture, picture] : captures_) {
      const Kind kind = KindOf(capture);
      if (std::find(search.shownOn.begin(), search.shownOn.end(), kind) != search.shownOn.end()) {
        continue;
      }
      Point found{-1, -1};
      EXPECT_FALSE(Find(capture, search, found))
          << search.id << " found on " << capture << " at " << found.x << "," << found.y;
    }
  }
}

TEST_F(TemplateCheck, MarkersShowOnEveryCaptureOfTheirScreen) {
  // The house on every screen but the interstitial, the emblems on theirs,
  // and the deal marker only before the first play.
  const std::map<int, Search> byId = [] {
    std::map<int, Search> m;
    for (const Search& s : Searches()) m.emplace(s.id, s);
    return m;
  }();
  for (const auto& [capture, picture] : captures_) {
    const Kind kind = KindOf(capture);
    Point found;
    EXPECT_EQ(Find(capture, byId.at(988), found),
              kind == Kind::Table || kind == Kind::Between || kind == Kind::Lobby)
        << capture;
    EXPECT_EQ(Find(capture, byId.at(199), found), kind == Kind::Between) << capture;
    EXPECT_EQ(Find(capture, byId.at(171), found), kind == Kind::Table) << capture;
    if (kind == Kind::Table) {
      const bool dealt = capture == "table" || capture == "table-b";
      const bool marker = Find(capture, byId.at(179), found) || Find(capture, byId.at(190), found);
      EXPECT_EQ(marker, dealt) << capture;
      const bool draw = Find(capture, byId.at(180), found) || Find(capture, byId.at(191), found);
      EXPECT_EQ(draw, capture != "table-empty") << capture;
      EXPECT_EQ(Find(capture, byId.at(181), found), capture == "table-empty") << capture;
      EXPECT_EQ(Find(capture, byId.at(1044), found), capture != "table-wild") << capture;
    }
  }
}

TEST_F(TemplateCheck, PlayedWildCardShowsItsOrnamentOnTheWaste) {
  Search waste{1044, From(kTable, 75, 280, 130, 337), 45, 25, {}};
  Point found;
  EXPECT_TRUE(Find("table-wild", waste, found));
  EXPECT_FALSE(Find("table", waste, found));
}

// The corner indexes of the dealt front row and the waste of seed 1 read as
// their suits with the suit glyph set, in the reader's colours.
TEST_F(TemplateCheck, SuitsOfTheDealtCardsReadBack) {
  struct Slot {
    Point centre;
    char suit;
    bool red;
  };
  const std::string row0 = "HSDHDHCDDD";  // KH JS 7D AH 8D 3H 9C 2D 6D KD
  std::vector<Slot> slots;
  for (int col = 0; col < 10; ++col) {
    const char suit = row0[static_cast<std::size_t>(col)];
    slots.push_back(
        {{kTable.x - 219 + 67 * col, kTable.y + 161}, suit, suit == 'H' || suit == 'D'});
  }
  slots.push_back({{kTable.x + 83, kTable.y + 285}, 'C', false});  // QC on the waste

  images_.WindowCapture = captures_.at("table");
  TextRecog recog(images_);
  recog.SetContext(game_, kTable.x, kTable.y, kGlyphSetSuits);
  for (const Slot& slot : slots) {
    const Point p = slot.centre;
    const Colour ink = slot.red ? Rgb(180, 0, 0) : Rgb(51, 51, 51);
    const int tolerance = slot.red ? 35 : 25;
    EXPECT_EQ(CountColourInRegion(images_, game_, Rgb(180, 0, 0), p.x - 8, p.y - 8, p.x + 11,
                                  p.y + 8, 35) > 1,
              slot.red)
        << p.x;
    const std::string text =
        recog.ReadText(p.x - 9, p.y + 9, p.x + 10, p.y + 25, ink, Rgb(255, 255, 255), tolerance);
    EXPECT_EQ(text, std::string(1, slot.suit)) << "slot at " << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace tallowin
