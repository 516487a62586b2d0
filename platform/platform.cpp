#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tallowin {

namespace {
Platform* current = nullptr;
}

const char* ClickResultName(ClickResult result) {
  switch (result) {
    case ClickResult::kPressed:
      return "pressed";
    case ClickResult::kPointerMoved:
      return "the pointer moved";
    case ClickResult::kOtherWindow:
      return "another window is there";
    case ClickResult::kWindowGone:
      return "the game window is gone";
    case ClickResult::kNoInput:
      return "no input";
  }
  return "unknown";
}

std::string RunningProgramPath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

Platform& CurrentPlatform() {
  if (current == nullptr) {
    std::fputs("tallowin: no platform installed\n", stderr);
    std::abort();
  }
  return *current;
}

ScopedPlatform::ScopedPlatform(Platform& platform) : previous_(current) {
  current = &platform;
}

ScopedPlatform::~ScopedPlatform() {
  current = previous_;
}

WindowId TopLevelOf(Platform& platform, WindowId window) {
  for (int depth = 0; depth < 64 && window != kNoWindow; ++depth) {
    const WindowId parent = platform.ParentWindow(window);
    if (parent == kNoWindow) return window;
    window = parent;
  }
  return window;
}

}  // namespace tallowin
