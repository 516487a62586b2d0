#include "controller/controller.h"

#include <algorithm>

#include <utility>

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
// The cursor goes back only once the browser has taken the release where it
// happened.
constexpr std::uint32_t kMoveRestoreDelayMs = 20;
// How long a clicked move waits for the page to show its result before it is
// tried again: a busy browser may take seconds to draw.
constexpr std::uint32_t kSpentMoveWaitMs = 5000;
// A move that the game did not take is clicked again at most this often.
constexpr int kMaxRetries = 2;
// From the move to the press, by the number of tries before: a browser may
// take a press that comes in the same instant as the move for a press where
// the pointer was before, and a busy one takes longer to see the move.
constexpr std::uint32_t kPressDelaysMs[kMaxRetries + 1] = {15, 150, 400};
// Two readings this far apart must agree before a card is clicked: the page
// has finished drawing.
constexpr std::uint32_t kSettleMs = 40;

}  // namespace

Controller::Controller(ControllerHost& host, Desktop& desktop, Session& session, Settings& settings,
                       Engine& engine, Game& screen, RandomSource& random)
    : host_(host),
      session_(session),
      settings_(settings),
      engine_(engine),
      screen_(screen),
      random_(random),
      desktop_(desktop),
      stats_(host, settings),
      marker_(desktop) {
  stats_.SetGame(std::string(screen.Name()), screen.Wraps());
}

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
  WindowList& windows = desktop_.Windows();
  for (WindowId window : windows.TopLevelWindows()) {
    // Known by its class: the problem and the feature windows share it.
    if (windows.WindowClass(window) == "libBRDlg") return true;
  }
  return false;
}

Reading Controller::ReadScreen() {
  Reading reading = screen_.GetScreenState();
  // The game may change under a window that plays whichever shows.
  stats_.SetGame(std::string(screen_.Name()), screen_.Wraps());
  // The deal's table showed in a window that is gone, and the game shows in
  // another (the browser opened again): that deal can no longer end. A
  // dialog of the game over its table leaves the table's window there.
  const WindowId window = screen_.HasWindow() ? screen_.GameWindow() : kNoWindow;
  if (reading.Located() && window != kNoWindow && tableWindow_ != kNoWindow &&
      window != tableWindow_ && !desktop_.Windows().IsWindow(tableWindow_))
    stats_.AbandonGame();
  if (reading.OnGameTable() && window != kNoWindow) tableWindow_ = window;
  SayForAWhile(screen_.SetUpWindow(session_.AutoPlayOn));
  if (reading.fresh) {
    cardsUnread_ = NoCardRead(reading) ? UnreadText(reading) : std::string();
  } else if (!reading.Located()) {
    cardsUnread_.clear();
  }
  // Every table position counts: the engine remembers the cards seen since
  // the deal began, and a new deal restarts what it remembers.
  if (reading.OnGameTable()) engine_.Observe(reading.position);
  if (reading.fresh && reading.OnGameTable()) stats_.NoteTableRead();
  return reading;
}

bool Controller::LocateGame() {
  const bool located = screen_.Locate();
  SayForAWhile(screen_.SetUpWindow(session_.AutoPlayOn));
  return located;
}

std::string Controller::UnreadText(const Reading& reading) {
  return "Cards not read: " + (reading.cardsProblem.empty()
                                   ? std::string("the cards look like no card style Tallowin knows")
                                   : reading.cardsProblem);
}

void Controller::SayForAWhile(const std::string& text) {
  if (text.empty()) return;
  passing_ = text;
  passingUntil_ = desktop_.Host().TickCount() + kPassingMs;
  // A notice of why play stopped stays before it.
  if (notice_.empty() || session_.AutoPlayOn) host_.SetStatusText(StatusActivity, text);
}

GameAction Controller::RequestMove(const Reading& reading) {
  if (const std::optional<GameButton>& button = reading.button) {
    // Changed options wait for no position: a search after the button
    // starts afresh anyway.
    session_.TakeOptionsChanged();
    engine_.PositionLost();
    return GameAction::Press(*button);
  }
  // Cards are played only from a reading of the game table: on any other
  // screen, or when the game was not found, the board is the last table's
  // and its cards are not there to click.
  if (!(screen_.IsLocated() && reading.OnGameTable())) return {};
  SearchRules rules = SearchRulesFrom(settings_);
  rules.wrap = screen_.Wraps();
  engine_.SetRules(rules);
  return GameAction{engine_.GetMove(reading.position, session_.TakeOptionsChanged())};
}

