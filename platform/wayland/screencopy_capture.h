#pragma once

#include <memory>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin::wayland {

// Copies parts of a wlroots compositor's output into Bitmaps through the
// screencopy protocol, on one connection kept open: each capture is one
// frame request into a shared-memory buffer that is kept while its size
// fits. Reads the first output the compositor announces, placed at (0, 0).
class ScreencopyCapturer {
 public:
  // Null when no Wayland display answers (`displayName` null means
  // $WAYLAND_DISPLAY) or the compositor offers no screencopy.
  static std::unique_ptr<ScreencopyCapturer> Open(const char* displayName = nullptr);
  ~ScreencopyCapturer();
  ScreencopyCapturer(const ScreencopyCapturer&) = delete;
  ScreencopyCapturer& operator=(const ScreencopyCapturer&) = delete;

  // `inclusive` in output pixels; parts off the output stay black. False
  // (and `out` empty) for an empty rectangle or a failed copy.
  bool Capture(const Rect& inclusive, Bitmap& out);
  int OutputWidth() const;
  int OutputHeight() const;

  struct State;

 private:
  ScreencopyCapturer();
  std::unique_ptr<State> state_;
};

}  // namespace tallowin::wayland
