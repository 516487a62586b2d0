#include "controller/controller.h"
#include "games/table/game_screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/game_result.h"
#include "platform/fake/page_desktop.h"
#include "practice/practice_game.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

Bitmap Screen(const std::string& name) {
  return LoadPictureFile(std::string(TABLE_FIXTURES) + "/" + name + ".png");
}

// Keeps what the controller shows and which timers run.
class RecordingHost : public ControllerHost {
 public:
  void SetTimer(int id, std::uint32_t periodMs) override { timers[id] = periodMs; }
  void KillTimer(int id) override { timers.erase(id); }
  void SetStatusText(int slot, const std::string& text) override { status[slot] = text; }
  void ShowReading(const Reading& reading) override {
    boards.push_back(StateText(reading.elements));
  }
  void SetHint(const GameAction& action, Point point, const Reading&) override {
    hints.push_back(action);
    hintPoints.push_back(point);
  }
  void ClearBoard() override { ++cleared; }
  void KeepOffGame(const Rect& gameWindow, bool appeared) override {
    keptOff.push_back({gameWindow, appeared});
  }
  void ShowAutoPlayState(bool playing) override { autoPlayShown.push_back(playing); }
  bool IsCursorOverAutoPlayButton() override { return overButton; }
  void OnGameCounted(int gamesPlayed, const GameRecord& record) override {
    counted = gamesPlayed;
    records.push_back(record);
  }

  bool Runs(int id) const { return timers.contains(id); }
  std::set<int> Running() const {
    std::set<int> ids;
    for (const auto& [id, period] : timers) ids.insert(id);
    return ids;
  }

  std::map<int, std::uint32_t> timers;
  std::map<int, std::string> status;
  std::vector<std::string> boards;
  std::vector<GameAction> hints;
  std::vector<Point> hintPoints;
  std::vector<bool> autoPlayShown;
  bool overButton = false;
  int cleared = 0;
  std::vector<std::pair<Rect, bool>> keptOff;
  int counted = 0;
  std::vector<GameRecord> records;
};

// The practice table's capture of deal 1 in a fake Chromium window, the
// engine's searches run when the test says so.
class ControllerTest : public testing::Test {
 protected:
  ControllerTest() {
    desktop.ShowPage(Screen("table"));
    fake().SetTickCount(100'000);
    fake().SetCursor({500, 500});
  }
  ~ControllerTest() override { FinishSearch(); }

  FakePlatform& fake() { return desktop.Platform(); }

  // Runs the search that the move request started, if any.
  void FinishSearch() {
    auto jobs = std::move(pending);
    pending.clear();
    for (auto& job : jobs) job();
  }

  void LocateTable() {
    for (int pass = 0; pass < 6 && screen.Kind() != ScreenKind::kGameTable; ++pass) screen.Locate();
    ASSERT_EQ(screen.Kind(), ScreenKind::kGameTable);
  }

  std::vector<Point> Presses() {
    std::vector<Point> points;
    for (const SentInput& input : desktop.Platform().InputLog()) {
      const auto* press = std::get_if<ButtonPress>(&input.event);
      if (press && press->button == MouseButton::kLeft) points.push_back(input.cursor);
    }
    return points;
  }

  // A screen point of the game window.
  static Point OnScreen(Point p) {
    return {p.x + PageDesktop::kWindowCorner.x, p.y + PageDesktop::kWindowCorner.y};
  }

  PageDesktop desktop;
  Settings settings;
  Session session;
  bool searchAtOnce = true;
  std::vector<std::function<void()>> pending;
  Engine engine{[this](std::function<void()> job) {
    if (searchAtOnce) {
      job();
    } else {
      pending.push_back(std::move(job));
    }
    return true;
  }};
  GameScreen screen{desktop.Platform()};
  RecordingHost host;
  RandomSource random{1};
  Controller controller{host, desktop.Platform(), session, settings, engine, screen, random};
};

TEST_F(ControllerTest, StartArmsTheGameWatchAndTheClockEnable) {
  controller.Start();
  EXPECT_EQ(host.Running(), (std::set<int>{TimerGameWatch, TimerElapsedEnable}));
  EXPECT_EQ(host.status[StatusGames], "Games: 0");
  EXPECT_TRUE(controller.ReadyForMove());
}

TEST_F(ControllerTest, GameWatchStatusTexts) {
  controller.Start();
  // The first pass only sees the window; the zoom reset is still owed.
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], "searching for game area");
  EXPECT_TRUE(host.Runs(TimerGameWatch));  // it watches on
  // The page is placed by its house icon first; the marker scan goes on
  // until the table shows.
  for (int pass = 0; pass < 6 && (host.boards.empty() || host.boards.back() == ".................");
       ++pass)
    controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], "Monitoring game...");
  ASSERT_FALSE(host.boards.empty());
  EXPECT_EQ(host.boards.back(), "...........XXX...");
  // AlwaysHint is on by default: the hint is the search's first play, a card
  // shown at its place on the table.
  ASSERT_FALSE(host.hints.empty());
  EXPECT_EQ(host.hints.back().move.kind, MoveKind::kCard);
  EXPECT_EQ(host.hints.back().move, engine.NextMove());
  EXPECT_EQ(host.hintPoints.back().y, screen.GetOrigin().y + 161);  // the front row

  // The window is gone: the next reading finds no game, the watch after it
  // says so.
  fake().DestroyWindow(desktop.Window());
  controller.OnTimer(TimerGameWatch);
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], "Game Not Found");
}

// The table played as a game whose king and ace are not one apart.
class NoWrapTable : public GameScreen {
 public:
  using GameScreen::GameScreen;
  bool Wraps() const override { return false; }
};

// The game's rule for king and ace goes to the search with the settings'
// rules, for each move request.
TEST(ControllerRules, TheGamesWrapRuleReachesTheSearchWithTheSettings) {
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "with wrap" : "without wrap");
    PageDesktop desktop;
    desktop.ShowPage(Screen("table"));
    desktop.Platform().SetTickCount(100'000);
    Settings settings;
    settings.wildbadge = true;
    Session session;
    Engine engine{[](std::function<void()> job) {
      job();
      return true;
    }};
    GameScreen table{desktop.Platform()};
    NoWrapTable noWrap{desktop.Platform()};
    Game& screen = wrap ? static_cast<Game&>(table) : noWrap;
    RecordingHost host;
    RandomSource random{1};
    Controller controller{host, desktop.Platform(), session, settings, engine, screen, random};
    controller.Start();
    // The page is placed first; the table's first reading asks for a move.
    for (int pass = 0; pass < 8 && (host.hints.empty() || host.hints.back().move.IsNone()); ++pass)
      controller.OnTimer(TimerGameWatch);
    ASSERT_FALSE(host.hints.empty());
    ASSERT_FALSE(host.hints.back().move.IsNone());
    EXPECT_EQ(engine.Rules().wrap, wrap);
    EXPECT_TRUE(engine.Rules().wildbadge);
  }
}

TEST_F(ControllerTest, ThinkingWhileASearchRunsAndNoMoveAskedWithoutAlwaysHint) {
  LocateTable();
  searchAtOnce = false;
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], "Thinking...");
  FinishSearch();
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], "Monitoring game...");

  settings.AlwaysHint = false;
  host.hints.clear();
  const std::size_t reads = host.boards.size();
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.boards.size(), reads + 1);
  EXPECT_TRUE(host.hints.empty());
}

TEST_F(ControllerTest, AutoPlayNeedsTheGame) {
  fake().DestroyWindow(desktop.Window());
  controller.OnAutoPlay();
  EXPECT_FALSE(session.AutoPlayOn);
  EXPECT_TRUE(host.timers.empty());
  EXPECT_TRUE(host.autoPlayShown.empty());
}