Point Controller::MovePoint(const GameAction& action, const Reading& reading) const {
  return action.IsButton() ? kNoPoint : screen_.MovePoint(action.move, reading);
}

void Controller::ShowHint(const GameAction& action, const Reading& reading) {
  const Point point = MovePoint(action, reading);
  host_.SetHint(action, point, reading);
  marker_.Show(screen_.GameWindow(), action, point, reading);
  // The marker is this program's own window, never the game's.
  if (marker_.Window() != kNoWindow) screen_.AddOwnWindow(marker_.Window());
}

bool Controller::GameCovered(const Reading& reading) const {
  if (!reading.Located()) return false;
  WindowList& windows = desktop_.Windows();
  Rect window;
  if (!windows.GetWindowRect(screen_.GameWindow(), window)) return false;
  const WindowId game = windows.TopLevelOf(screen_.GameWindow());
  // The hint marker over the game takes no press and hides nothing of it.
  const WindowId marker = marker_.Window();
  auto covered = [&](Point p) {
    const Point onScreen{window.left + p.x, window.top + p.y};
    const WindowId at = windows.TopLevelAt(onScreen);
    return at != game && (at != marker || marker == kNoWindow);
  };
  // Another program's window above the game over the table: a card it hides
  // is not read at all, so the cards' own points cannot tell.
  if (reading.OnGameTable()) {
    const Rect& a = reading.tableArea;
    const Rect table{window.left + a.left, window.top + a.top, window.left + a.right + 1,
                     window.top + a.bottom + 1};
    std::vector<WindowId> above;
    bool gameSeen = false;
    for (WindowId w : windows.TopLevelWindows()) {  // front to back
      if (windows.TopLevelOf(w) == game) {
        gameSeen = true;
        break;
      }
      if (w != marker || marker == kNoWindow) above.push_back(w);
    }
    for (WindowId w : gameSeen ? above : std::vector<WindowId>{}) {
      Rect r;
      if (!windows.IsWindowVisible(w) || windows.IsMinimised(w) || !windows.GetWindowRect(w, r))
        continue;
      if (r.left < table.right && table.left < r.right && r.top < table.bottom &&
          table.top < r.bottom)
        return true;
    }
  }
  // The game's own button: a window over it takes the press meant for it.
  if (const std::optional<GameButton>& button = reading.button) {
    const Rect& r = button->rect;
    if (covered({(r.left + r.right) / 2, (r.top + r.bottom) / 2})) return true;
  }
  // Every point a move may click: the face-up cards, the fallback points.
  for (const Card& card : reading.board) {
    const Point point = reading.cardPoints.Of(card);
    if (card.visible && point.x >= 0 && point.y >= 0 && covered(point)) return true;
  }
  if (!reading.OnGameTable()) return false;
  // A game without one of these points (no wild card) gives kNoPoint.
  auto coveredPoint = [&](Point p) { return p.x >= 0 && p.y >= 0 && covered(p); };
  const FallbackPoints& p = reading.points;
  return coveredPoint(p.DrawPoint) || coveredPoint(p.WildPoint) || coveredPoint(p.EyePoint);
}

bool Controller::Show(const Reading& reading) {
  // A covered game's capture shows the covering window, not the game.
  if (GameCovered(reading)) {
    marker_.Hide();
    return false;
  }
  marker_.Follow(screen_.GameWindow(), reading);
  screen_.KeepPictures(reading);
  host_.ShowReading(reading);
  return true;
}

bool Controller::ClickableReading(const Reading& reading) {
  if (!reading.fresh || !reading.OnGameTable() || !reading.aligned) return false;
  WaitPumping(desktop_, kSettleMs);
  const Reading again = ReadScreen();
  return again.fresh && SamePosition(reading, again);
}

void Controller::Notify(const std::string& text) {
  notice_ = text;
  host_.SetStatusText(StatusActivity, text);
}

std::string Controller::NotFoundText(const std::string& usual) const {
  const std::string notice = desktop_.SessionNotice();
  return notice.empty() ? usual : notice;
}

bool Controller::NeedGame() {
  if (screen_.IsLocated() || LocateGame()) return true;
  Notify(screen_.HasWindow() ? "Searching for game area" : NotFoundText(kNoGameText));
  return false;
}

