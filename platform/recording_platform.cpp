#include "platform/recording_platform.h"

namespace tallowin {

void RecordingPlatform::Press(MouseButton button) {
  RecordedPress press{inner_.CursorPosition(), {}};
  inner_.GetWindowRect(watched_, press.window);
  presses_.push_back(press);
  if (listener_) listener_(press);
  inner_.Press(button);
}

}  // namespace tallowin