TEST_F(ControllerTest, AutoPlaySwitchesTimersAndMovesTheCursorOnlyWhenStarting) {
  settings.PlayTime = 0;  // one hour
  settings.AlwaysPlayAgain = false;
  LocateTable();
  controller.OnAutoPlay();
  ASSERT_TRUE(session.AutoPlayOn);
  EXPECT_EQ(fake().CursorPosition(), (Point{500, 475}));
  EXPECT_EQ(host.Running(),
            (std::set<int>{TimerPlayTick, TimerPlayTime, TimerElapsed, TimerKeepInFront}));
  // Play time 0: auto-play stops starting new games after an hour.
  EXPECT_EQ(host.timers[TimerPlayTime], std::chrono::milliseconds(std::chrono::hours(1)).count());
  EXPECT_TRUE(settings.AlwaysPlayAgain);
  EXPECT_EQ(host.autoPlayShown, std::vector<bool>{true});

  settings.AlwaysPlayAgain = false;
  controller.OnAutoPlay();
  EXPECT_FALSE(session.AutoPlayOn);
  EXPECT_TRUE(host.timers.empty());
  EXPECT_EQ(fake().CursorPosition(), (Point{500, 475}));
  EXPECT_TRUE(settings.AlwaysPlayAgain);  // a limited play time always plays again
  EXPECT_EQ(host.autoPlayShown, (std::vector<bool>{true, false}));
}

TEST_F(ControllerTest, PlayHintClicksOnceWithoutMovingTheCursorFirst) {
  LocateTable();
  controller.OnPlayHint();
  ASSERT_TRUE(session.AutoPlayOn);
  EXPECT_TRUE(session.PlayHintOnce);
  EXPECT_EQ(fake().CursorPosition(), (Point{500, 500}));
  EXPECT_TRUE(host.Runs(TimerPlayTick));

  controller.OnTimer(TimerPlayTick);
  ASSERT_EQ(Presses().size(), 1u);
  EXPECT_FALSE(session.AutoPlayOn);
  EXPECT_FALSE(session.PlayHintOnce);
  EXPECT_FALSE(host.Runs(TimerPlayTick));
  EXPECT_EQ(fake().CursorPosition(), (Point{500, 500}));  // put back after the click
}

TEST_F(ControllerTest,
       AMoveThatWaitsForItsSearchIsPlayedByThePollAndTheNextTickIsAFullIntervalLater) {
  settings.PlaySpeed = 2;
  LocateTable();
  controller.OnAutoPlay();
  searchAtOnce = false;
  controller.OnTimer(TimerPlayTick);
  EXPECT_FALSE(controller.ReadyForMove());
  EXPECT_TRUE(host.Runs(TimerPlayPoll));
  EXPECT_EQ(host.timers[TimerPlayTick], 2 * 301u);  // speed 2

  controller.OnTimer(TimerPlayPoll);  // still searching: polls on
  EXPECT_TRUE(host.Runs(TimerPlayPoll));
  EXPECT_TRUE(Presses().empty());

  FinishSearch();
  host.timers.erase(TimerPlayTick);
  controller.OnTimer(TimerPlayPoll);
  EXPECT_FALSE(host.Runs(TimerPlayPoll));
  EXPECT_TRUE(controller.ReadyForMove());
  EXPECT_EQ(host.timers[TimerPlayTick], 2 * 301u);
  ASSERT_EQ(Presses().size(), 1u);
  const Point move =
      OnScreen(controller.MovePoint(GameAction{engine.NextMove()}, screen.GetScreenState()));
  EXPECT_GE(Presses()[0].x, move.x - 2);
  EXPECT_LT(Presses()[0].x, move.x + 2);
  EXPECT_GE(Presses()[0].y, move.y - 2);
  EXPECT_LT(Presses()[0].y, move.y + 2);
}

TEST_F(ControllerTest, PlayAgainShowingStopsAutoPlayWhenNoOtherGameIsWanted) {
  LocateTable();
  controller.OnAutoPlay();
  settings.AlwaysPlayAgain = false;
  desktop.ShowPage(Screen("between-6a"));
  for (int pass = 0; pass < 6 && screen.Kind() != ScreenKind::kBetweenGames; ++pass)
    screen.Locate();
  controller.OnTimer(TimerPlayTick);
  EXPECT_FALSE(session.AutoPlayOn);
  EXPECT_TRUE(controller.ReadyForMove());
  EXPECT_TRUE(Presses().empty());
}

TEST_F(ControllerTest, HoldingTheButtonStillForThreeSecondsStopsAutoPlay) {
  LocateTable();
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);  // the first tick sets the activity time
  fake().SetButtonDown(MouseButton::kLeft, true);
  const struct {
    std::uint32_t advance;
    Point cursor;
    bool overButton;
    bool stillOn;
  } steps[] = {
      {1000, {500, 475}, false, true},
      {1000, {520, 475}, false, true},  // moved more than 15 pixels: the 3 s start again
      {1500, {525, 480}, false, true},
      {1600, {528, 478}, true, true},  // over the AutoPlay button: its own click decides
      {100, {528, 478}, false, false},
  };
  for (const auto& step : steps) {
    fake().Advance(step.advance);
    fake().SetCursor(step.cursor);
    host.overButton = step.overButton;
    controller.OnTimer(TimerPlayTick);
    EXPECT_EQ(session.AutoPlayOn, step.stillOn) << step.cursor.x;
  }
}

// A desktop that cannot read the pointer's buttons (Wayland) cannot see a
// hold: the status says that only the button stops auto-play, and a held
// button stops nothing.
TEST_F(ControllerTest, WithoutPointerStateHoldToStopIsReportedUnavailable) {
  EXPECT_TRUE(controller.HoldToStopAvailable());
  fake().SetOffers({.windowList = true, .pointerState = false});
  EXPECT_FALSE(controller.HoldToStopAvailable());
  LocateTable();
  searchAtOnce = false;
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  fake().SetButtonDown(MouseButton::kLeft, true);
  for (int tick = 0; tick < 5; ++tick) {
    fake().Advance(1000);
    controller.OnTimer(TimerPlayTick);
  }
  EXPECT_TRUE(session.AutoPlayOn);
  FinishSearch();
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], Controller::kPlayingNoHoldText);

  // With the pointer readable again, the usual status.
  fake().SetOffers({.windowList = true, .pointerState = true});
  fake().SetButtonDown(MouseButton::kLeft, false);
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], "Playing...");
}

TEST_F(ControllerTest, KeepInFrontGivesThreeSecondsOfGraceTheFirstTime) {
  LocateTable();
  controller.OnAutoPlay();
  const WindowId other = fake().AddWindow(FakeWindow{"XTerm", "terminal", {0, 0, 800, 600}});
  fake().SetForegroundWindow(other);
  controller.OnTimer(TimerKeepInFront);
  EXPECT_EQ(host.timers[TimerKeepInFront], 3000u);
  EXPECT_EQ(fake().ForegroundWindow(), other);
  controller.OnTimer(TimerKeepInFront);
  EXPECT_EQ(fake().ForegroundWindow(), desktop.Window());
  EXPECT_EQ(host.timers[TimerKeepInFront], 500u);

  // The next time the game is brought back at the next tick.
  controller.OnTimer(TimerKeepInFront);
  fake().SetForegroundWindow(other);
  controller.OnTimer(TimerKeepInFront);
  EXPECT_EQ(host.timers[TimerKeepInFront], 3000u);
}

