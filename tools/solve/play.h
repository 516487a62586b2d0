#pragma once

#include <cstdint>
#include <ostream>

namespace tallowin {

struct PlayOptions {
  int deals = 1;
  std::uint32_t seed = 1;  // deal i uses seed + i
  int wilds = 1;
  bool expert = false;  // expert play instead of the move search
  bool wrap = true;     // a king and an ace are one apart
};

struct PlayTotals {
  int deals = 0;
  int won = 0;
  int misclicks = 0;
  int stuck = 0;  // deals the engine had no click for
};

// Plays deals of the practice table, the engine choosing every click from
// what the board reader would record. One line per deal and a summary
// (which names a game without wrap).
PlayTotals PlayDeals(const PlayOptions& options, std::ostream& out);

}  // namespace tallowin
