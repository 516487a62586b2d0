#pragma once

namespace tallowin {

// The process-wide pseudo-random generator: the C library's standard one,
// seeded once at start-up. Only the user-interface thread draws from it.
void SeedRandom(unsigned seed);
int RandomDraw();  // non-negative

}  // namespace tallowin