TEST_F(ControllerTest, AutoPlayAsksForAClickWhenTheDesktopKeepsTheGameBack) {
  struct Case {
    bool refused;
    bool clickText;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.refused);
    LocateTable();
    const WindowId other = fake().AddWindow(FakeWindow{"XTerm", "terminal", {0, 0, 9, 9}});
    fake().SetForegroundWindow(other);
    fake().IgnoreForegroundRequests(c.refused);
    controller.OnAutoPlay();
    controller.OnTimer(TimerKeepInFront);
    controller.OnTimer(TimerGameWatch);
    EXPECT_EQ(host.status[StatusActivity] == Controller::kClickGameText, c.clickText)
        << host.status[StatusActivity];
    // Nothing is clicked while the game is behind.
    if (c.refused) {
      controller.OnTimer(TimerPlayTick);
      FinishSearch();
      controller.OnTimer(TimerPlayPoll);
      EXPECT_TRUE(Presses().empty());
    }
    // The user clicks the game: it is in front, and the text goes.
    fake().IgnoreForegroundRequests(false);
    fake().SetForegroundWindow(desktop.Window());
    controller.OnTimer(TimerKeepInFront);
    controller.OnTimer(TimerGameWatch);
    EXPECT_NE(host.status[StatusActivity], Controller::kClickGameText);
    controller.OnAutoPlay();
  }
}

TEST_F(ControllerTest, AnUnsupportedSessionIsNamedInsteadOfGameNotFound) {
  const std::string notice =
      "GNOME on Wayland is not supported yet: open the game in a browser started with "
      "--ozone-platform=x11";
  fake().SetSessionNotice(notice);
  fake().DestroyWindow(desktop.Window());
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], notice);
  host.status.clear();
  controller.OnAutoPlay();
  EXPECT_EQ(host.status[StatusActivity], notice);
  EXPECT_FALSE(session.AutoPlayOn);
}

TEST_F(ControllerTest, PlayMoveChecksBeforeItClicks) {
  settings.PlaySpeed = 3;
  LocateTable();
  session.AutoPlayOn = true;
  settings.AlwaysPlayAgain = false;

  const Reading reading = screen.GetScreenState();
  auto press = [&reading](ScreenElement element) {
    return GameAction::Press(GameButton{reading.elementRects[static_cast<std::size_t>(element)],
                                        element == kPlayAgainButton});
  };
  struct Case {
    const char* what;
    GameAction move;
    bool playHint;
    bool inFront;
    bool held;
    std::size_t presses;
  };
  const Case cases[] = {
      {"a button", press(kDrawButton), false, true, false, 1},
      {"Play Again without playing again", press(kPlayAgainButton), false, true, false, 0},
      {"Play Again in a Play Hint", press(kPlayAgainButton), true, true, false, 1},
      {"the game not in front", press(kDrawButton), false, false, false, 0},
      {"the game not in front, in a Play Hint", press(kDrawButton), true, false, false, 0},
      {"a held button", press(kDrawButton), false, true, true, 0},
      {"nothing", GameAction{}, false, true, false, 0},
  };
  const WindowId other = fake().AddWindow(FakeWindow{"XTerm", "terminal", {0, 0, 10, 10}});
  for (const Case& c : cases) {
    fake().ClearInputLog();
    session.PlayHintOnce = c.playHint;
    fake().SetForegroundWindow(c.inFront ? desktop.Window() : other);
    fake().SetButtonDown(MouseButton::kLeft, c.held);
    controller.PlayMove(c.move, reading);
    const auto presses = Presses();
    ASSERT_EQ(presses.size(), c.presses) << c.what;
    for (Point p : presses) {
      const Rect r = c.move.button->rect;
      EXPECT_GE(p.x, OnScreen({r.left, 0}).x) << c.what;
      EXPECT_LT(p.x, OnScreen({r.right, 0}).x) << c.what;
      EXPECT_GE(p.y, OnScreen({0, r.top}).y) << c.what;
      EXPECT_LT(p.y, OnScreen({0, r.bottom}).y) << c.what;
    }
  }
}

TEST_F(ControllerTest, ShowHintShowsTheMoveWhenTheSearchIsOver) {
  LocateTable();
  searchAtOnce = false;
  controller.OnShowHint();
  EXPECT_TRUE(host.Runs(TimerHintPoll));
  EXPECT_TRUE(host.hints.empty());
  FinishSearch();
  controller.OnTimer(TimerHintPoll);
  EXPECT_FALSE(host.Runs(TimerHintPoll));
  ASSERT_EQ(host.hints.size(), 1u);
  EXPECT_EQ(host.hints[0].move.kind, MoveKind::kCard);
  EXPECT_EQ(host.hints[0].move, engine.NextMove());
  EXPECT_TRUE(Presses().empty());
}

TEST_F(ControllerTest, NoCardIsClickedFromAReadingThatIsNotTheTable) {
  // The table's cards are on the board; the page now shows something else.
  LocateTable();
  screen.GetScreenState();
  controller.OnAutoPlay();
  desktop.ShowPage(Screen("lobby"));
  for (int tick = 0; tick < 5; ++tick) controller.OnTimer(TimerPlayTick);
  EXPECT_TRUE(Presses().empty());
}

TEST_F(ControllerTest, AClickedMoveIsNotClickedAgainBeforeTheScreenCanShowIt) {
  settings.PlaySpeed = 2;
  LocateTable();
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  ASSERT_EQ(Presses().size(), 1u);
  // The page has not redrawn yet: the same position is read again and again
  // without a click for five seconds, then the move is tried again.
  const std::uint32_t clicked = fake().TickCount();
  while (fake().TickCount() - clicked < 4400) {
    fake().Advance(500);
    controller.OnTimer(TimerPlayTick);
  }
  EXPECT_EQ(Presses().size(), 1u);
  fake().Advance(500);
  controller.OnTimer(TimerPlayTick);
  EXPECT_EQ(Presses().size(), 2u);
}

// A move that the game does not take (the next readings show the same board)
// is clicked again at most twice; then auto-play stops and says why.
TEST_F(ControllerTest, AMoveTheGameDoesNotTakeIsTriedTwiceMoreThenPlayStops) {
  settings.PlaySpeed = 2;
  LocateTable();
  controller.OnAutoPlay();
  for (int tick = 0; tick < 40 && session.AutoPlayOn; ++tick) {
    fake().Advance(1000);
    controller.OnTimer(TimerPlayTick);
  }
  EXPECT_FALSE(session.AutoPlayOn);
  EXPECT_EQ(Presses().size(), 3u);
  EXPECT_EQ(host.status[StatusActivity], Controller::kNotTakenText);
  // Each try gives the browser longer to see the pointer arrive before the
  // press: a busy one may take a quick press for one where the pointer was.
  std::vector<std::uint32_t> delays;
  std::uint32_t moved = 0;
  for (const SentInput& input : fake().InputLog()) {
    if (std::holds_alternative<CursorMove>(input.event)) moved = input.tick;
    const auto* press = std::get_if<ButtonPress>(&input.event);
    if (press && press->button == MouseButton::kLeft) delays.push_back(input.tick - moved);
  }
  ASSERT_EQ(delays.size(), 3u);
  EXPECT_LT(delays[0], delays[1]);
  EXPECT_LT(delays[1], delays[2]);
  // The text stays while the game is only watched.
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], Controller::kNotTakenText);
  // Playing again starts afresh.
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  EXPECT_EQ(Presses().size(), 4u);
}

