// What a player sees of the assistant at the practice table in Chromium: the
// hint drawn over the game on the hinted card, and the statuses of a game
// covered, zoomed and minimised, read back from the window itself.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
using testing::PumpUntil;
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

  // The first top-level window whose class is `className`, once it shows.
  WindowId WaitForClass(const std::string& className, int seconds) {
    WindowId found = kNoWindow;
    PumpUntil(seconds, [&] {
      for (WindowId w : platform->Windows().TopLevelWindows())
        if (platform->Windows().WindowClass(w) == className &&
            !platform->Windows().IsAuxiliaryWindow(w))
          found = w;
      return found != kNoWindow;
    });
    return found;
  }
  // The window as it shows, taken on a paint that draws the board display's
  // marker (it blinks while "Always hint" is on): the capture of a few with
  // the most marker red.
  Bitmap WindowWithMarker() {
    Bitmap best;
    int bestRed = -1;
    for (int shot = 0; shot < 6; ++shot) {
      Bitmap picture = tallowin::testing::CaptureWindow(window);
      int red = 0;
      for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) red += Reddish(picture.Pixel(x, y));
      if (red > bestRed) {
        bestRed = red;
        best = std::move(picture);
      }
      tallowin::testing::Pump(260);
    }
    return best;
  }
  // What the program reads under the ring is the game, not the ring: it
  // differs from the screen on most of the ring's band and agrees with it
  // in the ring's open middle. `shown` is the screen over `outer`.
  void ExpectCapturesLeaveTheRingOut(const Rect& ring, const Rect& outer, const Bitmap& shown) {
    Bitmap read;
    ASSERT_TRUE(platform->Capture().CaptureScreen(
        {ring.left, ring.top, ring.right - 1, ring.bottom - 1}, read));
    const int half = ring.Width() / 2;
    int band = 0, bandDiffers = 0, middle = 0, middleAgrees = 0;
    for (int y = 0; y < ring.Height(); ++y)
      for (int x = 0; x < ring.Width(); ++x) {
        const int dx = x - half, dy = y - half;
        const int d2 = dx * dx + dy * dy;
        const Colour screen = shown.Pixel(ring.left - outer.left + x, ring.top - outer.top + y);
        if (d2 <= (half - 14) * (half - 14)) {
          ++middle;
          middleAgrees += read.Pixel(x, y) == screen;
        } else if (d2 >= (half - 10) * (half - 10) && d2 <= (half - 1) * (half - 1)) {
          ++band;
          bandDiffers += read.Pixel(x, y) != screen;
        }
      }
    EXPECT_GT(bandDiffers * 2, band) << bandDiffers << " of " << band;
    EXPECT_GT(middleAgrees * 10, middle * 9) << middleAgrees << " of " << middle;
  }
  // Moves a game's window to the screen's top-left corner (a window manager
  // may have centred it), leaving room for the assistant beside it.
  void MoveToCorner(WindowId game) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    Window client = static_cast<Window>(game);
    if (XQueryTree(connection.get(), client, &root, &parent, &children, &count)) {
      if (count > 0) client = children[count - 1];
      XFree(children);
    }
    XMoveWindow(connection.get(), client, 0, 0);
    XSync(connection.get(), False);
    Rect outer;
    EXPECT_TRUE(PumpUntil(5, [&] {
      return platform->Windows().GetWindowRect(game, outer) && outer.left < 10 && outer.top < 40;
    }));
  }
  // The marker shows on the card the window's hint names, at the point a
  // click on it goes to; saves the game with the marker and the window.
  void ExpectMarkerOnTheHintedCard(WindowId game, const std::string& name) {
    HintOverlay* overlay = platform->Overlay();
    ASSERT_NE(overlay, nullptr);
    Rect outer;
    ASSERT_TRUE(platform->Windows().GetWindowRect(game, outer));
    Point centre;
    const bool marked = PumpUntil(60, [&] {
      const GameAction& hint = window->Display().Hint();
      if (!overlay->Showing() || hint.IsNone() || hint.IsButton() || !window->Display().Shown())
        return false;
      const Point card = window->Control().MovePoint(hint, *window->Display().Shown());
      const Rect ring = overlay->Area();
      centre = {(ring.left + ring.right) / 2, (ring.top + ring.bottom) / 2};
      return centre == Point{outer.left + card.x, outer.top + card.y};
    });
    if (!marked)
      tallowin::testing::SaveScreenshot(ScreenShot({0, 0, 1280, 1024}),
                                        name + "-screen-when-the-marker-was-missing");
    ASSERT_TRUE(marked) << Activity();
    const Rect ring = overlay->Area();
    Bitmap shown;
    const Point band{centre.x, ring.top + 6};
    ASSERT_TRUE(PumpUntil(5, [&] {
      shown = ScreenShot(outer);
      return !shown.Empty() && Reddish(shown.Pixel(band.x - outer.left, band.y - outer.top));
    }));
    tallowin::testing::SaveScreenshot(shown, name + "-hint-over-the-game");
    ExpectCapturesLeaveTheRingOut(ring, outer, shown);
    tallowin::testing::SaveScreenshot(WindowWithMarker(), name + "-window-with-hint");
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
  ExpectCapturesLeaveTheRingOut(ring, outer, shown);
  tallowin::testing::SaveScreenshot(WindowWithMarker(), "table-window-with-hint");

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

// Aisleriot's Triple Peaks, run with a home of its own: the marker on the
// hinted card with its own card theme; and the status that says why no card
// is read when Aisleriot shows a card theme the assistant has no pictures of.
TEST_F(PlayerSeesTest, AisleriotTheHintOverTheGameAndCardsNotRead) {
  if (!std::filesystem::exists("/usr/games/sol")) GTEST_SKIP() << "Aisleriot is not installed";
  auto settings = [&](const std::string& name, const std::string& theme) {
    const std::string config = folder.File(name);
    std::filesystem::create_directories(config + "/glib-2.0/settings");
    std::filesystem::create_directories(config + "/gnome-games");
    tallowin::testing::WriteFile(config + "/glib-2.0/settings/keyfile",
                                 "[org/gnome/solitaire/window-state]\nwidth=1024\nheight=768\n");
    tallowin::testing::WriteFile(config + "/gnome-games/aisleriot",
                                 "[Aisleriot Config]\nTheme=" + theme + "\n");
    return config;
  };
  std::filesystem::create_directories(folder.File("run"));
  std::filesystem::permissions(folder.File("run"), std::filesystem::perms::owner_all);
  auto sol = [&](const std::string& config, const std::string& themeFolders) {
    std::vector<std::string> command{"env",
                                     "HOME=" + folder.File("home"),
                                     "XDG_CONFIG_HOME=" + config,
                                     "XDG_STATE_HOME=" + folder.File("state"),
                                     "XDG_RUNTIME_DIR=" + folder.File("run"),
                                     "XDG_DATA_HOME=" + folder.File("home") + "/.local/share",
                                     "GSETTINGS_BACKEND=keyfile",
                                     "NO_AT_BRIDGE=1"};
    if (!themeFolders.empty()) command.push_back("AR_CARD_THEME_PATH_SVG=" + themeFolders);
    command.insert(command.end(), {"/usr/games/sol", "-v", "triple_peaks"});
    return std::make_unique<ChildProcess>(command);
  };
  {
    // Aisleriot shows the theme its settings name; the assistant reads the
    // theme from the same settings.
    const std::string config = settings("config", "bonded.svgz");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    auto aisleriot = sol(config, "");
    const WindowId game = WaitForClass("Sol", 60);
    ASSERT_NE(game, kNoWindow);
    MoveToCorner(game);
    OpenWindow();
    ExpectMarkerOnTheHintedCard(game, "aisleriot");
    window->Destroy();
    window = nullptr;
    tallowin::testing::Pump(100);
  }
  ASSERT_TRUE(PumpUntil(20, [&] { return WaitForClass("Sol", 0) == kNoWindow; }));

  // A theme of the player's own, in a folder only Aisleriot is told of:
  // bonded with yellow faces, which no installed theme matches.
  const std::string themes = folder.File("themes");
  std::filesystem::create_directories(themes);
  const std::string make =
      "zcat /usr/share/aisleriot/cards/bonded.svgz | sed "
      "'s/#[Ff][Ff][Ff][Ff][Ff][Ff]/#c0a000/g' | gzip > '" +
      themes + "/yellow.svgz'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  const std::string config = settings("yellow-config", "yellow.svgz");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  auto aisleriot = sol(config, themes);
  const WindowId game = WaitForClass("Sol", 60);
  ASSERT_NE(game, kNoWindow);
  MoveToCorner(game);
  OpenWindow();
  const std::string expected = "Cards not read: Aisleriot's cards are not those of the theme ";
  EXPECT_TRUE(PumpUntil(60, [&] { return ActivitySeen().rfind(expected, 0) == 0; }))
      << ActivitySeen();
  EXPECT_FALSE(platform->Overlay() != nullptr && platform->Overlay()->Showing());
  tallowin::testing::SaveScreenshot(tallowin::testing::CaptureWindow(window),
                                    "aisleriot-window-cards-not-read");
  unsetenv("XDG_CONFIG_HOME");
}

// PySolFC's Three Peaks from its folder beside the project's, when it is
// there: the marker on the hinted card.
TEST_F(PlayerSeesTest, PysolfcTheHintOverTheGame) {
  const std::string run = std::string(TALLOWIN_SOURCE) + "/../shared/games/pysolfc/run";
  if (!std::filesystem::exists(run)) GTEST_SKIP() << "PySolFC is not beside the project";
  const std::string home = folder.File("home");
  std::filesystem::create_directories(home + "/.PySolFC");
  tallowin::testing::WriteFile(home + "/.PySolFC/options.cfg",
                               "[general]\nsplashscreen = False\nanimations = 1\nconfirm = "
                               "True\n[cardsets]\n0 = Neo, \"\"\n1 = Neo, \"\"\n");
  // The assistant finds the card set in the same home.
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", home.c_str(), 1);
  ChildProcess pysol(
      {"env", "HOME=" + home, run, "--game", "Three Peaks", "--deal", "12345", "--nosound"});
  // A first start warns of the card set in a dialog of its own: Return
  // closes it.
  WindowId game = kNoWindow;
  PumpUntil(90, [&] {
    for (WindowId w : platform->Windows().TopLevelWindows()) {
      const std::string title = platform->Windows().WindowTitle(w);
      if (title == "Cardset error") {
        platform->Windows().SetForegroundWindow(w);
        tallowin::testing::Pump(200);
        const KeyCode enter = XKeysymToKeycode(connection.get(), XK_Return);
        XTestFakeKeyEvent(connection.get(), enter, True, CurrentTime);
        XTestFakeKeyEvent(connection.get(), enter, False, CurrentTime);
        XSync(connection.get(), False);
      }
      if (title.rfind("PySol - Three Peaks", 0) == 0) game = w;
    }
    return game != kNoWindow;
  });
  if (game == kNoWindow) setenv("HOME", oldHome.c_str(), 1);
  ASSERT_NE(game, kNoWindow);
  MoveToCorner(game);
  OpenWindow();
  ExpectMarkerOnTheHintedCard(game, "pysolfc");
  setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace tallowin
