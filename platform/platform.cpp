/*
 * Gives fixed English words for click results and click guards, and finds the running program's
 * file through Linux's /proc. The functions share no state.
 */
#include "platform/platform.h"

#include <filesystem>
#include <system_error>

namespace tallowin {

const char* ClickResultName(ClickResult result) {
  switch (result) {
    case ClickResult::kPressed:
      return "pressed";
    case ClickResult::kPressedElsewhere:
      return "another window took the press";
    case ClickResult::kPointerMoved:
      return "the pointer moved";
    case ClickResult::kOtherWindow:
      return "another window is there";
    case ClickResult::kWindowGone:
      return "the game window is gone";
    case ClickResult::kNoInput:
      return "no input";
  }
  // Reached only by a value outside the enum; with no default in the switch, a compiler can warn
  // about a newly added result.
  return "unknown";
}

const char* ClickGuardName(ClickGuard guard) {
  switch (guard) {
    case ClickGuard::kAtomic:
      return "checked and pressed in one step";
    case ClickGuard::kBestEffort:
      return "checked right before the press";
  }
  return "unknown";
}

std::string RunningProgramPath() {
  std::error_code error;
  // The error_code overload reports a failure instead of throwing, and the failure becomes an
  // empty string.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace tallowin