void Controller::GameWatch() {
  host_.KillTimer(TimerGameWatch);
  if (!BugReportOpen()) {
    if (screen_.IsLocated() || LocateGame()) {
      hadWindow_ = true;
      if (std::exchange(lastGameWindow_, screen_.GameWindow()) != screen_.GameWindow())
        KeepOffGame(true);
      MonitorStep();
    } else if (!screen_.HasWindow() && GameMinimised()) {
      marker_.Hide();
      host_.SetStatusText(StatusActivity, kMinimisedText);
    } else if (!screen_.HasWindow()) {
      marker_.Hide();
      // The game window closed: its board leaves the display, and its deal
      // can no longer end here.
      stats_.AbandonGame();
      if (std::exchange(hadWindow_, false)) host_.ClearBoard();
      host_.SetStatusText(StatusActivity,
                          NotFoundText(notice_ == kNoGameText ? notice_ : "Game Not Found"));
    } else if (!screen_.IsLocated()) {
      marker_.Hide();
      // A window over the game's markers hides where the game is: this
      // program's own window may be the one.
      KeepOffGame(false);
      host_.SetStatusText(StatusActivity, screen_.SettingUpWindow() ? "searching for game area"
                                                                    : "Searching for game area");
    }
  }
  host_.SetTimer(TimerGameWatch, kWatchPeriodMs);
}

void Controller::KeepOffGame(bool appeared) {
  Rect window;
  if (desktop_.Windows().GetWindowRect(screen_.GameWindow(), window))
    host_.KeepOffGame(window, appeared);
}

bool Controller::GameMinimised() {
  WindowList& windows = desktop_.Windows();
  return lastGameWindow_ != kNoWindow && windows.IsWindow(lastGameWindow_) &&
         windows.IsMinimised(lastGameWindow_);
}

void Controller::MonitorStep() {
  bool covered = false;
  if (!session_.AutoPlayOn) {
    const Reading reading = ReadScreen();
    stats_.UpdateStatistics(reading, screen_.IsGameForeground());
    covered = !Show(reading);
    if (settings_.AlwaysHint && !covered) ShowHint(RequestMove(reading), reading);
  } else {
    covered = coveredWhilePlaying_;
  }
  const bool passing = !passing_.empty() &&
                       static_cast<std::int32_t>(passingUntil_ - desktop_.Host().TickCount()) > 0;
  if (covered) KeepOffGame(false);
  if (covered) {
    host_.SetStatusText(StatusActivity, kCoveredText);
  } else if (!notice_.empty() && !session_.AutoPlayOn) {
    host_.SetStatusText(StatusActivity, notice_);
  } else if (passing) {
    host_.SetStatusText(StatusActivity, passing_);
  } else if (!cardsUnread_.empty()) {
    host_.SetStatusText(StatusActivity, cardsUnread_);
  } else if (frontRefused_ && session_.AutoPlayOn) {
    host_.SetStatusText(StatusActivity, kClickGameText);
  } else if (engine_.SearchBusy()) {
    host_.SetStatusText(StatusActivity, "Thinking...");
  } else if (session_.AutoPlayOn) {
    host_.SetStatusText(StatusActivity, HoldToStopAvailable() ? "Playing..." : kPlayingNoHoldText);
  } else {
    host_.SetStatusText(StatusActivity, "Monitoring game...");
  }
}

void Controller::PlayTick() {
  host_.KillTimer(TimerPlayTick);
  if (readyForMove_) PlayStep();
  if (screen_.HasWindow()) {
    lastGameWindow_ = screen_.GameWindow();
  } else if (session_.AutoPlayOn && GameMinimised()) {
    // Play goes on once the window is back; nothing is clicked meanwhile,
    // since the game is not found.
    marker_.Hide();
    host_.SetStatusText(StatusActivity, kMinimisedText);
  } else if (session_.AutoPlayOn) {
    stats_.AbandonGame();
    OnAutoPlay();
    marker_.Hide();
    host_.ClearBoard();
    host_.SetStatusText(StatusActivity, NotFoundText("Game Not Found"));
  }

  // Holding the primary button still for three seconds stops auto-play,
  // where the desktop lets the button be read.
  Desktop& desktop = desktop_;
  const std::uint32_t now = desktop.Host().TickCount();
  if (!activityTickSet_) {
    lastActivityTick_ = now;
    activityTickSet_ = true;
  }
  if (HoldToStopAvailable() && IsPrimaryButtonDown(desktop_) && session_.AutoPlayOn) {
    const Point p = desktop.Pointer().CursorPosition();
    if (PointDistance(lastCursorPos_.x, lastCursorPos_.y, p.x, p.y) > kHoldSlack) {
      lastCursorPos_ = p;
      lastActivityTick_ = now;
    }
    if (now - lastActivityTick_ >= kHoldToStopMs && !host_.IsCursorOverAutoPlayButton()) {
      OnAutoPlay();
      Notify(kHeldStopText);
    }
  } else {
    lastActivityTick_ = now;
  }
  if (session_.AutoPlayOn) host_.SetTimer(TimerPlayTick, PlayInterval());
}

