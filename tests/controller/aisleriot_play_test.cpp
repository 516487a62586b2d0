// The controller playing Aisleriot's Triple Peaks on a fake desktop: cards
// clicked in its main window, and New Game in its end dialog only while
// Play Again is wanted.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controller/controller.h"
#include "games/aisleriot/aisleriot_game.h"
#include "platform/fake/fake_platform.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

class QuietHost : public ControllerHost {
 public:
  void SetTimer(int id, std::uint32_t) override { running.insert(id); }
  void KillTimer(int id) override { running.erase(id); }
  void SetStatusText(int slot, const std::string& text) override { status[slot] = text; }
  void ShowReading(const Reading&) override {}
  void SetHint(const GameAction&, Point, const Reading&) override {}
  void ClearBoard() override {}
  void ShowAutoPlayState(bool) override {}
  bool IsCursorOverAutoPlayButton() override { return false; }
  void OnGameCounted(int, const GameRecord& record) override {
    ++counted;
    records.push_back(record);
  }

  std::set<int> running;
  std::map<int, std::string> status;
  int counted = 0;
  std::vector<GameRecord> records;
};

// Aisleriot's hidden leader window and its main window showing a fresh deal,
// in front; at will, its end dialog.
class AisleriotPlayTest : public testing::Test {
 protected:
  AisleriotPlayTest() {
    fake.AddWindow({"Sol", "AisleRiot", {10, 10, 20, 20}, false});
    const Bitmap deal = LoadPictureFile(std::string(AISLERIOT_FIXTURES) + "/deal_1024x768.png");
    mainRect = {100, 50, 100 + deal.Width(), 50 + deal.Height()};
    main = fake.AddWindow({"Sol", "Triple Peaks", mainRect});
    fake.DrawPicture({mainRect.left, mainRect.top}, deal);
    fake.SetForegroundWindow(main);
    fake.SetTickCount(100'000);
    fake.SetCursor({1200, 900});
  }

  // The end dialog, once it has shown long enough to be taken.
  WindowId ShowSettledEndDialog() {
    const WindowId dialog = fake.AddWindow({"Sol", "", dialogRect});
    fake.SetForegroundWindow(dialog);
    controller.OnTimer(TimerPlayTick);  // seen, not taken yet
    fake.Advance(kDialogSettleMs + 10);
    fake.ClearInputLog();
    return dialog;
  }

  std::vector<Point> Presses() {
    std::vector<Point> points;
    for (const SentInput& input : fake.InputLog()) {
      if (std::holds_alternative<ButtonPress>(input.event)) points.push_back(input.cursor);
    }
    return points;
  }

  FakePlatform fake{1280, 1024};
  Rect mainRect;
  const Rect dialogRect{400, 400, 828, 481};
  WindowId main = kNoWindow;
  Settings settings;
  Session session;
  Engine engine{[](std::function<void()> job) {
    job();
    return true;
  }};
  AisleriotGame game{fake, "/usr/share/aisleriot/cards/bonded.svgz"};
  QuietHost host;
  RandomSource random{1};
  Controller controller{host, fake, session, settings, engine, game, random};
};

TEST_F(AisleriotPlayTest, PlaysTheSearchedMoveWhereAisleriotShowsIt) {
  controller.OnPlayHint();
  controller.OnTimer(TimerPlayTick);
  const std::vector<Point> presses = Presses();
  ASSERT_EQ(presses.size(), 1u);
  const Move move = engine.NextMove();
  ASSERT_FALSE(move.IsNone());
  const Point point = game.MovePoint(move, game.GetScreenState());
  ASSERT_NE(point, kNoPoint);
  EXPECT_NEAR(presses[0].x, mainRect.left + point.x, 2);
  EXPECT_NEAR(presses[0].y, mainRect.top + point.y, 2);
}

TEST_F(AisleriotPlayTest, NewGameInTheEndDialogWhilePlayAgainIsWanted) {
  settings.AlwaysPlayAgain = true;
  controller.OnAutoPlay();
  ShowSettledEndDialog();
  controller.OnTimer(TimerPlayTick);
  const std::vector<Point> presses = Presses();
  ASSERT_EQ(presses.size(), 1u);
  // New Game, the rightmost button along the dialog's bottom; never Close,
  // which lies no further right than the middle.
  EXPECT_GT(presses[0].x, dialogRect.left + dialogRect.Width() / 2);
  EXPECT_LT(presses[0].x, dialogRect.right);
  EXPECT_GT(presses[0].y, dialogRect.top + dialogRect.Height() / 2);
  EXPECT_LT(presses[0].y, dialogRect.bottom);
  EXPECT_TRUE(session.AutoPlayOn);
}

// The end dialog is a window of its own over the deal's: the deal ends
// there won or lost, not abandoned.
TEST_F(AisleriotPlayTest, TheEndDialogCountsTheDealNotAbandonsIt) {
  settings.AlwaysPlayAgain = false;
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  ASSERT_TRUE(controller.Stats().GameInProgress());
  ShowSettledEndDialog();
  controller.OnTimer(TimerPlayTick);
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_FALSE(host.records[0].abandoned);
  EXPECT_EQ(controller.Stats().GamesPlayed(), 1);
}

TEST_F(AisleriotPlayTest, AutoPlayStopsAtTheEndDialogWithoutPlayAgain) {
  settings.AlwaysPlayAgain = false;
  controller.OnAutoPlay();
  ShowSettledEndDialog();
  controller.OnTimer(TimerPlayTick);
  EXPECT_TRUE(Presses().empty());
  EXPECT_FALSE(session.AutoPlayOn);
}

// Cards that cannot be read are no silent stall: the status says so, and
// why as far as the game knows (here its card theme could not be loaded);
// nothing is clicked.
TEST_F(AisleriotPlayTest, CardsThatCannotBeReadAreSaidSo) {
  AisleriotGame unreadable{fake, "/nonexistent/paris.svgz"};
  Controller blind{host, fake, session, settings, engine, unreadable, random};
  blind.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity],
            "Cards not read: Aisleriot's card theme paris.svgz could not be loaded");
  blind.OnAutoPlay();
  for (int tick = 0; tick < 4; ++tick) {
    fake.Advance(600);
    blind.OnTimer(TimerPlayTick);
    blind.OnTimer(TimerGameWatch);
  }
  EXPECT_TRUE(Presses().empty());
  EXPECT_EQ(host.status[StatusActivity],
            "Cards not read: Aisleriot's card theme paris.svgz could not be loaded");

  // Read again, the status goes back to what play is doing.
  blind.OnAutoPlay();
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], "Monitoring game...");
}

}  // namespace
}  // namespace tallowin
