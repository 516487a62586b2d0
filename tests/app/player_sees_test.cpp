// What a player sees of the assistant at the practice table in Chromium: the
// hint drawn over the game on the hinted card, and the statuses of a game
// covered, zoomed and minimised, read back from the window itself.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/native_window.h"
#include "child_process.h"
#include "games/table/game_screen.h"
#include "platform/input.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_platform.h"
#include "resources/picture_file.h"
#include "temp_folder.h"
#include "wx_session.h"
#include "x11_test_window.h"

namespace tallowin {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

class PlayerSeesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX();
    platform = OpenX11Platform();
    ASSERT_TRUE(platform);
    connection = x11::OpenTrappedDisplay(nullptr);
    ASSERT_TRUE(connection);
  }
  void TearDown() override {
    if (window != nullptr) window->Destroy();
    tallowin::testing::Pump(50);
  }
  WindowId WaitForTable(int seconds) {
    WindowId found = kNoWindow;
    PumpUntil(seconds, [&] {
      for (WindowId w : platform->Windows().TopLevelWindows())
        if (platform->Windows().WindowTitle(w).rfind("TriPeaks practice", 0) == 0) found = w;
      return found != kNoWindow;
    });
    return found;
  }
  template <typename Done>
  bool PumpUntil(int seconds, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      tallowin::testing::Pump(50);
    }
    return done();
  }
  void OpenWindow() {
    tallowin::testing::WriteFile(folder.File("Marrowick.ini"), "[GENERAL]\nAlwaysOnTop:=1\n");
    MainWindow::Options options;
    options.settingsPath = folder.File("Marrowick.ini");
    options.historyPath = folder.File("history.jsonl");
    options.dpiSum = 192;
    options.startupSound = false;
    window = new MainWindow(*platform, options);
    window->Move(900, 40);
    tallowin::testing::CaptureWindow(window);
  }
  std::string Activity() { return window->StatusText(StatusActivity); }
  // What the window says of its activity, whole: the slot's text, and the
  // tooltip the slot shows while the pointer rests on it when the slot cuts
  // the text.
  std::string ActivitySeen() {
    const Rect slot = window->StatusRects()[StatusActivity];
    const std::string cut = window->CutTextAt({slot.left + 4, (slot.top + slot.bottom) / 2});
    return cut.empty() ? Activity() : cut;
  }
  // What the screen shows, the marker included: read through a connection
  // of the test's own, not the program's.
  Bitmap ScreenShot(const Rect& area) {
    Bitmap shot(area.Width(), area.Height());
    XImage* image = XGetImage(connection.get(), DefaultRootWindow(connection.get()), area.left,
                              area.top, static_cast<unsigned>(area.Width()),
                              static_cast<unsigned>(area.Height()), AllPlanes, ZPixmap);
    if (image == nullptr) return Bitmap();
    for (int y = 0; y < area.Height(); ++y)
      for (int x = 0; x < area.Width(); ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        shot.SetPixel(x, y, Rgb(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF));
      }
    XDestroyImage(image);
    return shot;
  }
  static bool Reddish(Colour c) { return RedOf(c) > 170 && GreenOf(c) < 80 && BlueOf(c) < 80; }

  // A real click (XTest) in the middle of one of the window's buttons.
  void ClickButton(int id) {
    const wxRect r = window->Button(id)->GetScreenRect();
    const Point at{r.x + r.width / 2, r.y + r.height / 2};
    MoveCursorAbsolute(*platform, at.x, at.y);
    tallowin::testing::Pump(60);
    const WindowId own = platform->Windows().TopLevelOf(NativeWindowId(window));
    EXPECT_EQ(platform->Pointer().ClickAt({.game = own, .screen = at, .holdMs = 60}),
              ClickResult::kPressed);
    tallowin::testing::Pump(60);
  }

  std::unique_ptr<Desktop> platform;
  x11::DisplayHandle connection;
  TempFolder folder;
  MainWindow* window = nullptr;
};

