#include "platform/x11/x11_platform.h"

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "x11_desktop_test.h"

namespace tallowin::x11 {
namespace {

// The hint marker over a window of the test's own, which shows one plain
// colour that the server itself paints (its background).
class X11OverlayTest : public X11DesktopTest {
 protected:
  static constexpr unsigned long kGameColour = 0x2050A0;

  void SetUp() override {
    X11DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    overlay_ = platform_->Overlay();
    if (overlay_ == nullptr) GTEST_SKIP() << "the server offers no Shape and Composite";
    game_ = std::make_unique<TestWindow>(connection(),
                                         TestWindow::Options{"TallowinTestGame",
                                                             "Game",
                                                             {200, 150, 700, 550},
                                                             kGameColour,
                                                             nullptr,
                                                             ButtonPressMask | ButtonReleaseMask});
    frame_ = ShownFrame(*game_);
    ASSERT_NE(frame_, kNoWindow);
    centre_ = {game_->ClientOrigin().x + 250, game_->ClientOrigin().y + 200};
  }
  void TearDown() override {
    if (overlay_ != nullptr) overlay_->Hide();
  }

  // What the screen itself shows at a point, read through the test's own
  // connection: the marker included.
  unsigned long ScreenPixel(Point p) {
    XImage* image = XGetImage(connection(), DefaultRootWindow(connection()), p.x, p.y, 1, 1,
                              AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  HintOverlay* overlay_ = nullptr;
  std::unique_ptr<TestWindow> game_;
  WindowId frame_ = kNoWindow;
  Point centre_;
};

TEST_F(X11OverlayTest, TheMarkerShowsOnTheScreenButNotInTheCapturesRead) {
  ASSERT_TRUE(overlay_->ShowAt(frame_, centre_));
  EXPECT_TRUE(overlay_->Showing());
  const Rect area = overlay_->Area();
  EXPECT_EQ(area.left + area.Width() / 2, centre_.x);
  EXPECT_EQ(area.top + area.Height() / 2, centre_.y);

  // The ring's red band, 6 pixels in from its top; its open middle shows the
  // game.
  const Point band{centre_.x, area.top + 6};
  ASSERT_TRUE(WaitFor([&] { return ScreenPixel(band) != kGameColour; }));
  const unsigned long shown = ScreenPixel(band);
  EXPECT_GT(shown >> 16 & 0xFF, 0xA0u);
  EXPECT_LT(shown >> 8 & 0xFF, 0x60u);
  EXPECT_EQ(ScreenPixel(centre_), kGameColour);

  // What the program reads is the game's own picture, the marker left out.
  Bitmap shot;
  ASSERT_TRUE(platform_->Capture().CaptureScreen(
      {area.left - 10, area.top - 10, area.right + 10, area.bottom + 10}, shot));
  const Colour game = Rgb(0x20, 0x50, 0xA0);
  int marked = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) marked += shot.Pixel(x, y) != game;
  EXPECT_EQ(marked, 0);

  // Taken away, the screen shows the game there again.
  overlay_->Hide();
  EXPECT_FALSE(overlay_->Showing());
  EXPECT_TRUE(WaitFor([&] { return ScreenPixel(band) == kGameColour; }));
}

TEST_F(X11OverlayTest, PressesPassThroughAndTheWindowListLeavesItOut) {
  ASSERT_TRUE(overlay_->ShowAt(frame_, centre_));
  const Point band{centre_.x, overlay_->Area().top + 6};
  ASSERT_TRUE(WaitFor([&] { return ScreenPixel(band) != kGameColour; }));
  const WindowId own = overlay_->Window();
  ASSERT_NE(own, kNoWindow);

  const auto windows = platform_->Windows().TopLevelWindows();
  EXPECT_EQ(std::find(windows.begin(), windows.end(), own), windows.end());
  EXPECT_EQ(platform_->Windows().TopLevelAt(band), frame_);

  // A click on the ring itself lands on the game.
  EXPECT_EQ(platform_->Pointer().ClickAt({.game = frame_, .screen = band}), ClickResult::kPressed);
  XEvent press{};
  ASSERT_TRUE(WaitFor(
      [&] { return XCheckTypedWindowEvent(connection(), game_->id(), ButtonPress, &press); }));
  EXPECT_EQ(press.xbutton.x_root, band.x);
  EXPECT_EQ(press.xbutton.y_root, band.y);
}

TEST_F(X11OverlayTest, FollowsTheGameAndGoesWithItsWindow) {
  ASSERT_TRUE(overlay_->ShowAt(frame_, centre_));
  const Point moved{centre_.x - 100, centre_.y + 50};
  ASSERT_TRUE(overlay_->ShowAt(frame_, moved));
  EXPECT_EQ(overlay_->Area().left, moved.x - overlay_->Area().Width() / 2);

  game_.reset();
  ASSERT_TRUE(WaitFor([&] { return !platform_->Windows().IsWindow(frame_); }));
  EXPECT_FALSE(overlay_->ShowAt(frame_, moved));
  EXPECT_FALSE(overlay_->Showing());
  EXPECT_FALSE(overlay_->ShowAt(kNoWindow, moved));
}

}  // namespace
}  // namespace tallowin::x11
