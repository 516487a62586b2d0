#pragma once

#include <linux/input-event-codes.h>

#include <cstdint>

#include "platform/platform.h"

// The kernel's input codes for the buttons and keys this program sends: the
// Wayland virtual devices, KWin's fake input and the RemoteDesktop portal all
// take them.

namespace tallowin {

constexpr std::uint32_t EvdevButton(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return BTN_LEFT;
    case MouseButton::kRight:
      return BTN_RIGHT;
    case MouseButton::kMiddle:
      return BTN_MIDDLE;
  }
  return 0;
}

constexpr std::uint32_t EvdevKey(Key key) {
  switch (key) {
    case Key::kDigit0:
      return KEY_0;
    case Key::kPlus:
      return KEY_EQUAL;  // the key that carries plus; Ctrl+= zooms in
    case Key::kMinus:
      return KEY_MINUS;
  }
  return 0;
}

}  // namespace tallowin
