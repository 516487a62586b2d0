/*
 * Checks which addresses the about box offers as links, that a click on a link opens that link
 * alone, and how the small print is painted. The first test calls plain functions and needs no
 * window. The others share a fixture that builds an AboutBox whose opener callback records each
 * address instead of opening it, so a test can compare what was clicked with what was listed.
 */
#include <gtest/gtest.h>

#include "platform/x11/x11_platform.h"
#include "ui/about_box.h"
#include "ui/build_info.h"
#include "wx_session.h"

namespace tallowin {
namespace {

constexpr const char* kGuide = "/usr/share/doc/tallowin/guide.html";

// Only addresses that lead somewhere become links; the guide always can.
TEST(AboutLinksTest, PlaceholderAddressesAreLeftOut) {
  const AboutLink guide{"User guide", std::string("file://") + kGuide};
  const struct {
    const char* url;
    bool placeholder;
  } addresses[] = {
      {"https://tallowin.example.org/", true},
      {"mailto:support@tallowin.example.org", true},
      {"https://example.com", true},
      {"http://tallowin.test/help", true},
      {"", true},
      {"https://tallowin.org/", false},
      {"https://www.example-games.net/", false},
  };
  for (const auto& a : addresses) EXPECT_EQ(IsPlaceholderAddress(a.url), a.placeholder) << a.url;
  using Links = std::vector<AboutLink>;
  // A placeholder website drops out and leaves the guide alone; a real one comes before the guide.
  // With an empty guide path as well, no link remains.
  EXPECT_EQ(AboutLinks("tallowin.example.org", "https://tallowin.example.org/", kGuide),
            Links{guide});
  EXPECT_EQ(AboutLinks("tallowin.org", "https://tallowin.org/", kGuide),
            (Links{{"tallowin.org", "https://tallowin.org/"}, guide}));
  EXPECT_EQ(AboutLinks("tallowin.example.org", "https://tallowin.example.org/", ""), Links{});
}

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX();
    box = new AboutBox(
        nullptr,
        [this](const std::string& url) {
          opened.push_back(url);
          return true;
        },
        kGuide);
  }
  void TearDown() override {
    // TearDown runs even when SetUp stopped early, and box is then still null.
    if (box != nullptr) box->Destroy();
  }
  AboutBox* box = nullptr;
  std::vector<std::string> opened;
};

TEST_F(AboutTest, LinksOpenTheirAddressesAndNothingElseDoes) {
  ASSERT_EQ(box->Links(), AboutLinks(build::kWebsiteName, build::kWebsiteUrl, kGuide));
  ASSERT_FALSE(box->Links().empty());
  for (std::size_t i = 0; i < box->Links().size(); ++i) {
    const wxRect link = box->LinkRect(i);
    EXPECT_TRUE(wxRect(box->GetClientSize()).Contains(link)) << i;
    // Emptied for each link, so the comparison below also proves that one click opens exactly one
    // address.
    opened.clear();
    const wxPoint middle = link.GetPosition() + wxPoint(link.width / 2, link.height / 2);
    EXPECT_TRUE(box->HandAt(middle));
    EXPECT_TRUE(box->ClickAt(middle));
    EXPECT_EQ(opened, std::vector<std::string>{box->Links()[i].url});
  }
  // The second point is the nearest one diagonally outside the link, since GetBottomRight is still
  // the link's last pixel.
  for (const wxPoint outside : {wxPoint(2, 2), box->LinkRect(0).GetBottomRight() + wxPoint(1, 1)}) {
    opened.clear();
    EXPECT_FALSE(box->HandAt(outside));
    EXPECT_FALSE(box->ClickAt(outside));
    EXPECT_TRUE(opened.empty());
  }
}

TEST_F(AboutTest, ScreenshotAndTheSmallPrintFontSurvivesRepaints) {
  const wxFont font = box->SmallPrintFont();
  const Bitmap shot = testing::CaptureWindow(box);
  for (int i = 0; i < 5; ++i) {
    box->Refresh();
    box->Update();
  }
  EXPECT_TRUE(box->SmallPrintFont().IsSameAs(font));
  // Readable small print: the dialog's own size, not a tiny light face.
  EXPECT_GE(font.GetPointSize(), box->GetFont().GetPointSize());
  EXPECT_NE(font.GetWeight(), wxFONTWEIGHT_LIGHT);
  const wxRect r = box->GetScreenRect();
  ASSERT_FALSE(shot.Empty());
  EXPECT_FALSE(testing::SaveScreenshot(shot, "about-box").empty());
  // The links are painted in blue.
  const wxRect web = box->LinkRect(0);
  // LinkRect counts from the client area but the picture from the window's outer corner. With a
  // title bar 30 pixels high, client row 5 is row 35 of the picture.
  const wxPoint origin = box->ClientToScreen(wxPoint(0, 0)) - r.GetPosition();
  int blue = 0;
  for (int y = web.y; y < web.GetBottom(); ++y)
    for (int x = web.x; x < web.GetRight(); ++x) {
      const Colour c = shot.Pixel(origin.x + x, origin.y + y);
      blue += BlueOf(c) > 150 && RedOf(c) < 100 && GreenOf(c) < 100;
    }
  EXPECT_GT(blue, 10);
}

}  // namespace
}  // namespace tallowin
