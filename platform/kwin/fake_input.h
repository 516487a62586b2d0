#pragma once

#include <cstdint>
#include <memory>

#include "base/geometry.h"

namespace tallowin::kwin {

// KWin's fake input device (org_kde_kwin_fake_input) on a Wayland connection
// of its own: the pointer moved to absolute points in the screen's logical
// pixels, its buttons, and keys by their evdev codes. KWin offers the global
// only to a program whose installed .desktop file names it
// (X-KDE-Wayland-Interfaces).
class FakeInput {
 public:
  // Null when no Wayland display answers or KWin offers no fake input
  // with absolute motion (version 3) to this program.
  static std::unique_ptr<FakeInput> Open();
  ~FakeInput();
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  // Each call returns once KWin has taken the request in.
  void MoveTo(Point screen);
  void Button(std::uint32_t code, bool press);
  // False when KWin's device has no keys (before version 4).
  bool KeyChord(std::uint32_t key, bool control);

  struct State;

 private:
  FakeInput();
  std::unique_ptr<State> state_;
};

}  // namespace tallowin::kwin
