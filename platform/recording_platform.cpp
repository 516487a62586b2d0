#include "platform/recording_platform.h"

namespace tallowin {

void RecordingPlatform::SendMouse(const MouseRecord& record) {
  constexpr std::uint32_t kPresses = kMouseLeftDown | kMouseRightDown | kMouseMiddleDown;
  if (record.flags & kPresses) {
    RecordedPress press{inner_.CursorPosition(), {}};
    inner_.GetWindowRect(watched_, press.window);
    presses_.push_back(press);
    if (listener_) listener_(press);
  }
  inner_.SendMouse(record);
}

}  // namespace tallowin
