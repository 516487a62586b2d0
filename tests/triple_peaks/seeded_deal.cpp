// Preloaded into Aisleriot by the theme test: its random numbers start from
// TALLOWIN_DEAL_SEED, so that every start deals the same cards.
#include <glib.h>

#include <cstdlib>

extern "C" GRand* g_rand_new(void) {
  const char* seed = std::getenv("TALLOWIN_DEAL_SEED");
  return g_rand_new_with_seed(
      seed != nullptr ? static_cast<guint32>(std::strtoul(seed, nullptr, 10)) : 1u);
}