// A try of the move that never reached the game (the user had the pointer)
// does not use up one of its tries: play goes on once the pointer is free.
TEST_F(ControllerTest, ARetryTheDesktopRefusedIsNoTry) {
  settings.PlaySpeed = 2;
  LocateTable();
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  ASSERT_EQ(Presses().size(), 1u);
  // From now on the user moves the pointer each time a click is about to press.
  bool userMoving = true;
  fake().SetClickCheckHook([&] {
    if (userMoving) fake().MoveCursor({5, 5});
  });
  for (int tick = 0; tick < 30; ++tick) {
    fake().Advance(1000);
    controller.OnTimer(TimerPlayTick);
  }
  EXPECT_TRUE(session.AutoPlayOn);
  EXPECT_EQ(Presses().size(), 1u);
  // The user lets go: the two tries left are clicked, then play stops.
  userMoving = false;
  for (int tick = 0; tick < 40 && session.AutoPlayOn; ++tick) {
    fake().Advance(1000);
    controller.OnTimer(TimerPlayTick);
  }
  EXPECT_EQ(Presses().size(), 3u);
  EXPECT_EQ(host.status[StatusActivity], Controller::kNotTakenText);
}

// Windows over the game: no click while any point a move may click is
// covered, a status that says so, and play goes on once it is uncovered.
TEST_F(ControllerTest, ACoveredGameIsNotClickedAndTheStatusSaysSo) {
  LocateTable();
  const Reading reading = screen.GetScreenState();
  const Point card = controller.MovePoint(GameAction{engine.GetMove(reading.position)}, reading);
  ASSERT_NE(card, kNoPoint);
  struct Case {
    const char* what;
    Rect over;  // game-window coordinates
    bool covered;
  };
  const Case cases[] = {
      {"a window over a card's click point",
       {card.x - 5, card.y - 5, card.x + 5, card.y + 5},
       true},
      {"a window over the draw button",
       {reading.points.DrawPoint.x - 2, reading.points.DrawPoint.y - 2,
        reading.points.DrawPoint.x + 2, reading.points.DrawPoint.y + 2},
       true},
      {"a window over the table, no click point under it (a card it hides is not read)",
       {reading.tableArea.right - 30, reading.tableArea.top, reading.tableArea.right - 10,
        reading.tableArea.top + 10},
       true},
      {"a window beside the table", {0, 0, 20, 20}, false},
  };
  for (const Case& c : cases) {
    fake().SetForegroundWindow(desktop.Window());
    const Point at = OnScreen({c.over.left, c.over.top});
    const WindowId other = fake().AddWindow(
        FakeWindow{"Notify", "note", {at.x, at.y, at.x + c.over.Width(), at.y + c.over.Height()}});
    EXPECT_EQ(controller.GameCovered(screen.GetScreenState()), c.covered) << c.what;
    if (c.covered) {
      fake().ClearInputLog();
      session.AutoPlayOn = false;
      controller.OnAutoPlay();
      controller.OnTimer(TimerPlayTick);
      EXPECT_TRUE(Presses().empty()) << c.what;
      controller.OnTimer(TimerGameWatch);
      EXPECT_EQ(host.status[StatusActivity], Controller::kCoveredText) << c.what;
      // Uncovered: the next tick plays.
      fake().DestroyWindow(other);
      fake().Advance(6000);
      controller.OnTimer(TimerPlayTick);
      EXPECT_EQ(Presses().size(), 1u) << c.what;
      controller.OnAutoPlay();
    } else {
      fake().DestroyWindow(other);
    }
  }
}

// A searched move is clicked only on a fresh reading of the table that
// still shows the position the search was asked about.
TEST_F(ControllerTest, ThePollClicksOnlyWhileTheTableShowsTheSearchedPosition) {
  const struct {
    const char* what;
    const char* pageAfterSearch;
    std::size_t presses;
  } cases[] = {
      {"the same table", "table", 1},
      {"the between-games screen", "between-6a", 0},
      {"another position", "table-wild", 0},
  };
  for (const auto& c : cases) {
    desktop.ShowPage(Screen("table"));
    LocateTable();
    fake().ClearInputLog();
    session.AutoPlayOn = false;
    controller.OnAutoPlay();
    fake().SetForegroundWindow(desktop.Window());
    engine.PositionLost();  // a new search follows
    searchAtOnce = false;
    controller.OnTimer(TimerPlayTick);
    ASSERT_TRUE(host.Runs(TimerPlayPoll)) << c.what;
    desktop.ShowPage(Screen(c.pageAfterSearch));
    FinishSearch();
    searchAtOnce = true;
    controller.OnTimer(TimerPlayPoll);
    EXPECT_EQ(Presses().size(), c.presses) << c.what;
    controller.OnAutoPlay();
  }
}

TEST_F(ControllerTest, WithoutAGameTheButtonsSayWhatToDo) {
  fake().DestroyWindow(desktop.Window());
  const std::function<void()> buttons[] = {[&] { controller.OnAutoPlay(); },
                                           [&] { controller.OnShowHint(); },
                                           [&] { controller.OnPlayHint(); }};
  for (const auto& press : buttons) {
    host.status.clear();
    press();
    EXPECT_EQ(host.status[StatusActivity], Controller::kNoGameText);
    EXPECT_FALSE(session.AutoPlayOn);
  }
  // The watch keeps the advice up while there is still no game.
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], Controller::kNoGameText);
}

TEST_F(ControllerTest, HoldToStopAndAClosedGameSaySoAndClearTheBoard) {
  LocateTable();
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  fake().SetButtonDown(MouseButton::kLeft, true);
  for (int i = 0; i < 5 && session.AutoPlayOn; ++i) {
    fake().Advance(1000);
    controller.OnTimer(TimerPlayTick);
  }
  EXPECT_FALSE(session.AutoPlayOn);
  EXPECT_EQ(host.status[StatusActivity], Controller::kHeldStopText);
  fake().SetButtonDown(MouseButton::kLeft, false);

  controller.OnAutoPlay();
  ASSERT_TRUE(session.AutoPlayOn);
  fake().DestroyWindow(desktop.Window());
  controller.OnTimer(TimerPlayTick);
  EXPECT_FALSE(session.AutoPlayOn);
  EXPECT_FALSE(host.Runs(TimerElapsed));  // the play clock stops
  EXPECT_EQ(host.cleared, 1);
  EXPECT_EQ(host.status[StatusActivity], "Game Not Found");
}

// The page zoomed mid-game: the table stops matching its markers while the
// window stays; Ctrl+0 follows a moment later, also while auto-play runs,
// nothing is clicked meanwhile, and the status says what was done.
TEST_F(ControllerTest, AZoomedPageMidGameGetsTheZoomReset) {
  LocateTable();
  fake().SetForegroundWindow(desktop.Window());
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  fake().ClearInputLog();
  Bitmap zoomed(848, 600);
  const Bitmap table = Screen("table");
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 848; ++x) zoomed.SetPixel(x, y, table.Pixel(x * 10 / 11, y * 10 / 11));
  desktop.ShowPage(zoomed);

  for (int tick = 0; tick < 10; ++tick) {
    fake().Advance(500);
    controller.OnTimer(TimerPlayTick);
  }
  const std::vector<KeyChord> ctrlZero = {{.control = true, .key = Key::kDigit0}};
  EXPECT_EQ(fake().KeyChords(), ctrlZero);
  EXPECT_TRUE(Presses().empty());
  EXPECT_EQ(host.status[StatusActivity], GameScreen::kZoomResetText);
  // It stays a few seconds, whatever the game watch finds meanwhile.
  fake().Advance(1000);
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.status[StatusActivity], GameScreen::kZoomResetText);
  fake().Advance(4000);
  desktop.ShowPage(Screen("table"));
  controller.OnTimer(TimerGameWatch);
  EXPECT_NE(host.status[StatusActivity], GameScreen::kZoomResetText);
}

