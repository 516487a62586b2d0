#include "platform/input.h"

#include <cmath>

namespace tallowin {

ClickResult ClickInRect(Desktop& desktop, RandomSource& random, WindowId window, int left, int top,
                        int right, int bottom, const ClickOptions& options) {
  if (right <= left || bottom <= top) return ClickResult::kWindowGone;

  // Widths in 64 bits: a rectangle spanning most of the int range must not
  // overflow.
  const std::int64_t width = std::int64_t{right} - left;
  const std::int64_t height = std::int64_t{bottom} - top;
  Point point{static_cast<int>(left + random.Draw() % width),
              static_cast<int>(top + random.Draw() % height)};

  if (!desktop.Windows().IsWindow(window)) return ClickResult::kWindowGone;
  const Point home = desktop.Pointer().CursorPosition();
  // One reading of the window's rectangle both converts the point and bounds
  // it: a window that vanished meanwhile, or a point off the window or off
  // the screen, gets no click, since it would land on whatever else is there
  // (or the pointer would stop short at the screen's edge).
  Rect outer;
  if (!desktop.Windows().GetWindowRect(window, outer)) return ClickResult::kWindowGone;
  point.x += outer.left;
  point.y += outer.top;
  if (point.x < outer.left || point.x >= outer.right || point.y < outer.top ||
      point.y >= outer.bottom)
    return ClickResult::kWindowGone;
  if (point.x < 0 || point.y < 0 || point.x >= desktop.Capture().ScreenWidth() ||
      point.y >= desktop.Capture().ScreenHeight())
    return ClickResult::kWindowGone;

  const ClickRequest request{
      .game = window,
      .screen = point,
      .button = desktop.Pointer().ButtonsSwapped() ? MouseButton::kRight : MouseButton::kLeft,
      .pressDelayMs = options.pressDelayMs,
      .holdMs = kHoldBaseMs + static_cast<std::uint32_t>(random.Draw() % 8)};
  const ClickResult result = desktop.Pointer().ClickAt(request);
  const bool pressed = result == ClickResult::kPressed || result == ClickResult::kPressedElsewhere;
  // The cursor goes back only while it is still where the click put it. When
  // the user (or another program) has moved it since, the pointer is theirs
  // now: taking it back to where it was before would undo their motion.
  if (point != home) {
    if (pressed) desktop.Host().Sleep(options.restoreDelayMs);
    if (desktop.Pointer().CursorPosition() == point) MoveCursorAbsolute(desktop, home.x, home.y);
  }
  return result;
}

void MoveCursorAbsolute(Desktop& desktop, int x, int y) {
  desktop.Pointer().MoveCursor({x, y});
}

void WaitPumping(Desktop& desktop, std::uint32_t milliseconds) {
  const std::uint32_t start = desktop.Host().TickCount();
  while (desktop.Host().TickCount() - start < milliseconds) {
    desktop.Host().PumpMessages();
    desktop.Host().Sleep(1);
  }
}

bool IsPrimaryButtonDown(Desktop& desktop) {
  return desktop.Pointer().IsButtonDown(desktop.Pointer().ButtonsSwapped() ? MouseButton::kRight
                                                                           : MouseButton::kLeft);
}

float PointDistance(int x1, int y1, int x2, int y2) {
  // 64-bit sums give the same value as 32-bit ones for every on-screen
  // distance and stay defined for any input.
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = std::int64_t{y2} - y1;
  const float squared = static_cast<float>(dx * dx + dy * dy);
  return static_cast<float>(std::sqrt(static_cast<double>(squared)));
}

void SendZoomReset(Desktop& desktop) {
  desktop.Keyboard().SendKeyChord({.control = true, .key = Key::kDigit0});
}

}  // namespace tallowin