TEST_F(PlayerSeesTest, TheHintOverTheGameAndTheStatusesOfTheGamesWindow) {
  ChildProcess table({std::string(TALLOWIN_SOURCE) + "/scripts/table", "seed=1"});
  ASSERT_TRUE(table.Running());
  const WindowId game = WaitForTable(60);
  ASSERT_NE(game, kNoWindow);
  OpenWindow();
  HintOverlay* overlay = platform->Overlay();
  ASSERT_NE(overlay, nullptr) << "the X server offers no Shape and Composite";

  // "Always hint" is on: the marker comes up over the game, first on the
  // button that deals, then (the button pressed with Play Hint) on the card
  // the hint names, at the point a click on that card goes to.
  Rect outer;
  ASSERT_TRUE(platform->Windows().GetWindowRect(game, outer));
  auto markerCentre = [&] {
    const Rect ring = overlay->Area();
    return Point{(ring.left + ring.right) / 2 - outer.left,
                 (ring.top + ring.bottom) / 2 - outer.top};
  };
  ASSERT_TRUE(PumpUntil(60, [&] {
    return Activity() == "Monitoring game..." && overlay->Showing() &&
           window->Display().Hint().IsButton();
  })) << Activity();
  const Rect button = window->Display().Hint().button->rect;
  EXPECT_EQ(markerCentre(),
            (Point{(button.left + button.right) / 2, (button.top + button.bottom) / 2}));
  tallowin::testing::SaveScreenshot(ScreenShot(outer), "table-hint-on-the-deal-button");

  ClickButton(IdPlayHint);
  ASSERT_TRUE(PumpUntil(30, [&] {
    const GameAction& hint = window->Display().Hint();
    return overlay->Showing() && hint.move.kind == MoveKind::kCard && window->Display().Shown() &&
           markerCentre() == CardPoint(*window->Display().Shown(), hint.move.slot);
  })) << Activity();
  const Reading reading = *window->Display().Shown();
  const int slot = window->Display().Hint().move.slot;
  const CardFace card = reading.position.tableau[static_cast<std::size_t>(slot)].card;
  EXPECT_NE(card.rank, 0);
  const Point point = CardPoint(reading, slot);
  const Rect ring = overlay->Area();
  const Point centre{outer.left + point.x, outer.top + point.y};

  // On the screen: the ring's red band around the card, the card's own face
  // in its open middle; the program's own captures leave the ring out.
  Bitmap shown;
  const Point band{centre.x, ring.top + 6};
  ASSERT_TRUE(PumpUntil(5, [&] {
    shown = ScreenShot(outer);
    return !shown.Empty() && Reddish(shown.Pixel(band.x - outer.left, band.y - outer.top));
  }));
  EXPECT_FALSE(Reddish(shown.Pixel(centre.x - outer.left, centre.y - outer.top)));
  tallowin::testing::SaveScreenshot(shown, "table-hint-over-the-game");
  Bitmap read;
  ASSERT_TRUE(platform->Capture().CaptureScreen({band.x, band.y, band.x, band.y}, read));
  EXPECT_FALSE(Reddish(read.Pixel(0, 0)));
  tallowin::testing::SaveScreenshot(tallowin::testing::CaptureWindow(window),
                                    "table-window-with-hint");

  // Another program's window over the card: the status says so whole, and
  // the marker goes.
  {
    x11::TestWindow note(connection.get(),
                         {"TallowinTestNote",
                          "note",
                          {centre.x - 40, centre.y - 40, centre.x + 40, centre.y + 40},
                          0x808080});
    EXPECT_TRUE(PumpUntil(10, [&] { return ActivitySeen() == Controller::kCoveredText; }))
        << ActivitySeen();
    EXPECT_FALSE(overlay->Showing());
  }
  EXPECT_TRUE(PumpUntil(20, [&] {
    return Activity() == "Monitoring game..." && overlay->Showing();
  })) << Activity();

  // The page zoomed in: the zoom is reset, and the window says why.
  platform->Windows().SetForegroundWindow(game);
  tallowin::testing::Pump(300);
  platform->Keyboard().SendKeyChord({.control = true, .key = Key::kPlus});
  EXPECT_TRUE(PumpUntil(20, [&] { return ActivitySeen() == GameScreen::kZoomResetText; }))
      << ActivitySeen();
  EXPECT_TRUE(PumpUntil(30, [&] { return Activity() == "Monitoring game..."; })) << Activity();

  // Minimised: the window says so and the marker goes; back, it monitors on.
  Window client = None;
  {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    // The browser's own window inside the manager's frame.
    if (XQueryTree(connection.get(), static_cast<Window>(game), &root, &parent, &children,
                   &count)) {
      client = count > 0 ? children[count - 1] : static_cast<Window>(game);
      XFree(children);
    }
  }
  ASSERT_NE(client, None);
  XIconifyWindow(connection.get(), client, DefaultScreen(connection.get()));
  XSync(connection.get(), False);
  EXPECT_TRUE(PumpUntil(20, [&] { return ActivitySeen() == Controller::kMinimisedText; }))
      << ActivitySeen();
  EXPECT_FALSE(overlay->Showing());
  XMapRaised(connection.get(), client);
  XSync(connection.get(), False);
  EXPECT_TRUE(PumpUntil(30, [&] { return Activity() == "Monitoring game..."; })) << Activity();
}

}  // namespace
}  // namespace tallowin
