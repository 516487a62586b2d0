#pragma once

#include "platform/platform.h"

namespace tallowin::portal {

// Where no window list is to be had, the whole screen cast stands as one
// window, in front and active, in which the game is looked for by its
// pictures. It has no class, so no browser set-up (Ctrl+0) goes to whatever
// program happens to be active.
class ScreenWindow : public WindowList {
 public:
  static constexpr WindowId kScreen = 1;
  explicit ScreenWindow(Rect screen) : screen_(screen) {}
  void SetScreen(Rect screen) { screen_ = screen; }

  std::vector<WindowId> TopLevelWindows() override { return {kScreen}; }
  std::string WindowClass(WindowId) override { return {}; }
  std::string WindowTitle(WindowId window) override {
    return window == kScreen ? "Screen" : std::string();
  }
  bool GetWindowRect(WindowId window, Rect& rect) override {
    if (window != kScreen || screen_.Width() <= 0 || screen_.Height() <= 0) return false;
    rect = screen_;
    return true;
  }
  bool IsWindow(WindowId window) override { return window == kScreen; }
  bool IsWindowVisible(WindowId window) override { return window == kScreen; }
  bool IsMinimised(WindowId) override { return false; }
  bool IsAuxiliaryWindow(WindowId) override { return false; }
  WindowId ForegroundWindow() override { return kScreen; }
  void SetForegroundWindow(WindowId) override {}
  WindowId TopLevelAt(Point p) override {
    const bool inside =
        p.x >= screen_.left && p.x < screen_.right && p.y >= screen_.top && p.y < screen_.bottom;
    return inside ? kScreen : kNoWindow;
  }
  WindowId TopLevelOf(WindowId window) override { return window == kScreen ? kScreen : kNoWindow; }
  bool ResizeWindow(WindowId, int, int) override { return false; }
  bool PageArea(WindowId, Rect&) override { return false; }

 private:
  Rect screen_;
};

// GNOME and Plasma open their overview when the pointer reaches the
// screen's top-left corner, which would hide the game: a point in that
// corner is taken to the nearest point this far from both edges.
inline constexpr int kHotCornerMargin = 8;
inline Point OffHotCorner(Point point, const Rect& screen) {
  if (point.x - screen.left < kHotCornerMargin && point.y - screen.top < kHotCornerMargin)
    return {screen.left + kHotCornerMargin, screen.top + kHotCornerMargin};
  return point;
}

}  // namespace tallowin::portal
