#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tallowin {

// How the game was played: by auto-play (the assistant clicked), or by the
// player, with or without hints.
enum class GameMode { kAuto, kManual };

// One game as the assistant counted it: finished (won or lost), or
// abandoned, a deal in progress that ended without a result of its own (its
// window closed, the game switched) and that is neither won nor lost.
struct GameRecord {
  std::chrono::system_clock::time_point finished{};  // when it was counted
  bool won = false;                                  // never for an abandoned deal
  bool abandoned = false;
  int cardsLeft = 0;                    // tableau cards still on the table; 0 when won
  int clicks = 0;                       // clicks the assistant sent during the game
  int pressesElsewhere = 0;             // of those, presses that another program's window took
  std::chrono::milliseconds length{0};  // from the first read of the running game to the count
  int speed = 0;                        // the play speed setting, 2..10
  GameMode mode = GameMode::kManual;
  bool expert = false;  // expert play chose the moves
  // The game played: "table" (the practice table or the browser game it
  // stands for; records written before games had names), "aisleriot" or
  // "pysolfc".
  std::string game = "table";

  friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

// Games only counted, not kept as records. The games are the finished ones;
// abandoned deals are counted apart.
struct GameTally {
  std::int64_t won = 0;
  std::int64_t lost = 0;
  std::int64_t abandoned = 0;

  std::int64_t Games() const { return won + lost; }
  void Add(const GameRecord& game) { (game.abandoned ? abandoned : game.won ? won : lost) += 1; }
  friend bool operator==(const GameTally&, const GameTally&) = default;
};

}  // namespace tallowin
