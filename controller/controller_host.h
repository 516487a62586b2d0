#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "engine/move.h"
#include "games/reading.h"
#include "history/game_record.h"

namespace tallowin {

// Timers of the main window, by their fixed ids. The host runs them on the
// user-interface thread and hands every firing to Controller::OnTimer
// (TimerHideToTray and TimerPlaceBeside it handles itself).
inline constexpr int TimerHideToTray = 103;
inline constexpr int TimerGameWatch = 104;
inline constexpr int TimerPlayTick = 105;
inline constexpr int TimerPlayTime = 106;
inline constexpr int TimerElapsed = 107;
inline constexpr int TimerElapsedEnable = 108;
inline constexpr int TimerKeepInFront = 109;
inline constexpr int TimerHintPoll = 110;
inline constexpr int TimerPlayPoll = 112;
inline constexpr int TimerPlaceBeside = 113;

// Status slots of the main window: the activity, the play clock, the games
// counted.
inline constexpr int StatusActivity = 0;
inline constexpr int StatusClock = 1;
inline constexpr int StatusGames = 2;

// What the controller needs of the window that hosts it: the main window of
// the desktop program, or the headless player. Every call comes on the
// user-interface thread.
class ControllerHost {
 public:
  virtual ~ControllerHost() = default;

  // Starts timer `id`, or gives a running one a new period (from now).
  virtual void SetTimer(int id, std::uint32_t periodMs) = 0;
  virtual void KillTimer(int id) = 0;

  virtual void SetStatusText(int slot, const std::string& text) = 0;

  // The board display: the reading just made, and the action to show as the
  // hint with its point in game-window coordinates (kNoPoint for a button;
  // no action: no hint) and the reading it was decided from.
  virtual void ShowReading(const Reading& reading) = 0;
  virtual void SetHint(const GameAction& action, Point point, const Reading& reading) = 0;
  // The game is gone: the board display shows nothing.
  virtual void ClearBoard() {}
  // The game's window (outer rectangle, screen coordinates) appeared, or
  // was found covered: a host with a window of its own keeps it off the
  // game, beside it.
  virtual void KeepOffGame(const Rect& gameWindow, bool appeared) {
    (void)gameWindow;
    (void)appeared;
  }

  // While playing, the AutoPlay button shows its stop look and Show Hint and
  // Play Hint are disabled.
  virtual void ShowAutoPlayState(bool playing) = 0;

  // Whether the cursor is over the host's own AutoPlay button (a hold there
  // is left to the button's click).
  virtual bool IsCursorOverAutoPlayButton() = 0;

  // A finished game was counted (the window shows the count in its slot), or
  // a deal in progress was abandoned (`record.abandoned`, `gamesPlayed` as it
  // was); the host keeps its record in the history of games played.
  virtual void OnGameCounted(int gamesPlayed, const GameRecord& record) = 0;
};

}  // namespace tallowin