// A page that hides its table for a moment (a blank frame while it draws) is
// no zoomed page: no Ctrl+0 for it.
TEST_F(ControllerTest, ATableHiddenForAMomentGetsNoZoomReset) {
  LocateTable();
  fake().SetForegroundWindow(desktop.Window());
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  desktop.ShowPage(Bitmap(848, 600));
  fake().Advance(500);
  controller.OnTimer(TimerPlayTick);
  desktop.ShowPage(Screen("table"));
  for (int tick = 0; tick < 6; ++tick) {
    fake().Advance(500);
    controller.OnTimer(TimerPlayTick);
  }
  EXPECT_TRUE(fake().KeyChords().empty());
}

// While a report window (either kind) is open the game is left alone.
TEST_F(ControllerTest, TheGameWatchRestsWhileAReportIsWritten) {
  for (const char* title : {"Report a problem", "Request a feature"}) {
    const WindowId report = fake().AddWindow(FakeWindow{"libBRDlg", title, {0, 0, 300, 200}});
    host.boards.clear();
    controller.OnTimer(TimerGameWatch);
    EXPECT_TRUE(host.boards.empty()) << title;
    EXPECT_TRUE(host.Runs(TimerGameWatch)) << title;
    fake().DestroyWindow(report);
  }
}

// A click that the click check refused (here a notice popping up over the
// game between the move and the press) was no click on the game: the game's
// record does not count it, and its move is not held as one whose result is
// on its way - the next tick clicks it.
TEST_F(ControllerTest, ARefusedClickIsNotCountedAndDoesNotHoldItsMove) {
  settings.PlaySpeed = 2;
  LocateTable();
  const Rect game = fake().Window(desktop.Window())->rect;
  WindowId notice = kNoWindow;
  fake().SetClickCheckHook([&] {
    if (notice == kNoWindow) notice = fake().AddWindow({"Notify", "", game, true, false, true});
  });
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  EXPECT_TRUE(Presses().empty());
  ASSERT_EQ(fake().Clicks().size(), 1u);
  EXPECT_EQ(fake().Clicks()[0].result, ClickResult::kOtherWindow);

  fake().SetClickCheckHook({});
  fake().DestroyWindow(notice);
  fake().Advance(500);
  controller.OnTimer(TimerPlayTick);
  ASSERT_EQ(Presses().size(), 1u);
  // The same move: both points lie in its 4 x 4 box.
  const Point first = fake().Clicks()[0].screen, second = fake().Clicks().back().screen;
  EXPECT_LT(std::abs(second.x - first.x), 4);
  EXPECT_LT(std::abs(second.y - first.y), 4);

  desktop.ShowPage(Screen("between-6a"));
  for (int tick = 0; tick < 3 && host.records.empty(); ++tick) {
    fake().Advance(500);
    controller.OnTimer(TimerPlayTick);
  }
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].clicks, 1);
}

// A press that another program's window took (a window manager replayed it
// to a notice that came up under the pointer): auto-play stops at once and
// says so, nothing more is pressed, and the game's record counts the press.
TEST_F(ControllerTest, APressAnotherWindowTookStopsPlayAndIsCounted) {
  settings.PlaySpeed = 2;
  LocateTable();
  WindowId notice = kNoWindow;
  fake().SetReplayHook([&] {
    if (notice == kNoWindow) notice = fake().AddWindow({"Notify", "", {0, 0, 1920, 1080}});
    return notice;
  });
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  ASSERT_EQ(Presses().size(), 1u);
  EXPECT_EQ(fake().Clicks()[0].result, ClickResult::kPressedElsewhere);
  EXPECT_FALSE(session.AutoPlayOn);
  EXPECT_EQ(host.status[StatusActivity], Controller::kPressedElsewhereText);
  fake().SetReplayHook({});
  fake().DestroyWindow(notice);
  for (int tick = 0; tick < 5; ++tick) {
    fake().Advance(500);
    controller.OnTimer(TimerPlayTick);
    controller.OnTimer(TimerGameWatch);
  }
  EXPECT_EQ(Presses().size(), 1u);
  EXPECT_EQ(host.status[StatusActivity], Controller::kPressedElsewhereText);

  desktop.ShowPage(Screen("between-6a"));
  controller.OnTimer(TimerGameWatch);
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_EQ(host.records[0].clicks, 1);
  EXPECT_EQ(host.records[0].pressesElsewhere, 1);
}

// A minimised game is waited for, not given up: the status says so, nothing
// is clicked, and play goes on once the window is back. A game whose window
// closed is gone for good.
TEST_F(ControllerTest, AMinimisedGameIsWaitedForAndPlayGoesOnWhenItIsBack) {
  settings.PlaySpeed = 2;
  LocateTable();
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  ASSERT_EQ(Presses().size(), 1u);
  fake().Window(desktop.Window())->minimised = true;
  for (int tick = 0; tick < 6; ++tick) {
    fake().Advance(700);
    controller.OnTimer(TimerPlayTick);
    controller.OnTimer(TimerGameWatch);
  }
  EXPECT_TRUE(session.AutoPlayOn);
  EXPECT_EQ(host.status[StatusActivity], Controller::kMinimisedText);
  EXPECT_EQ(Presses().size(), 1u);

  fake().Window(desktop.Window())->minimised = false;
  desktop.ShowPage(Screen("table"));  // the deal as it was: the first move again
  for (int tick = 0; tick < 12 && Presses().size() < 2; ++tick) {
    fake().Advance(700);
    controller.OnTimer(TimerGameWatch);
    controller.OnTimer(TimerPlayTick);
  }
  EXPECT_EQ(Presses().size(), 2u);
  EXPECT_NE(host.status[StatusActivity], Controller::kMinimisedText);

  fake().DestroyWindow(desktop.Window());
  fake().Advance(700);
  controller.OnTimer(TimerPlayTick);
  EXPECT_FALSE(session.AutoPlayOn);
  EXPECT_EQ(host.status[StatusActivity], "Game Not Found");
}

// How often the host was asked to go beside a game window that appeared.
std::size_t Appearances(const std::vector<std::pair<Rect, bool>>& asked) {
  return std::count_if(asked.begin(), asked.end(), [](const auto& a) { return a.second; });
}

// The window keeps off the game: asked to go beside it once when its window
// is first found (not at every watch), and again whenever the game is found
// covered (the window itself may be what covers it).
TEST_F(ControllerTest, TheHostIsAskedToKeepOffTheGame) {
  const Rect game = fake().Window(desktop.Window())->rect;
  for (int tick = 0; tick < 8; ++tick) controller.OnTimer(TimerGameWatch);
  ASSERT_EQ(Appearances(host.keptOff), 1u);
  EXPECT_EQ(host.keptOff.back(), std::make_pair(game, true));

  const std::size_t before = host.keptOff.size();
  const WindowId own = fake().AddWindow(
      {"tallowin", "Tallowin", {game.left + 100, game.top + 100, game.left + 327, game.top + 453}});
  controller.OnTimer(TimerGameWatch);
  ASSERT_EQ(host.keptOff.size(), before + 1);
  EXPECT_EQ(host.keptOff.back(), std::make_pair(game, false));
  EXPECT_EQ(host.status[StatusActivity], Controller::kCoveredText);
  fake().DestroyWindow(own);
}

