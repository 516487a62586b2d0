#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "controller/controller_host.h"
#include "engine/card.h"
#include "games/reading.h"
#include "settings/program_settings.h"

namespace tallowin {

// The bookkeeping of the running program: games finished, the play clock of
// the current auto-play run, the play time after which no new game starts,
// and the record of each finished game that the host may keep.
class Statistics {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  Statistics(
      ControllerHost& host, Settings& settings,
      Clock now = [] { return std::chrono::system_clock::now(); });

  // After every game read of the monitor step, the play step and Show Hint:
  // a game is counted once, at the first read that shows "Play Again" after
  // the game was seen running in front (`gameInFront`). The game's record is
  // made from the last reading of its table.
  void UpdateStatistics(const Reading& reading, bool gameInFront);

  // The deal in progress will never show its end here: its window closed, or
  // another game or window took its place. It is recorded as abandoned (when
  // its table was read, as for a finished game), never as won or lost, and
  // the games played stay as they were. Nothing happens between games. A
  // deal whose last click was the one that ended it is counted as finished
  // instead: a game may go from that click straight to another page.
  void AbandonGame();

  // A fresh reading of the game table was made (by any step): only a game
  // whose table was read is counted.
  void NoteTableRead() { tableRead_ = true; }

  // The assistant clicked on the game window; `autoPlay` when auto-play
  // clicked rather than a single Play Hint, `elsewhere` when another
  // program's window took the press, `endsDeal` when the click left the
  // deal nothing to play (its last card, or giving a spent deal up). Clicks
  // between games, and after the one that ended the deal, are not part of a
  // game.
  void CountClick(bool autoPlay, bool elsewhere = false, bool endsDeal = false);
  // The game's name, kept in each record: a deal in progress ends abandoned
  // when another game takes its place. `wrap`: the game's rule for king and
  // ace, by which a last table is judged won.
  void SetGame(std::string name, bool wrap = true);

  // Auto-play switched on: the play time starts (again) in full, and the
  // clock counts from now.
  void StartPlayTimeTimer();
  void StartClock();

  // Timers 106 (the play time is up), 107 (every second while playing) and
  // 108 (a minute after start: the clock may show).
  void OnPlayTime();
  void OnElapsed();
  void OnElapsedEnable();

  int GamesPlayed() const { return gamesPlayed_; }
  bool GameInProgress() const { return gameInProgress_; }

  // "%H:%M:%S" of an elapsed time taken as a time of day: the hours start
  // again at 00 after a day.
  static std::string ClockText(std::chrono::system_clock::duration elapsed);

 private:
  ControllerHost& host_;
  Settings& settings_;
  std::string game_ = "table";
  bool wrap_ = true;  // a king and an ace are one apart in the game
  Clock now_;
  bool tableRead_ = false;
  int gamesPlayed_ = 0;
  bool gameInProgress_ = false;
  // The running game: when it was first seen, the assistant's clicks, and
  // its table as last read.
  std::chrono::system_clock::time_point gameStart_{};
  int clicks_ = 0;
  int pressesElsewhere_ = 0;
  bool autoPlayed_ = false;
  bool endingClick_ = false;  // the last click left the deal nothing to play
  CardBoard lastTable_;
  Position lastTablePosition_;
  // A table of the running game was read, and the deal on it had been played
  // (a card is gone, or the assistant clicked): a deal marker read again on
  // an untouched deal is no new deal.
  bool DealStarted() const;
  // The record of the running game, its outcome still to be filled in.
  GameRecord RunningRecord() const;
  // The running game is over: counted, and recorded from its last table.
  void CountGame();

  bool elapsedShown_ = false;
  std::chrono::system_clock::time_point autoPlayStart_{};
};

}  // namespace tallowin
