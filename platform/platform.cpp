#include "platform/platform.h"

#include <cstdlib>
#include <cstdio>

namespace tallowin {

namespace {
Platform* current = nullptr;
}

Platform& CurrentPlatform() {
  if (current == nullptr) {
    std::fputs("tallowin: no platform installed\n", stderr);
    std::abort();
  }
  return *current;
}

ScopedPlatform::ScopedPlatform(Platform& platform) : previous_(current) { current = &platform; }

ScopedPlatform::~ScopedPlatform() { current = previous_; }

}  // namespace tallowin