// A window over the game's markers (this program's own, put there by the
// player or the desktop) keeps the game area from being found: the host is
// asked at each watch to keep off the game's window.
TEST_F(ControllerTest, TheHostIsAskedToKeepOffAGameWhoseAreaIsHidden) {
  const Rect game = fake().Window(desktop.Window())->rect;
  const Bitmap table = Screen("table");
  desktop.ShowPage(Bitmap(table.Width(), table.Height()));  // nothing of the game shows
  for (int tick = 0; tick < 3; ++tick) controller.OnTimer(TimerGameWatch);
  ASSERT_GE(host.keptOff.size(), 3u);
  for (const auto& asked : host.keptOff) EXPECT_EQ(asked, std::make_pair(game, false));

  desktop.ShowPage(table);
  for (int tick = 0; tick < 8; ++tick) controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(Appearances(host.keptOff), 1u);  // found at last: beside it once
  EXPECT_EQ(host.keptOff.back(), std::make_pair(game, true));
}

// The browser game opened again in a new window, showing `page`.
WindowId ReopenGame(FakePlatform& fake, const Bitmap& page) {
  const Point corner = PageDesktop::kWindowCorner;
  const Rect rect{corner.x, corner.y, corner.x + page.Width(), corner.y + page.Height()};
  const WindowId window =
      fake.AddWindow(FakeWindow{"Chromium", "TriPeaks", rect, true, false, false, "pop-up"});
  fake.AddWindow(FakeWindow{"Chromium", "TriPeaks", rect}, window);
  fake.DrawPicture(corner, page);
  fake.SetForegroundWindow(window);
  return window;
}

// A deal whose window closes can no longer end where it was played: it is
// recorded as abandoned when the window is found gone, once, whether
// auto-play was playing it, the player had stopped auto-play, or the player
// was playing it alone. The games played stay as they were, and the game's
// end screen in a window opened later counts nothing: the deal is never
// recorded as lost.
TEST_F(ControllerTest, ADealWhoseWindowClosesIsAbandonedNeverLost) {
  enum class Play { kAutoPlay, kStoppedByPlayer, kByThePlayer };
  const struct {
    Play play;
    bool reopenedAtOnce;  // the new window is there before the closed one is missed
    int clicks;
    GameMode mode;
  } cases[] = {
      {Play::kAutoPlay, false, 1, GameMode::kAuto},
      {Play::kStoppedByPlayer, false, 1, GameMode::kAuto},
      {Play::kByThePlayer, false, 0, GameMode::kManual},
      {Play::kAutoPlay, true, 1, GameMode::kAuto},
      {Play::kByThePlayer, true, 0, GameMode::kManual},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.play)) + (c.reopenedAtOnce ? " reopened" : ""));
    PageDesktop page;
    page.ShowPage(Screen("table"));
    FakePlatform& fake = page.Platform();
    fake.SetTickCount(100'000);
    GameScreen game{fake};
    Session playing;
    RecordingHost seen;
    settings.PlaySpeed = 2;
    Controller control{seen, fake, playing, settings, engine, game, random};
    for (int pass = 0; pass < 6 && game.Kind() != ScreenKind::kGameTable; ++pass) game.Locate();
    ASSERT_EQ(game.Kind(), ScreenKind::kGameTable);

    if (c.play == Play::kByThePlayer) {
      control.OnTimer(TimerGameWatch);
    } else {
      control.OnAutoPlay();
      control.OnTimer(TimerPlayTick);
      if (c.play == Play::kStoppedByPlayer) {
        control.OnAutoPlay();
        control.OnTimer(TimerGameWatch);
      }
    }
    ASSERT_TRUE(control.Stats().GameInProgress());

    fake.DestroyWindow(page.Window());
    // A page opened again starts afresh, before any deal.
    if (c.reopenedAtOnce) ReopenGame(fake, Screen("start"));
    for (int tick = 0; tick < 3; ++tick) {
      fake.Advance(700);
      control.OnTimer(TimerPlayTick);
      control.OnTimer(TimerGameWatch);
    }
    ASSERT_EQ(seen.records.size(), 1u);
    const GameRecord& record = seen.records[0];
    EXPECT_TRUE(record.abandoned);
    EXPECT_FALSE(record.won);
    EXPECT_EQ(record.cardsLeft, 28);
    EXPECT_EQ(record.clicks, c.clicks);
    EXPECT_EQ(record.mode, c.mode);
    EXPECT_EQ(seen.counted, 0);
    EXPECT_EQ(control.Stats().GamesPlayed(), 0);

    // The game's end screen in a window of its own: nothing more is counted.
    if (!c.reopenedAtOnce) ReopenGame(fake, Screen("between-6a"));
    fake.DrawPicture(PageDesktop::kWindowCorner, Screen("between-6a"));
    for (int tick = 0; tick < 8; ++tick) {
      fake.Advance(700);
      control.OnTimer(TimerGameWatch);
    }
    EXPECT_EQ(seen.records.size(), 1u);
    EXPECT_EQ(control.Stats().GamesPlayed(), 0);
  }
}

// A deal played to its end in the window it began in is won or lost as the
// table says, never abandoned.
TEST_F(ControllerTest, ADealPlayedToItsEndIsNotAbandoned) {
  settings.PlaySpeed = 2;
  LocateTable();
  controller.OnAutoPlay();
  controller.OnTimer(TimerPlayTick);
  desktop.ShowPage(Screen("between-6a"));
  for (int tick = 0; tick < 3 && host.records.empty(); ++tick) {
    fake().Advance(700);
    controller.OnTimer(TimerPlayTick);
    controller.OnTimer(TimerGameWatch);
  }
  ASSERT_EQ(host.records.size(), 1u);
  EXPECT_FALSE(host.records[0].abandoned);
  EXPECT_EQ(host.counted, 1);
  // Its window closing later abandons nothing: the deal is over.
  fake().DestroyWindow(desktop.Window());
  controller.OnTimer(TimerPlayTick);
  controller.OnTimer(TimerGameWatch);
  EXPECT_EQ(host.records.size(), 1u);
}

// The hint over the game itself, on a desktop that offers a marker: on the
// hinted card's click point, on the screen; kept while the game shows the
// hinted position, and gone as soon as the game is covered, minimised, gone
// or shows something else, and before auto-play clicks.
class GameMarkerTest : public ControllerTest {
 protected:
  GameMarkerTest() {
    fake().OfferOverlay(true);
    settings.AlwaysHint = false;
  }
  FakeHintOverlay& overlay() { return fake().FakeOverlay(); }
  // Show Hint on the table of deal 1; the point the board display was given.
  Point ShowHint() {
    LocateTable();
    controller.OnShowHint();
    EXPECT_FALSE(host.hintPoints.empty());
    return host.hintPoints.empty() ? kNoPoint : host.hintPoints.back();
  }
};

TEST_F(GameMarkerTest, ShowHintPutsTheMarkerOnTheHintedCardAndTheWatchKeepsIt) {
  const Point card = ShowHint();
  ASSERT_NE(card, kNoPoint);
  ASSERT_TRUE(overlay().Showing());
  EXPECT_EQ(overlay().At(), OnScreen(card));
  ASSERT_FALSE(overlay().Steps().empty());
  EXPECT_EQ(overlay().Steps().back().game, desktop.Window());
  for (int watch = 0; watch < 4; ++watch) controller.OnTimer(TimerGameWatch);
  EXPECT_TRUE(overlay().Showing());
  EXPECT_EQ(overlay().Steps().size(), 1u);
  // The marker is no window that covers the game.
  EXPECT_FALSE(controller.GameCovered(screen.GetScreenState()));
}

