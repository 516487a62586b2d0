#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "controller/controller_host.h"
#include "controller/game_marker.h"
#include "controller/session.h"
#include "controller/statistics.h"
#include "engine/engine.h"
#include "games/game.h"
#include "games/reading.h"
#include "platform/random.h"
#include "settings/program_settings.h"

namespace tallowin {

// The clockwork of the main window: watches the game, asks the move search
// for the next click, shows it as a hint or clicks it, counts games and ends
// auto-play. Runs in the host's timer and button handlers on the
// user-interface thread; the move search's worker is the only other thread.
class Controller {
 public:
  // Plays `screen` on `desktop`; `random` draws the click points.
  Controller(ControllerHost& host, Desktop& desktop, Session& session, Settings& settings,
             Engine& engine, Game& screen, RandomSource& random);

  // Window initialisation: the game watch and the play-clock enable start.
  void Start();

  // A timer of the host fired.
  void OnTimer(int id);

  // The three buttons: AutoPlay (on and off), Show Hint, Play Hint.
  void OnAutoPlay();
  void OnShowHint();
  void OnPlayHint();

  bool ReadyForMove() const { return readyForMove_; }
  const Statistics& Stats() const { return stats_; }
  // The hint over the game itself, where the desktop offers a marker.
  const GameMarker& Marker() const { return marker_; }

  // The play interval: PlaySpeed x 301 ms.
  std::uint32_t PlayInterval() const;

  // Clicks the action on the game window, while a click is still wanted: a
  // button anywhere on its rectangle, a move in a small box at its point on
  // `reading`, the reading the move was decided on.
  void PlayMove(const GameAction& action, const Reading& reading);

  // The point an action clicks on a reading, in game-window coordinates;
  // kNoPoint for none and for buttons.
  Point MovePoint(const GameAction& action, const Reading& reading) const;

  // Whether holding the primary button still stops auto-play here: only a
  // desktop that lets the pointer's buttons be read can tell.
  bool HoldToStopAvailable() const;

  // Whether another window (another program's, or this program's own) lies
  // over a point of the game that a move may click on the reading.
  bool GameCovered(const Reading& reading) const;

  // Status texts of their own, shown in place of the activity.
  static constexpr const char* kNoGameText =
      "No game found: open a game first (Rooms > Practice table)";
  static constexpr const char* kCoveredText = "Game partly hidden: move the window away";
  // The game's window was minimised: auto-play waits for it to come back.
  static constexpr const char* kMinimisedText = "The game is minimised";
  static constexpr const char* kHeldStopText = "Auto-play stopped: you held the mouse button";
  // Playing on a desktop where holding the button cannot be seen.
  static constexpr const char* kPlayingNoHoldText = "Playing... (stop it with the button)";
  static constexpr const char* kNotTakenText = "Auto-play stopped: the game did not take the move";
  static constexpr const char* kPressedElsewhereText =
      "Auto-play stopped: another window took a press";
  static constexpr const char* kNotInFrontText =
      "The game was not in front: click its window, then try again";
  // Auto-play waits while the desktop refuses to bring the game forward (a
  // Wayland compositor leaves that to the user).
  static constexpr const char* kClickGameText = "Click the game window once to let Tallowin play";

 private:
  // Reads the screen and passes on what the reading tells beyond itself: the
  // set-up of the game's window, the position to the engine, a table seen to the
  // statistics.
  Reading ReadScreen();
  // The locate pass alone, with the set-up of the game's window.
  bool LocateGame();
  // A reading fit to click a searched move on: fresh, of the game table, and
  // still the same a moment later (the page has finished drawing).
  bool ClickableReading(const Reading& reading);
  // Shows the reading in the board display (with its pictures); false, and
  // nothing shown, while the game is covered.
  bool Show(const Reading& reading);
  // A text in the activity slot that stays until play starts again.
  void Notify(const std::string& text);
  // A text in the activity slot for a few seconds (nothing for an empty one).
  void SayForAWhile(const std::string& text);
  static std::string UnreadText(const Reading& reading);
  // The buttons need the game: says what to do when there is none.
  bool NeedGame();
  void ShowHint(const GameAction& action, const Reading& reading);

  void GameWatch();
  // The window the game was last found in is still there, minimised.
  bool GameMinimised();
  // Asks the host to keep its own window off the game's.
  void KeepOffGame(bool appeared);
  void MonitorStep();
  void PlayTick();
  void PlayStep();
  void PlayPoll();
  void HintPoll();
  void KeepInFront();
  bool BugReportOpen();
  // "Game Not Found", or what keeps the desktop's game from being seen.
  std::string NotFoundText(const std::string& usual) const;
  // The game's button when its screen shows one, else the engine's move for
  // a reading of the game table; none on any other screen.
  GameAction RequestMove(const Reading& reading);

  ControllerHost& host_;
  Session& session_;
  Settings& settings_;
  Engine& engine_;
  Game& screen_;
  RandomSource& random_;
  Desktop& desktop_;
  Statistics stats_;
  GameMarker marker_;

  bool HoldSpentMove(GameAction& action);

  bool readyForMove_ = true;
  // The move last clicked, by the search that found it, and when.
  std::uint64_t spentSearch_ = 0;
  bool moveSpent_ = false;
  std::uint32_t spentTick_ = 0;
  Point lastCursorPos_;
  std::uint32_t lastActivityTick_ = 0;
  bool activityTickSet_ = false;
  bool frontWaitArmed_ = false;
  // The game was asked to come to the front at the last keep-in-front tick,
  // and a request was left unanswered by the desktop.
  bool frontAsked_ = false;
  bool frontRefused_ = false;
  // The reading a running search was asked from: its move is clicked only
  // while the screen still shows that position.
  Reading searchReading_;
  // Clicks of the same move that the game did not take.
  int retries_ = 0;
  std::string notice_;
  bool hadWindow_ = false;
  // What the last fresh reading of the table said of cards it could not
  // read ("Cards not read: ..."); empty when it read some.
  std::string cardsUnread_;
  // A passing text (the window's set-up) and until when it shows.
  static constexpr std::uint32_t kPassingMs = 4000;
  std::string passing_;
  std::uint32_t passingUntil_ = 0;
  WindowId lastGameWindow_ = kNoWindow;
  // The window the game's table was last read in.
  WindowId tableWindow_ = kNoWindow;
  bool coveredWhilePlaying_ = false;
};

}  // namespace tallowin
