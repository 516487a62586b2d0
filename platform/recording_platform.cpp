#include "platform/recording_platform.h"

namespace tallowin {

WindowId RecordingPlatform::TopLevelOf(WindowId window) {
  // Bounded: a window tree that changes under the walk must not loop it.
  for (int depth = 0; depth < 64; ++depth) {
    const WindowId parent = inner_.ParentWindow(window);
    if (parent == kNoWindow) break;
    window = parent;
  }
  return window;
}

void RecordingPlatform::Record() {
  RecordedPress press{inner_.CursorPosition(), {}, kNoWindow, kNoWindow};
  inner_.GetWindowRect(watched_, press.window);
  press.under = TopLevelOf(inner_.WindowFromPoint(press.cursor));
  if (inner_.IsWindow(watched_)) press.game = TopLevelOf(watched_);
  presses_.push_back(press);
  if (listener_) listener_(press);
}

ClickResult RecordingPlatform::ClickAt(const ClickRequest& request) {
  ClickRequest recorded = request;
  recorded.beforePress = [this, &request] {
    if (request.beforePress) request.beforePress();
    Record();
  };
  return inner_.ClickAt(recorded);
}

void RecordingPlatform::Press(MouseButton button) {
  Record();
  inner_.Press(button);
}

}  // namespace tallowin