bool Controller::HoldToStopAvailable() const {
  return desktop_.Offers().pointerState;
}

void Controller::PlayStep() {
  const Reading reading = ReadScreen();
  stats_.UpdateStatistics(reading, screen_.IsGameForeground());
  coveredWhilePlaying_ = !Show(reading);
  // A game has ended and no other is to follow.
  if (!settings_.AlwaysPlayAgain && reading.button && reading.button->startsNextDeal) {
    OnAutoPlay();
    return;
  }
  readyForMove_ = false;
  GameAction move = RequestMove(reading);
  if (engine_.SearchBusy()) {
    searchReading_ = reading;
    host_.SetTimer(TimerPlayPoll, kPollMs);
    return;
  }
  HoldSpentMove(move);
  readyForMove_ = true;
  if (!session_.AutoPlayOn) return;  // the move was not taken: play stopped
  // A searched move is clicked only from a reading of the table that holds
  // still; a button from the reading that shows it.
  const bool searched = !move.IsNone() && !move.IsButton();
  if (coveredWhilePlaying_) {
    host_.SetStatusText(StatusActivity, kCoveredText);
    move = GameAction{};
  } else if (searched && !ClickableReading(reading)) {
    move = GameAction{};
  }
  if (!move.IsNone()) PlayMove(move, reading);
  if (session_.PlayHintOnce && !move.IsNone()) OnAutoPlay();
}

void Controller::PlayPoll() {
  if (engine_.SearchBusy()) return;
  host_.KillTimer(TimerPlayPoll);
  // The move is clicked on a fresh reading, only while it shows the
  // position the search was asked about.
  const Reading now = ReadScreen();
  const GameAction move{engine_.NextMove()};
  if (!move.IsNone()) {
    coveredWhilePlaying_ = GameCovered(now);
    if (coveredWhilePlaying_) host_.SetStatusText(StatusActivity, kCoveredText);
    if (session_.AutoPlayOn && !coveredWhilePlaying_ && SamePosition(now, searchReading_) &&
        ClickableReading(now))
      PlayMove(move, now);
    if (session_.PlayHintOnce) OnAutoPlay();
  }
  readyForMove_ = true;
  // The next tick comes a full play interval after the move.
  if (session_.AutoPlayOn) host_.SetTimer(TimerPlayTick, PlayInterval());
}

void Controller::HintPoll() {
  if (engine_.SearchBusy()) return;
  host_.KillTimer(TimerHintPoll);
  const Reading reading = ReadScreen();
  const GameAction move{engine_.NextMove()};
  if (!move.IsNone()) {
    Show(reading);
    ShowHint(move, searchReading_);
  }
}

void Controller::KeepInFront() {
  host_.KillTimer(TimerKeepInFront);
  const bool inFront = screen_.IsGameForeground();
  // Asked at the last tick and still behind: the desktop does not let the
  // game be brought forward; the user's click on it will.
  if (!inFront && frontAsked_) frontRefused_ = true;
  if (inFront) frontRefused_ = false;
  frontAsked_ = false;
  if (!inFront && !IsPrimaryButtonDown(desktop_)) {
    if (!frontWaitArmed_) {
      // The user may have switched away on purpose: three seconds of grace.
      frontWaitArmed_ = true;
      host_.SetTimer(TimerKeepInFront, kFrontGraceMs);
      return;
    }
    screen_.BringToFront();
    frontAsked_ = true;
    frontWaitArmed_ = false;
  }
  host_.SetTimer(TimerKeepInFront, kFrontPeriodMs);
}

