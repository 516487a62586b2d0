#pragma once

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "controller/controller_host.h"
#include "controller/session.h"
#include "controller/statistics.h"
#include "engine/engine.h"
#include "screen/game_screen.h"
#include "settings/program_settings.h"

namespace tallowin {

// The clockwork of the main window: watches the game, asks the move search
// for the next click, shows it as a hint or clicks it, counts games and ends
// auto-play. Runs in the host's timer and button handlers on the
// user-interface thread; the move search's worker is the only other thread.
class Controller {
 public:
  Controller(ControllerHost& host, Session& session, Settings& settings, Engine& engine,
             GameScreen& screen);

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

  // The play interval: PlaySpeed x 301 ms.
  std::uint32_t PlayInterval() const;

  // Clicks the commands on the game window, one play interval apart, each
  // only while a click is still wanted. Always true.
  bool PlayCommands(const CommandList& commands);

 private:
  void GameWatch();
  void MonitorStep();
  void PlayTick();
  void PlayStep();
  void PlayPoll();
  void HintPoll();
  void KeepInFront();
  bool BugReportOpen();
  CommandList RequestMove(const std::string& state);

  ControllerHost& host_;
  Session& session_;
  Settings& settings_;
  Engine& engine_;
  GameScreen& screen_;
  Statistics stats_;

  bool HoldSpentMove(CommandList& commands);

  bool readyForMove_ = true;
  // The move last clicked, by the search that found it, and the reads since
  // that still offered it.
  std::uint64_t spentSearch_ = 0;
  bool moveSpent_ = false;
  int spentReads_ = 0;
  Point lastCursorPos_;
  std::uint32_t lastActivityTick_ = 0;
  bool activityTickSet_ = false;
  bool frontWaitArmed_ = false;
};

}  // namespace tallowin
