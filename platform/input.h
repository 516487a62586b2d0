#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/random.h"

namespace tallowin {

// How ClickInRect clicks with the primary button (the right one when the
// system swaps the buttons).
struct ClickOptions {
  std::uint32_t restoreDelayMs = 0;  // from the release to putting the cursor back
  std::uint32_t pressDelayMs = 0;    // from the move to the press
};

// A press lasts this plus 0..7 ms.
inline constexpr std::uint32_t kHoldBaseMs = 8;

// Clicks a point drawn from `random` in the game-window rectangle (right and bottom
// exclusive) through PointerDevice::ClickAt: moves the cursor there, waits
// pressDelayMs, and presses for kHoldBaseMs plus 0..7 ms only when the
// pointer is still there and the game window is the one under it. Then it
// puts the cursor back where the user left it (restoreDelayMs after the
// release) - but only while the cursor is still where the click put it: a
// pointer that the user has moved meanwhile stays with the user. What
// ClickAt answered: kPressed or kPressedElsewhere when a press was sent; a
// refusal otherwise, kWindowGone also for an empty rectangle or a point drawn
// outside the window or the screen (no input at all then).
ClickResult ClickInRect(Desktop& desktop, RandomSource& random, WindowId window, int left, int top,
                        int right, int bottom, const ClickOptions& options = {});

// Moves the cursor to a screen pixel in one move.
void MoveCursorAbsolute(Desktop& desktop, int x, int y);

// Waits while keeping the host's messages flowing; safe across a wrap of the
// tick counter. A wait of 0 returns at once.
void WaitPumping(Desktop& desktop, std::uint32_t milliseconds);

// Whether the user holds the primary button down now.
bool IsPrimaryButtonDown(Desktop& desktop);

// Euclidean distance in single precision.
float PointDistance(int x1, int y1, int x2, int y2);

// Ctrl+0: resets the zoom of the page in front.
void SendZoomReset(Desktop& desktop);

}  // namespace tallowin
