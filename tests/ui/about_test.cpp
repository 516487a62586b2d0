#include <gtest/gtest.h>

#include "platform/x11/x11_platform.h"
#include "ui/about_dlg.h"
#include "ui/build_info.h"
#include "wx_session.h"

namespace tallowin {
namespace {

class AboutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX();
    box = new CAboutDlg(nullptr, [this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    if (box != nullptr) box->Destroy();
  }
  CAboutDlg* box = nullptr;
  std::vector<std::string> opened;
};

TEST_F(AboutTest, LinksOpenTheirAddressesAndNothingElseDoes) {
  const wxRect web = box->WebsiteRect();
  const wxRect contact = box->ContactRect();
  EXPECT_FALSE(web.Intersects(contact));
  struct Case {
    wxPoint at;
    std::string url;
  };
  const Case cases[] = {
      {web.GetPosition() + wxPoint(2, 2), build::kWebsiteUrl},
      {contact.GetPosition() + wxPoint(contact.width / 2, contact.height / 2), build::kContactUrl},
      {web.GetBottomRight() + wxPoint(1, 1), ""},
      {wxPoint(2, 2), ""},
  };
  for (const Case& c : cases) {
    opened.clear();
    EXPECT_EQ(box->HandAt(c.at), !c.url.empty());
    EXPECT_EQ(box->ClickAt(c.at), !c.url.empty());
    EXPECT_EQ(opened, c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url});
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
  const wxRect r = box->GetScreenRect();
  ASSERT_FALSE(shot.Empty());
  EXPECT_FALSE(testing::SaveScreenshot(shot, "about-box").empty());
  // The links are painted in blue.
  const wxRect web = box->WebsiteRect();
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