void Controller::OnAutoPlay() {
  if (!session_.AutoPlayOn && !NeedGame()) return;
  session_.AutoPlayOn = !session_.AutoPlayOn;
  const bool on = session_.AutoPlayOn;
  if (on) {
    notice_.clear();
    retries_ = 0;
    // Auto-play shows no hint: what it plays, it clicks.
    marker_.Hide();
  }
  if (on && !session_.PlayHintOnce) {
    // Out of the way of the first click.
    const Point p = desktop_.Pointer().CursorPosition();
    MoveCursorAbsolute(desktop_, p.x, p.y - kCursorJump);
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
  frontRefused_ = false;
  frontAsked_ = on && !screen_.IsGameForeground();
  if (frontAsked_) screen_.BringToFront();
  if (on) {
    host_.SetTimer(TimerKeepInFront, kFrontPeriodMs);
  } else {
    host_.KillTimer(TimerKeepInFront);
  }
  host_.ShowAutoPlayState(on);
}

void Controller::OnShowHint() {
  if (session_.AutoPlayOn || !readyForMove_ || !NeedGame()) return;
  const Reading reading = ReadScreen();
  Show(reading);
  stats_.UpdateStatistics(reading, screen_.IsGameForeground());
  const GameAction move = RequestMove(reading);
  if (engine_.SearchBusy()) {
    searchReading_ = reading;
    host_.SetTimer(TimerHintPoll, kPollMs);
  } else {
    ShowHint(move, reading);
  }
}

void Controller::OnPlayHint() {
  if (session_.AutoPlayOn || !readyForMove_ || !NeedGame()) return;
  session_.PlayHintOnce = true;
  OnAutoPlay();
  // A Play Hint that could not start leaves no one-move run behind for the
  // next AutoPlay.
  if (!session_.AutoPlayOn) session_.PlayHintOnce = false;
}

// A move offered again by the search that was already clicked: the game has
// not shown the result of the click yet (a slow page, an animation). It is
// held, and tried again only when the position stays for a while.
bool Controller::HoldSpentMove(GameAction& move) {
  const bool searched = !move.IsNone() && !move.IsButton();
  const bool same = searched && moveSpent_ && engine_.SearchesStarted() == spentSearch_;
  if (!same) {
    if (searched) retries_ = 0;  // a new position: its move has had no try yet
    return false;
  }
  if (desktop_.Host().TickCount() - spentTick_ >= kSpentMoveWaitMs) {
    // The position stayed: the game did not take the click. Only clicks that
    // were sent use up a try; PlayMove counts them.
    if (retries_ < kMaxRetries) return false;
    move = GameAction{};
    OnAutoPlay();
    Notify(kNotTakenText);
    return true;
  }
  move = GameAction{};
  return true;
}

void Controller::PlayMove(const GameAction& move, const Reading& reading) {
  if (!screen_.IsLocated() || IsPrimaryButtonDown(desktop_) || move.IsNone()) return;
  if (!session_.AutoPlayOn) return;
  const bool playAgain = move.button && move.button->startsNextDeal;
  if (!settings_.AlwaysPlayAgain && playAgain && !session_.PlayHintOnce) return;
  if (!screen_.IsGameForeground()) {
    if (session_.PlayHintOnce) Notify(kNotInFrontText);
    return;
  }
  Rect rect;
  ClickOptions options;
  const bool retry = !move.IsButton() && moveSpent_ && engine_.SearchesStarted() == spentSearch_;
  const int attempt = std::clamp(retries_ + (retry ? 1 : 0), 0, kMaxRetries);
  // Let the move land first.
  options.pressDelayMs = kPressDelaysMs[attempt];
  if (move.IsButton()) {
    rect = move.button->rect;
    options.restoreDelayMs = 20;
  } else {
    const Point p = MovePoint(move, reading);
    if (p.x < 0 || p.y < 0) return;  // a move with no place on this reading
    rect = {p.x - 2, p.y - 2, p.x + 2, p.y + 2};
    options.restoreDelayMs = kMoveRestoreDelayMs;
  }
  // Nothing of this program's stands over the game while it is clicked.
  marker_.Hide();
  // A refused click (another window over the point, the pointer taken by the
  // user) is no click of the game's, and its move is not spent: the next
  // tick may try it at once.
  const ClickResult result = ClickInRect(desktop_, random_, screen_.GameWindow(), rect.left,
                                         rect.top, rect.right, rect.bottom, options);
  if (result != ClickResult::kPressed && result != ClickResult::kPressedElsewhere) return;
  const bool elsewhere = result == ClickResult::kPressedElsewhere;
  stats_.CountClick(!session_.PlayHintOnce, elsewhere, ClickEndsDeal(move, reading));
  if (elsewhere) {
    // Another program's window took the press: nothing more is pressed
    // until the player starts again.
    if (session_.AutoPlayOn) OnAutoPlay();
    Notify(kPressedElsewhereText);
    return;
  }
  retries_ = attempt;
  if (!move.IsButton()) {
    moveSpent_ = true;
    spentSearch_ = engine_.SearchesStarted();
    spentTick_ = desktop_.Host().TickCount();
  }
}

}  // namespace tallowin
