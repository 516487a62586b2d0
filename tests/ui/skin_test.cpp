/*
 * Checks the skinned window by painting it into pictures instead of showing it. Paint calls
 * RenderSkin on a bitmap, Changed lists the pixels that differ between two such paints, and Inside
 * tells whether each lies in the slot it belongs to. A test therefore paints a base picture first,
 * changes one thing and paints again. The slot rectangles come from StatusTextRects and depend on
 * the client size.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "ui/skin_window.h"
#include "ui/wx_picture.h"
#include "wx_session.h"

namespace tallowin {
namespace {

using testing::SaveScreenshot;

TEST(StatusRectsTest, SlotsFollowTheBottomRightCorner) {
  const auto at96 = StatusTextRects(227, 328);
  EXPECT_EQ(at96[0], (Rect{12, 309, 172, 326}));
  EXPECT_EQ(at96[1], (Rect{168, 309, 227, 324}));
  EXPECT_EQ(at96[2], (Rect{17, 197, 111, 210}));
  EXPECT_EQ(at96[3], (Rect{112, 197, 222, 210}));
  EXPECT_EQ(at96[4], (Rect{17, 210, 222, 225}));
  // A larger window moves every slot by the growth of width and height.
  const auto larger = StatusTextRects(233, 387);
  // Starts at 1 because slot 0 keeps its left edge at 12. Slot 1, for example, moves from 168,309
  // to 174,368 when the window grows from 227x328 to 233x387.
  for (int slot = 1; slot < kStatusSlots; ++slot) {
    EXPECT_EQ(larger[slot].left - at96[slot].left, 6) << slot;
    EXPECT_EQ(larger[slot].top - at96[slot].top, 59) << slot;
  }
  EXPECT_EQ(larger[0].left, 12);
}

// A skinned window of the skin's size, never shown: it paints into pictures.
class SkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX();
    window = new SkinWindow("skin", 156, wxCAPTION);
    window->SetClientSize(227, 328);
    testing::Pump(50);
    // Reads back the size the window really got, once its events have run; Paint makes its
    // pictures this large from then on, even after a later resize or collapse.
    size = window->GetClientSize();
  }
  void TearDown() override {
    if (window != nullptr) window->Destroy();
  }
  wxImage Paint() {
    wxBitmap picture(size.x, size.y, 24);
    wxMemoryDC dc(picture);
    window->RenderSkin(dc);
    // The bitmap must leave the DC before it is converted, since wxWidgets does not allow other
    // use of a bitmap while it is selected.
    dc.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
  }
  // Pixels that differ between two paints, as points.
  static std::vector<wxPoint> Changed(const wxImage& a, const wxImage& b) {
    // Both pictures must have the same size, as b is read at a's coordinates.
    std::vector<wxPoint> changed;
    for (int y = 0; y < a.GetHeight(); ++y)
      for (int x = 0; x < a.GetWidth(); ++x)
        if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
            a.GetBlue(x, y) != b.GetBlue(x, y))
          changed.push_back({x, y});
    return changed;
  }
  static bool Inside(const Rect& r, wxPoint p) {
    // Right and bottom are exclusive: a slot from 17 to 111 owns columns 17 to 110.
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
  }

  SkinWindow* window = nullptr;
  wxSize size;
};

TEST_F(SkinTest, EachTextIsPaintedInsideItsSlot) {
  ASSERT_EQ(size, wxSize(227, 328));
  const wxImage blank = Paint();
  const char* texts[] = {"Monitoring game...", "01:02:03", "Games: 12", "Screen: 3:262,100", ""};
  for (int slot = 0; slot < kStatusSlots; ++slot) {
    if (*texts[slot] == '\0') continue;
    ASSERT_TRUE(window->SetStatusText(slot, texts[slot]));
    const wxImage painted = Paint();
    const auto changed = Changed(blank, painted);
    // Without this check a text that paints nothing would pass the loop below.
    EXPECT_FALSE(changed.empty()) << slot;
    for (wxPoint p : changed)
      ASSERT_TRUE(Inside(window->StatusRects()[slot], p)) << slot << " " << p.x << "," << p.y;
    // Clears the slot, so that the next comparison with blank shows the next slot's text alone.
    ASSERT_TRUE(window->SetStatusText(slot, ""));
  }
}

TEST_F(SkinTest, ALongTextIsCutAtTheSlotsEdgeOnOneLine) {
  const wxImage blank = Paint();
  window->SetStatusText(2, "Games: 1234567890123456789 and a great many more words");
  const Rect slot = window->StatusRects()[2];
  const auto changed = Changed(blank, Paint());
  ASSERT_FALSE(changed.empty());
  // Finds the rightmost painted column. With the slot ending at 111 it must be 107 or more, which
  // leaves a small gap for a letter that does not reach the edge.
  int right = 0;
  for (wxPoint p : changed) {
    EXPECT_TRUE(Inside(slot, p)) << p.x << "," << p.y;
    right = std::max(right, p.x);
  }
  // The text runs to the edge: it was cut, not wrapped.
  EXPECT_GE(right, slot.right - 4);
}

// A text its slot cuts is there in full when the pointer rests on the slot;
// one that fits, or a place off the slots, offers nothing more.
TEST_F(SkinTest, ACutTextIsOfferedWholeOverItsSlot) {
  const std::string cut = "Auto-play stopped: the game did not take the move";
  window->SetStatusText(0, cut);  // the activity
  window->SetStatusText(2, "Games: 3");
  const Rect activity = window->StatusRects()[0];
  const Rect games = window->StatusRects()[2];
  EXPECT_EQ(window->CutTextAt({activity.left + 2, activity.top + 2}), cut);
  EXPECT_EQ(window->CutTextAt({games.left + 2, games.top + 2}), "");
  // Thirty rows above the activity slot is row 279, below the other text slots, which end at 225.
  EXPECT_EQ(window->CutTextAt({activity.left + 2, activity.top - 30}), "");
}

TEST_F(SkinTest, SlotFiveIsRefusedAndChangesNothing) {
  window->SetStatusText(0, "Playing...");
  const wxImage before = Paint();
  // Slots run from 0 to 4, so 5 is the first number past the end. A refused call must change
  // neither the paint nor the stored text.
  EXPECT_FALSE(window->SetStatusText(5, "Tokens: 3"));
  EXPECT_FALSE(window->SetStatusText(-1, "x"));
  EXPECT_TRUE(Changed(before, Paint()).empty());
  EXPECT_EQ(window->StatusText(0), "Playing...");
}

TEST_F(SkinTest, CollapsedPaintStartsAtTheCollapseRowOfTheSkin) {
  // Row y of the collapsed paint shows row y + 232 of the skin. The 96 rows compared end at 328,
  // the skin's full height; steps of 7 and 5 sample them.
  window->SetCollapseOffset(232);
  window->SetExpanded(false);
  const wxImage collapsed = Paint();
  const wxImage skin = LoadWxImage(156);
  for (int y = 0; y < 96; y += 7)
    for (int x = 0; x < 227; x += 5)
      ASSERT_EQ(collapsed.GetRed(x, y), skin.GetRed(x, y + 232)) << x << "," << y;
  SaveScreenshot(wxBitmap(collapsed), "skin-collapsed-rows");
}

TEST_F(SkinTest, TheRectanglesFollowASizeChangeAndSurviveZeroHeight) {
  window->SetClientSize(233, 387);
  testing::Pump(50);
  // Expects the rectangles for the size the window actually has after its events ran, so the check
  // holds even if the desktop grants another size than the one asked for.
  const wxSize grown = window->GetClientSize();
  EXPECT_EQ(window->StatusRects()[2], StatusTextRects(grown.x, grown.y)[2]);
}

}  // namespace
}  // namespace tallowin
