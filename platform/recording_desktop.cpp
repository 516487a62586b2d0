/*
 * Hooks into a click so that, once the caller's own beforePress has run, the cursor, the watched
 * window's rectangle and the window under the cursor are noted and handed to the listener.
 */
#include "platform/recording_desktop.h"

namespace tallowin {

void RecordingDesktop::Record() {
  WindowList& windows = inner_.Windows();
  RecordedPress press{inner_.Pointer().CursorPosition(), {}, kNoWindow, kNoWindow};
  windows.GetWindowRect(watched_, press.window);
  press.under = windows.TopLevelAt(press.cursor);
  if (windows.IsWindow(watched_)) press.game = windows.TopLevelOf(watched_);
  presses_.push_back(press);
  if (listener_) listener_(press);
}

ClickResult RecordingDesktop::ClickAt(const ClickRequest& request) {
  ClickRequest recorded = request;
  recorded.beforePress = [this, &request] {
    if (request.beforePress) request.beforePress();
    Record();
  };
  // Without this count, a click that never reached the hook could mark an earlier press.
  const std::size_t before = presses_.size();
  const ClickResult result = inner_.Pointer().ClickAt(recorded);
  if (result == ClickResult::kPressedElsewhere && presses_.size() > before)
    presses_.back().elsewhere = true;
  return result;
}

}  // namespace tallowin
