#pragma once

#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "history/game_record.h"

namespace tallowin::testing {

// Sets TZ for the test's lifetime (POSIX rules such as "CET-1", which need
// no time zone files).
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = ::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

// A game finished at `finished` (UTC).
inline GameRecord Game(std::chrono::sys_seconds finished, bool won, int clicks = 30) {
  GameRecord game;
  game.finished = finished;
  game.won = won;
  game.cardsLeft = won ? 0 : 5;
  game.clicks = clicks;
  game.length = std::chrono::seconds(90);
  game.speed = 2;
  game.mode = GameMode::kAuto;
  return game;
}

}  // namespace tallowin::testing
