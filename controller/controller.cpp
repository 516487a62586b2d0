#include "controller/controller.h"

#include "engine/screen_state.h"
#include "platform/input.h"

namespace tallowin {

namespace {

constexpr std::uint32_t kWatchPeriodMs = 500;
constexpr std::uint32_t kFirstTickMs = 500;
constexpr std::uint32_t kClockPeriodMs = 1000;
constexpr std::uint32_t kClockEnableMs = 60'000;
constexpr std::uint32_t kFrontPeriodMs = 500;
constexpr std::uint32_t kFrontGraceMs = 3000;
constexpr std::uint32_t kPollMs = 20;
constexpr std::uint32_t kHoldToStopMs = 3000;
constexpr float kHoldSlack = 15.0f;
constexpr int kCursorJump = 25;
constexpr std::uint32_t kPressDelayMs = 15;
// The cursor goes back only once the browser has taken the release where it
// happened.
constexpr std::uint32_t kMoveRestoreDelayMs = 20;
// How long a clicked move waits for the page to show its result before it is
// tried again: a busy browser may take seconds to draw.
constexpr std::uint32_t kSpentMoveWaitMs = 5000;

bool IsValid(Point p) {
  return p.x > -1 && p.y > -1;
}

}  // namespace

Controller::Controller(ControllerHost& host, Session& session, Settings& settings, Engine& engine,
                       GameScreen& screen)
    : host_(host),
      session_(session),
      settings_(settings),
      engine_(engine),
      screen_(screen),
      stats_(host, settings, screen) {}

std::uint32_t Controller::PlayInterval() const {
  return static_cast<std::uint32_t>(settings_.PlaySpeed) * 301u;
}

void Controller::Start() {
  readyForMove_ = true;
  host_.SetStatusText(StatusGames, "Games: 0");
  host_.SetTimer(TimerGameWatch, kWatchPeriodMs);
  host_.SetTimer(TimerElapsedEnable, kClockEnableMs);
}

void Controller::OnTimer(int id) {
  switch (id) {
    case TimerGameWatch:
      GameWatch();
      break;
    case TimerPlayTick:
      PlayTick();
      break;
    case TimerPlayTime:
      stats_.OnPlayTime();
      break;
    case TimerElapsed:
      stats_.OnElapsed();
      break;
    case TimerElapsedEnable:
      stats_.OnElapsedEnable();
      break;
    case TimerKeepInFront:
      KeepInFront();
      break;
    case TimerHintPoll:
      HintPoll();
      break;
    case TimerPlayPoll:
      PlayPoll();
      break;
    default:
      break;
  }
}

// The support program's bug-report window: while a report is being written
// the game is left alone.
bool Controller::BugReportOpen() {
  Platform& platform = CurrentPlatform();
  for (WindowId window : platform.TopLevelWindows()) {
    if (platform.WindowClass(window) == "libBRDlg" &&
        platform.WindowTitle(window) == "Send Bug Report")
      return true;
  }
  return false;
}

CommandList Controller::RequestMove(const std::string& state) {
  // Cards are played only from a reading of the game table: on any other
  // screen, or when the game was not found, the board is the last table's
  // and its cards are not there to click.
  bool element = false;
  for (int i = 0; i < kDialogElementCount; ++i)
    element = element || IsPresent(state, static_cast<ScreenElement>(i));
  if (!element && !(screen_.IsLocated() && screen_.ScreenId() == kScreenGameTable)) return {};
  engine_.SetRules(SearchRulesFrom(settings_));
  engine_.SetFallbackPoints(screen_.Fallbacks());
  return engine_.GetMove(state, session_.TakeOptionsChanged());
}

void Controller::GameWatch() {
  host_.KillTimer(TimerGameWatch);
  if (!BugReportOpen()) {
    if (screen_.IsLocated() || screen_.Locate()) {
      MonitorStep();
    } else if (!screen_.HasWindow()) {
      host_.SetStatusText(StatusActivity, "Game Not Found");
    } else if (!screen_.IsLocated()) {
      host_.SetStatusText(StatusActivity, screen_.ZoomResetPending() ? "searching for game area"
                                                                     : "Searching for game area");
    }
  }
  host_.SetTimer(TimerGameWatch, kWatchPeriodMs);
}

void Controller::MonitorStep() {
  if (!session_.AutoPlayOn) {
    const std::string state = screen_.GetScreenState();
    stats_.UpdateStatistics(state);
    host_.SetBoardText(state);
    if (settings_.AlwaysHint) host_.SetHintCommands(RequestMove(state));
  }
  host_.SetStatusText(StatusActivity, engine_.SearchBusy()  ? "Thinking..."
                                      : session_.AutoPlayOn ? "Playing..."
                                                            : "Monitoring game...");
}

void Controller::PlayTick() {
  host_.KillTimer(TimerPlayTick);
  if (readyForMove_) PlayStep();
  if (!screen_.HasWindow()) OnAutoPlay();

  // Holding the primary button still for three seconds stops auto-play.
  Platform& platform = CurrentPlatform();
  const std::uint32_t now = platform.TickCount();
  if (!activityTickSet_) {
    lastActivityTick_ = now;
    activityTickSet_ = true;
  }
  if (IsPrimaryButtonDown() && session_.AutoPlayOn) {
    const Point p = platform.CursorPosition();
    if (PointDistance(lastCursorPos_.x, lastCursorPos_.y, p.x, p.y) > kHoldSlack) {
      lastCursorPos_ = p;
      lastActivityTick_ = now;
    }
    if (now - lastActivityTick_ >= kHoldToStopMs && !host_.IsCursorOverAutoPlayButton()) {
      OnAutoPlay();
    }
  } else {
    lastActivityTick_ = now;
  }
  if (session_.AutoPlayOn) host_.SetTimer(TimerPlayTick, PlayInterval());
}

void Controller::PlayStep() {
  const std::string state = screen_.GetScreenState();
  stats_.UpdateStatistics(state);
  host_.SetBoardText(state);
  // A game has ended and no other is to follow.
  if (!settings_.AlwaysPlayAgain && IsPresent(state, kPlayAgainButton)) {
    OnAutoPlay();
    return;
  }
  readyForMove_ = false;
  CommandList commands = RequestMove(state);
  if (engine_.SearchBusy()) {
    host_.SetTimer(TimerPlayPoll, kPollMs);
    return;
  }
  HoldSpentMove(commands);
  readyForMove_ = PlayCommands(commands);
  if (session_.PlayHintOnce && !commands.empty()) OnAutoPlay();
}

void Controller::PlayPoll() {
  if (engine_.SearchBusy()) return;
  host_.KillTimer(TimerPlayPoll);
  screen_.GetScreenState();  // refreshes the window, the origin and the board
  if (IsValid(engine_.MovePoint())) {
    if (session_.AutoPlayOn) PlayCommands({PlayMoveCommand});
    if (session_.PlayHintOnce) OnAutoPlay();
  }
  readyForMove_ = true;
  // The next tick comes a full play interval after the move.
  if (session_.AutoPlayOn) host_.SetTimer(TimerPlayTick, PlayInterval());
}

void Controller::HintPoll() {
  if (engine_.SearchBusy()) return;
  host_.KillTimer(TimerHintPoll);
  const std::string state = screen_.GetScreenState();
  if (IsValid(engine_.MovePoint())) {
    host_.SetBoardText(state);
    host_.SetHintCommands({PlayMoveCommand});
  }
}

void Controller::KeepInFront() {
  host_.KillTimer(TimerKeepInFront);
  if (!screen_.IsGameForeground() && !IsPrimaryButtonDown()) {
    if (!frontWaitArmed_) {
      // The user may have switched away on purpose: three seconds of grace.
      frontWaitArmed_ = true;
      host_.SetTimer(TimerKeepInFront, kFrontGraceMs);
      return;
    }
    screen_.BringToFront();
    frontWaitArmed_ = false;
  }
  host_.SetTimer(TimerKeepInFront, kFrontPeriodMs);
}

void Controller::OnAutoPlay() {
  if (!session_.AutoPlayOn && !screen_.Locate()) return;
  session_.AutoPlayOn = !session_.AutoPlayOn;
  const bool on = session_.AutoPlayOn;
  if (on && !session_.PlayHintOnce) {
    // Out of the way of the first click.
    const Point p = CurrentPlatform().CursorPosition();
    MoveCursorAbsolute(p.x, p.y - kCursorJump);
  } else if (!on) {
    session_.PlayHintOnce = false;
  }
  if (on) {
    host_.SetTimer(TimerPlayTick, kFirstTickMs);
    stats_.StartPlayTimeTimer();
    stats_.StartClock();
    host_.SetTimer(TimerElapsed, kClockPeriodMs);
  } else {
    host_.KillTimer(TimerPlayTick);
    host_.KillTimer(TimerPlayTime);
    host_.KillTimer(TimerElapsed);
  }
  if (settings_.PlayTime < kPlayTimeChoices - 1) settings_.AlwaysPlayAgain = true;
  if (on && !screen_.IsGameForeground()) screen_.BringToFront();
  if (on) {
    host_.SetTimer(TimerKeepInFront, kFrontPeriodMs);
  } else {
    host_.KillTimer(TimerKeepInFront);
  }
  host_.ShowAutoPlayState(on);
}

void Controller::OnShowHint() {
  if (!screen_.IsLocated() || session_.AutoPlayOn || !readyForMove_) return;
  const std::string state = screen_.GetScreenState();
  host_.SetBoardText(state);
  stats_.UpdateStatistics(state);
  const CommandList commands = RequestMove(state);
  if (engine_.SearchBusy()) {
    host_.SetTimer(TimerHintPoll, kPollMs);
  } else {
    host_.SetHintCommands(commands);
  }
}

void Controller::OnPlayHint() {
  if (!screen_.IsLocated() || session_.AutoPlayOn || !readyForMove_) return;
  session_.PlayHintOnce = true;
  OnAutoPlay();
  // A Play Hint that could not start leaves no one-move run behind for the
  // next AutoPlay.
  if (!session_.AutoPlayOn) session_.PlayHintOnce = false;
}

// A move offered again by the search that was already clicked: the game has
// not shown the result of the click yet (a slow page, an animation). It is
// held, and tried again only when the position stays for a while.
bool Controller::HoldSpentMove(CommandList& commands) {
  const bool same = commands == CommandList{PlayMoveCommand} && moveSpent_ &&
                    engine_.SearchesStarted() == spentSearch_;
  if (!same || CurrentPlatform().TickCount() - spentTick_ >= kSpentMoveWaitMs) return false;
  commands.clear();
  return true;
}

bool Controller::PlayCommands(const CommandList& commands) {
  if (!screen_.IsLocated() || IsPrimaryButtonDown() || commands.empty()) return true;
  const std::size_t count = commands.size();
  std::size_t done = 0;
  for (int command : commands) {
    // The waits between clicks let other handlers run: ask again each time.
    if (!session_.AutoPlayOn) break;
    if (!settings_.AlwaysPlayAgain && command == kPlayAgainButton) {
      if (!session_.PlayHintOnce) break;
    } else if (!session_.PlayHintOnce && !screen_.IsGameForeground()) {
      break;
    }
    ++done;
    Rect rect;
    ClickOptions options;
    // A browser may take a press that comes in the same instant as the move
    // for a press where the pointer was before: let the move land first.
    options.pressDelayMs = kPressDelayMs;
    if (command == PlayMoveCommand) {
      const Point p = engine_.MovePoint();
      rect = {p.x - 2, p.y - 2, p.x + 2, p.y + 2};
      options.restoreDelayMs = kMoveRestoreDelayMs;
      moveSpent_ = true;
      spentSearch_ = engine_.SearchesStarted();
      spentTick_ = CurrentPlatform().TickCount();
    } else if (command >= 0 && command < kScreenElementCount) {
      rect = screen_.ElementRects()[static_cast<std::size_t>(command)];
      options.restoreDelayMs = 20;
    } else {
      continue;
    }
    ClickInRect(screen_.GameWindow(), rect.left, rect.top, rect.right, rect.bottom, options);
    stats_.CountClick(!session_.PlayHintOnce);
    if (done < count) WaitPumping(PlayInterval());
  }
  return true;
}

}  // namespace tallowin
