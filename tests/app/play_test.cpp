#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/native_window.h"
#include "child_process.h"
#include "history/game_history.h"
#include "platform/input.h"
#include "platform/x11/x11_platform.h"
#include "temp_folder.h"
#include "wx_session.h"

namespace tallowin {
namespace {

using testing::ChildProcess;
using testing::PumpUntil;
using testing::TempFolder;

// A whole auto-play game driven through the window: the practice table of
// deal 1 in Chromium, a real click on AutoPlay, the game played to "Play
// Again", the count read back, and a click on STOP.
class PlayThroughWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX();
    platform = OpenX11Platform();
    ASSERT_TRUE(platform);
  }
  void TearDown() override {
    if (window != nullptr) window->Destroy();
    tallowin::testing::Pump(50);
  }
  // The practice table's window, once it shows.
  WindowId WaitForTable(int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      for (WindowId w : platform->Windows().TopLevelWindows())
        if (platform->Windows().WindowTitle(w).rfind("TriPeaks practice", 0) == 0) return w;
      tallowin::testing::Pump(100);
    }
    return kNoWindow;
  }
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
  TempFolder folder;
  MainWindow* window = nullptr;
};

TEST_F(PlayThroughWindowTest, AutoPlayPlaysTheTableToPlayAgainAndStopEndsIt) {
  ChildProcess table({std::string(TALLOWIN_SOURCE) + "/scripts/table", "seed=1"});
  ASSERT_TRUE(table.Running());
  const WindowId game = WaitForTable(60);
  ASSERT_NE(game, kNoWindow);

  // The fastest speed; play again after every game.
  tallowin::testing::WriteFile(folder.File("Marrowick.ini"),
                               "[SPEED]\nPlaySpeed:=2\n[GENERAL]\nAlwaysOnTop:=1\n");
  MainWindow::Options options;
  options.settingsPath = folder.File("Marrowick.ini");
  options.dpiSum = 192;
  options.startupSound = false;
  window = new MainWindow(*platform, options);
  // Beside the table, not over it.
  window->Move(900, 40);
  tallowin::testing::CaptureWindow(window);
  ASSERT_TRUE(PumpUntil(30, [&] {
    return window->StatusText(StatusActivity) == "Monitoring game...";
  })) << window->StatusText(StatusActivity);

  ClickButton(IdAutoPlay);
  ASSERT_TRUE(PumpUntil(
      5, [&] { return window->Button(IdAutoPlay)->Looks().normal == kAutoPlayStopLooks.normal; }));
  bool sawPlaying = false;
  const bool counted = PumpUntil(240, [&] {
    const std::string status = window->StatusText(StatusActivity);
    sawPlaying = sawPlaying || status == "Playing..." || status == "Thinking...";
    return window->StatusText(StatusGames) == "Games: 1";
  });
  const Bitmap playing = tallowin::testing::CaptureWindow(window);
  tallowin::testing::SaveScreenshot(playing, "main-window-playing");
  EXPECT_TRUE(counted) << platform->Windows().WindowTitle(game);
  EXPECT_TRUE(sawPlaying);
  const std::string title = platform->Windows().WindowTitle(game);
  EXPECT_TRUE(title.find("won 1") != std::string::npos || title.find("lost 1") != std::string::npos)
      << title;
  EXPECT_NE(title.find("misclicks 0"), std::string::npos) << title;

  ClickButton(IdAutoPlay);
  EXPECT_TRUE(PumpUntil(
      5, [&] { return window->Button(IdAutoPlay)->Looks().normal == kAutoPlayIdleLooks.normal; }));
  EXPECT_FALSE(window->IsTimerRunning(TimerPlayTick));
}

// The table's browser gone in mid-deal while auto-play plays: the deal is
// recorded as abandoned, never as lost, and the window's counters say so.
TEST_F(PlayThroughWindowTest, ATableClosedInMidDealIsRecordedAsAbandoned) {
  auto table = std::make_unique<ChildProcess>(
      std::vector<std::string>{std::string(TALLOWIN_SOURCE) + "/scripts/table", "seed=1"});
  ASSERT_TRUE(table->Running());
  const WindowId game = WaitForTable(60);
  ASSERT_NE(game, kNoWindow);

  tallowin::testing::WriteFile(folder.File("Marrowick.ini"),
                               "[SPEED]\nPlaySpeed:=2\n[GENERAL]\nAlwaysOnTop:=1\n");
  MainWindow::Options options;
  options.settingsPath = folder.File("Marrowick.ini");
  options.historyPath = folder.File("history.jsonl");
  options.dpiSum = 192;
  options.startupSound = false;
  window = new MainWindow(*platform, options);
  window->Move(900, 40);
  ASSERT_TRUE(PumpUntil(30, [&] {
    return window->StatusText(StatusActivity) == "Monitoring game...";
  })) << window->StatusText(StatusActivity);

  ClickButton(IdAutoPlay);
  // A few cards played off: the title says how many are left.
  const auto cardsLeft = [&] {
    const std::string title = platform->Windows().WindowTitle(game);
    const std::size_t at = title.find("| left ");
    return at == std::string::npos ? 28 : std::atoi(title.c_str() + at + 7);
  };
  ASSERT_TRUE(PumpUntil(120, [&] { return cardsLeft() <= 24; }))
      << platform->Windows().WindowTitle(game);
  table.reset();  // the browser ends, and its window with it

  EXPECT_TRUE(PumpUntil(20, [&] {
    return window->StatusText(StatusWonLost) == "Won: 0  Lost: 0  Abandoned: 1";
  })) << window->StatusText(StatusWonLost);
  EXPECT_EQ(window->StatusText(StatusGames), "Games: 0");
  const HistoryFile history = LoadHistory(options.historyPath);
  ASSERT_EQ(history.games.size(), 1u);
  EXPECT_TRUE(history.games[0].abandoned);
  EXPECT_FALSE(history.games[0].won);
  EXPECT_GT(history.games[0].cardsLeft, 0);
  EXPECT_EQ(history.games[0].mode, GameMode::kAuto);
  EXPECT_TRUE(PumpUntil(
      5, [&] { return window->Button(IdAutoPlay)->Looks().normal == kAutoPlayIdleLooks.normal; }));
}

}  // namespace
}  // namespace tallowin
