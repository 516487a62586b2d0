#pragma once

#include <random>

namespace tallowin {

// A seedable pseudo-random generator. Whoever clicks owns one (main() or a
// test makes it) and hands it in; only the user-interface thread draws.
class RandomSource {
 public:
  explicit RandomSource(unsigned seed) : engine_(seed) {}

  // Non-negative; the same seed gives the same draws.
  int Draw() { return static_cast<int>(engine_() & 0x7FFFFFFF); }

 private:
  std::minstd_rand engine_;
};

}  // namespace tallowin
