/*
 * Wraps std::srand and std::rand, whose state the whole process shares.
 */
#include "platform/random.h"

#include <cstdlib>

namespace tallowin {

void SeedRandom(unsigned seed) {
  std::srand(seed);
}

int RandomDraw() {
  return std::rand();
}

}  // namespace tallowin