TEST_F(GameMarkerTest, TheMarkerGoesWhenTheHintNoLongerHolds) {
  WindowId note = kNoWindow;
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> undo;
  };
  const Case cases[] = {
      {"the page shows another screen", [&] { desktop.ShowPage(Screen("lobby")); },
       [&] { desktop.ShowPage(Screen("table")); }},
      {"the wild card played", [&] { desktop.ShowPage(Screen("table-wild")); },
       [&] { desktop.ShowPage(Screen("table")); }},
      {"a window over the card",
       [&] {
         const Point at = overlay().At();
         note = fake().AddWindow(
             FakeWindow{"Notify", "note", {at.x - 5, at.y - 5, at.x + 5, at.y + 5}});
       },
       [&] { fake().DestroyWindow(note); }},
      {"the game minimised", [&] { fake().Window(desktop.Window())->minimised = true; },
       [&] { fake().Window(desktop.Window())->minimised = false; }},
      // Last: nothing brings the window back.
      {"the game closed", [&] { fake().DestroyWindow(desktop.Window()); }, [] {}},
  };
  for (const Case& c : cases) {
    fake().SetForegroundWindow(desktop.Window());
    for (int watch = 0; watch < 8 && !overlay().Showing(); ++watch) {
      controller.OnTimer(TimerGameWatch);
      controller.OnShowHint();
    }
    ASSERT_TRUE(overlay().Showing()) << c.what;
    c.change();
    for (int watch = 0; watch < 3; ++watch) controller.OnTimer(TimerGameWatch);
    EXPECT_FALSE(overlay().Showing()) << c.what;
    c.undo();
  }
}

TEST_F(GameMarkerTest, NoClickIsMadeWhileTheMarkerShows) {
  settings.AlwaysHint = true;
  LocateTable();
  for (int watch = 0; watch < 3; ++watch) controller.OnTimer(TimerGameWatch);
  ASSERT_TRUE(overlay().Showing());
  bool shownAtAClick = false;
  fake().SetClickCheckHook([&] { shownAtAClick = shownAtAClick || overlay().Showing(); });
  controller.OnAutoPlay();
  EXPECT_FALSE(overlay().Showing());
  // Auto-play shows no marker (the page never takes the click here: play
  // stops after the retries, and the hint shows again).
  for (int tick = 0; tick < 4 && session.AutoPlayOn; ++tick) {
    fake().Advance(6000);
    controller.OnTimer(TimerPlayTick);
    controller.OnTimer(TimerGameWatch);
    if (session.AutoPlayOn) {
      EXPECT_FALSE(overlay().Showing()) << tick;
    }
  }
  EXPECT_FALSE(Presses().empty());
  EXPECT_FALSE(shownAtAClick);
}

TEST_F(GameMarkerTest, AButtonIsMarkedAtTheMiddleOfItsRectangle) {
  const GameButton button{{100, 200, 180, 240}, true};
  EXPECT_EQ(GameMarker::MarkerPoint(GameAction::Press(button), kNoPoint), (Point{140, 220}));
  EXPECT_EQ(GameMarker::MarkerPoint(GameAction{}, Point{5, 5}), kNoPoint);
  const GameAction card{Move::PlayCard(3)};
  EXPECT_EQ(GameMarker::MarkerPoint(card, Point{7, 9}), (Point{7, 9}));
}

// The marker follows the game's window when it moves, at the same point of
// the game.
TEST_F(GameMarkerTest, TheMarkerMovesWithTheGameWindow) {
  GameMarker marker(fake());
  const Reading reading = screen.GetScreenState();
  marker.Show(desktop.Window(), GameAction{Move::PlayCard(0)}, {30, 40}, reading);
  EXPECT_EQ(overlay().At(), OnScreen({30, 40}));
  fake().Window(desktop.Window())->rect = Rect{300, 200, 1148, 800};
  marker.Follow(desktop.Window(), reading);
  EXPECT_EQ(overlay().At(), (Point{330, 240}));
  // Without an overlay nothing shows, and nothing breaks.
  fake().OfferOverlay(false);
  marker.Show(desktop.Window(), GameAction{Move::PlayCard(0)}, {30, 40}, reading);
  EXPECT_FALSE(marker.Showing());
  EXPECT_EQ(marker.Window(), kNoWindow);
}

TEST(Statistics, ClockShowsElapsedTimeAsATimeOfDay) {
  using std::chrono::hours;
  using std::chrono::seconds;
  EXPECT_EQ(Statistics::ClockText(seconds(0)), "00:00:00");
  EXPECT_EQ(Statistics::ClockText(seconds(3 * 3600 + 25 * 60 + 7)), "03:25:07");
  EXPECT_EQ(Statistics::ClockText(hours(25)), "01:00:00");
}

class StatisticsTest : public ControllerTest {
 protected:
  std::chrono::system_clock::time_point now{};
  Statistics stats{host, settings, [this] { return now; }};
  // A reading of the screen passed to the statistics as the controller does.
  void Update(const Reading& reading) {
    if (reading.fresh && reading.OnGameTable()) stats.NoteTableRead();
    stats.UpdateStatistics(reading, screen.IsGameForeground());
  }
  static Reading Showing(const std::string& state) {
    Reading reading;
    reading.screen = ScreenKind::kGameTable;
    reading.elements = ElementsFromText(state);
    reading.position = TablePosition(reading.board, reading.elements, false);
    reading.button = TableButton(reading.elements, {});
    return reading;
  }
};

TEST_F(StatisticsTest, AGameIsCountedOnceAfterItWasSeenInFront) {
  const std::string playing = "...........XXX...";
  const std::string again = "..........X......";
  LocateTable();
  Update(screen.GetScreenState());  // the table was read
  Update(Showing(playing));
  Update(Showing(again));
  Update(Showing(again));
  EXPECT_EQ(stats.GamesPlayed(), 1);
  EXPECT_EQ(host.counted, 1);
  EXPECT_EQ(host.status[StatusGames], "Games: 1");

  // In progress again, but no table read since the count: the slot is
  // rewritten with the same number.
  host.status.clear();
  Update(Showing(playing));
  Update(Showing(again));
  EXPECT_EQ(stats.GamesPlayed(), 1);
  EXPECT_EQ(host.status[StatusGames], "Games: 1");

  // Never in front: not counted, nothing written.
  host.status.clear();
  fake().SetForegroundWindow(fake().AddWindow(FakeWindow{"XTerm", "terminal", {0, 0, 9, 9}}));
  Update(screen.GetScreenState());
  Update(Showing(playing));
  Update(Showing(again));
  EXPECT_EQ(stats.GamesPlayed(), 1);
  EXPECT_TRUE(host.status.empty());
}

