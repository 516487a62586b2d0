/*
 * Takes down the cursor and the windows just before a button goes down, then leaves the press
 * itself to the wrapped platform.
 */
#include "platform/recording_platform.h"

namespace tallowin {

void RecordingPlatform::Record() {
  RecordedPress press{inner_.CursorPosition(), {}, kNoWindow, kNoWindow};
  inner_.GetWindowRect(watched_, press.window);
  press.under = tallowin::TopLevelOf(inner_, inner_.WindowFromPoint(press.cursor));
  if (inner_.IsWindow(watched_)) press.game = tallowin::TopLevelOf(inner_, watched_);
  presses_.push_back(press);
  if (listener_) listener_(press);
}

ClickResult RecordingPlatform::ClickAt(const ClickRequest& request) {
  ClickRequest recorded = request;
  // The caller's hook runs first, so the record shows what it left behind. `request` is held by
  // reference, so the hook must not outlive this call.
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
