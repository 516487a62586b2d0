#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace tallowin {

// Mouse buttons as ClickInRect takes them; 0 and 1 are exchanged when the
// system swaps the buttons, so a left click always uses the primary button.
inline constexpr int kLeftButton = 0;
inline constexpr int kRightButton = 1;
inline constexpr int kMiddleButton = 2;

// How ClickInRect clicks; the defaults are those of a move's click.
struct ClickOptions {
  int button = kLeftButton;
  bool restoreCursor = true;  // put the cursor back where the user left it
  bool doubleClick = false;
  std::uint32_t restoreDelayMs = 0;  // from the release to putting the cursor back
  std::uint32_t pressDelayMs = 0;    // from the move to the press
  std::uint32_t holdBaseMs = 8;      // the press lasts this plus 0..7 ms
};

// Clicks a random point of the game-window rectangle (right and bottom
// exclusive) through Platform::ClickAt: moves the cursor there, waits
// pressDelayMs, and presses for holdBaseMs plus 0..7 ms (twice with
// doubleClick) only when the pointer is still there and the game window is
// the one under it. Then, when restoreCursor, it puts the cursor back where
// the user left it (restoreDelayMs after the release) - but only while the
// cursor is still where the click put it: a pointer that the user has moved
// meanwhile stays with the user. False when no press or not every press was
// sent: the window is gone, the rectangle is empty, the button unknown, the
// point drawn lies outside the window or the screen (no input at all then),
// or the click was refused.
bool ClickInRect(WindowId window, int left, int top, int right, int bottom,
                 const ClickOptions& options = {});

// Moves the cursor to a screen pixel in one move.
void MoveCursorAbsolute(int x, int y);

// Game-window point to screen point: adds the window's top-left corner.
// False, with the point unchanged, when the window is gone.
bool WindowToScreen(WindowId window, Point& point);

// Waits while keeping the host's messages flowing; safe across a wrap of the
// tick counter. A wait of 0 returns at once.
void WaitPumping(std::uint32_t milliseconds);
void PumpMessages();

// Whether the user holds the primary button down now.
bool IsPrimaryButtonDown();

// Euclidean distance in single precision.
float PointDistance(int x1, int y1, int x2, int y2);

// Ctrl+0: resets the zoom of the page in front.
void SendZoomReset();

}  // namespace tallowin