// The record of a counted game: the outcome from the last reading of the
// table, the assistant's clicks in the game, how long it ran and how it was
// played. (Which readings mean a won deal is the engine's test.)
TEST_F(StatisticsTest, ACountedGameIsRecordedFromItsLastTableReading) {
  const struct {
    const char* table;
    int autoClicks;
    int hintClicks;
    GameResult result;
    GameMode mode;
  } cases[] = {
      {"table", 3, 1, {false, 28}, GameMode::kAuto},          // a deal given up at once
      {"table-empty", 0, 0, {false, 28}, GameMode::kManual},  // the stock used up
      {"table", 0, 2, {false, 28}, GameMode::kManual},        // Play Hint only
  };
  settings.PlaySpeed = 6;
  settings.ExpertPlay = true;
  for (const auto& c : cases) {
    desktop.ShowPage(Screen(c.table));
    for (int pass = 0; pass < 6 && screen.Kind() != ScreenKind::kGameTable; ++pass) screen.Locate();
    ASSERT_EQ(screen.Kind(), ScreenKind::kGameTable) << c.table;
    stats.CountClick(true);  // between games: not part of the game
    Update(screen.GetScreenState());
    for (int i = 0; i < c.autoClicks; ++i) stats.CountClick(true);
    for (int i = 0; i < c.hintClicks; ++i) stats.CountClick(false);
    now += std::chrono::seconds(95);
    Update(screen.GetScreenState());

    desktop.ShowPage(Screen("between-6a"));
    for (int pass = 0; pass < 6 && screen.Kind() != ScreenKind::kBetweenGames; ++pass)
      screen.Locate();
    now += std::chrono::milliseconds(700);
    Update(screen.GetScreenState());
    Update(screen.GetScreenState());  // still the same game's end

    ASSERT_FALSE(host.records.empty()) << c.table;
    const GameRecord& r = host.records.back();
    EXPECT_EQ((GameResult{r.won, r.cardsLeft}), c.result) << c.table;
    EXPECT_EQ(r.clicks, c.autoClicks + c.hintClicks) << c.table;
    EXPECT_EQ(r.mode, c.mode) << c.table;
    EXPECT_EQ(r.finished, now);
    EXPECT_EQ(r.length, std::chrono::milliseconds(95'700));
    EXPECT_EQ(r.speed, 6);
    EXPECT_TRUE(r.expert);
  }
  EXPECT_EQ(host.records.size(), std::size(cases));
}

// The running deal belongs to its game: another game abandons it (recorded
// with the game it was).
TEST_F(StatisticsTest, AnotherGameAbandonsTheDealInProgress) {
  const struct {
    const char* game;
    bool abandons;
  } cases[] = {
      {"table", false},
      {"aisleriot", true},
  };
  LocateTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game);
    stats.SetGame("table");
    Update(screen.GetScreenState());
    ASSERT_TRUE(stats.GameInProgress());
    host.records.clear();
    stats.SetGame(c.game);
    EXPECT_EQ(stats.GameInProgress(), !c.abandons);
    ASSERT_EQ(host.records.size(), c.abandons ? 1u : 0u);
    if (c.abandons) {
      EXPECT_TRUE(host.records[0].abandoned);
      EXPECT_EQ(host.records[0].game, "table");
    }
    stats.AbandonGame();  // the next case starts between games
    EXPECT_EQ(stats.GamesPlayed(), 0);
  }
}

// A new deal read before the running one showed its end abandons the one
// before, once it had been played; an untouched deal read again as new is the
// same deal.
TEST_F(StatisticsTest, ANewDealInMidDealAbandonsTheOneBefore) {
  const struct {
    int clicks;
    bool newDeal;
    bool abandons;
  } cases[] = {
      {2, true, true},
      {2, false, false},
      {0, true, false},
  };
  LocateTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.clicks) + (c.newDeal ? " new deal" : ""));
    stats.AbandonGame();  // each case starts between games
    host.records.clear();
    Update(screen.GetScreenState());
    for (int i = 0; i < c.clicks; ++i) stats.CountClick(true);
    Reading next = screen.GetScreenState();
    next.newDeal = c.newDeal;
    Update(next);
    EXPECT_TRUE(stats.GameInProgress());
    ASSERT_EQ(host.records.size(), c.abandons ? 1u : 0u);
    if (c.abandons) {
      EXPECT_TRUE(host.records[0].abandoned);
      EXPECT_EQ(host.records[0].clicks, 2);
      EXPECT_EQ(host.records[0].cardsLeft, 28);
      // The new deal is the running one, its table read: it ends as its own.
      stats.AbandonGame();
      ASSERT_EQ(host.records.size(), 2u);
      EXPECT_EQ(host.records[1].clicks, 0);
    }
  }
  EXPECT_EQ(stats.GamesPlayed(), 0);
}

// A game may go from the click that ends a deal straight to another page
// (an interstitial, then the next deal), so the deal's end is never read.
// A deal whose last click was the ending one is counted as it ended, won or
// lost, whether a new deal or nothing at all comes next; one left a click
// early is abandoned.
TEST_F(StatisticsTest, ADealEndedByTheLastClickIsCountedThoughItsEndIsNeverRead) {
  enum class Next { kNewDeal, kWindowClosed };
  const struct {
    Next next;
    bool lastClick;  // the ending click was made
  } cases[] = {
      {Next::kNewDeal, true},
      {Next::kWindowClosed, true},
      {Next::kNewDeal, false},
      {Next::kWindowClosed, false},
  };
  LocateTable();
  Engine solver([](std::function<void()> job) {
    job();
    return true;
  });
  std::set<bool> endings;
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    for (const auto& c : cases) {
      SCOPED_TRACE("seed " + std::to_string(seed) +
                   (c.next == Next::kNewDeal ? " new deal" : " closed") +
                   (c.lastClick ? "" : ", a click early"));
      host.records.clear();
      PracticeGame game(MakeDeal(seed), 0);
      CardBoard board;
      ResetDeck(board);
      DealLatch latch;
      bool ended = false;
      int clicks = 0;
      for (; clicks < 120 && !ended; ++clicks) {
        const Reading reading = game.ReadTable(board, latch);
        Update(reading);
        const GameAction action(solver.GetMove(reading.position));
        ASSERT_FALSE(action.IsNone());
        ended = ClickEndsDeal(action, reading);
        if (ended && !c.lastClick) break;
        stats.CountClick(true, false, ended);
        game.Click(TableMovePoint(action.move, reading));
      }
      ASSERT_TRUE(ended);
      solver.PositionLost();
      if (c.lastClick) stats.CountClick(true);  // the button of the page that came next
      if (c.next == Next::kNewDeal) {
        PracticeGame next(MakeDeal(seed + 100), 0);
        Update(next.ReadTable(board, latch));
      } else {
        stats.AbandonGame();
      }
      ASSERT_EQ(host.records.size(), 1u);
      const GameRecord& r = host.records[0];
      EXPECT_EQ(r.abandoned, !c.lastClick);
      EXPECT_EQ(r.clicks, clicks);
      if (c.lastClick) {
        EXPECT_EQ((GameResult{r.won, r.cardsLeft}), (GameResult{game.Won(), game.CardsLeft()}));
        endings.insert(game.Won());
      }
      stats.AbandonGame();  // the next case starts between games
    }
  }
  EXPECT_EQ(endings.size(), 2u) << "both a won and a lost deal were played";
}

TEST_F(StatisticsTest, ClockStaysBlankForTheFirstMinuteAndPlayTimeEndsPlayingAgain) {
  stats.StartClock();
  now += std::chrono::seconds(42);
  stats.OnElapsed();
  EXPECT_FALSE(host.status.contains(StatusClock));
  host.timers[TimerElapsedEnable] = 60'000;
  stats.OnElapsedEnable();
  EXPECT_FALSE(host.Runs(TimerElapsedEnable));
  stats.OnElapsed();
  EXPECT_EQ(host.status[StatusClock], "00:00:42");

  for (int choice = 0; choice <= 7; ++choice) {
    host.timers.clear();
    settings.PlayTime = choice;
    stats.StartPlayTimeTimer();
    if (choice < 6) {
      EXPECT_EQ(host.timers[TimerPlayTime], PlayTimeChoice[choice].milliseconds) << choice;
    } else {
      EXPECT_FALSE(host.Runs(TimerPlayTime)) << choice;
    }
  }
  settings.AlwaysPlayAgain = true;
  host.timers[TimerPlayTime] = 1;
  stats.OnPlayTime();
  EXPECT_FALSE(settings.AlwaysPlayAgain);
  EXPECT_FALSE(host.Runs(TimerPlayTime));
}

}  // namespace
}  // namespace tallowin
