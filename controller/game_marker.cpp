/*
 * Keeps one hint point relative to the game window and works out its screen position anew at each
 * placement. Show stores the point with its reading, and Follow places it again. When either
 * fails, Hide clears active_, so later Follow calls do nothing until the next Show.
 */
#include "controller/game_marker.h"

namespace tallowin {

Point GameMarker::MarkerPoint(const GameAction& action, Point point) {
  if (action.IsNone()) return kNoPoint;
  if (action.IsButton()) {
    const Rect& r = action.button->rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  return point;
}

void GameMarker::Show(WindowId game, const GameAction& action, Point point,
                      const Reading& reading) {
  point_ = MarkerPoint(action, point);
  reading_ = reading;
  // Zero is a valid coordinate, but a single negative one is enough to drop the hint.
  active_ = point_.x >= 0 && point_.y >= 0;
  if (!active_ || !Place(game)) Hide();
}

void GameMarker::Follow(WindowId game, const Reading& reading) {
  if (!active_) return;
  if (!SamePosition(reading, reading_) || !Place(game)) Hide();
}

bool GameMarker::Place(WindowId game) {
  HintOverlay* overlay = desktop_.Overlay();
  if (overlay == nullptr) return false;
  WindowList& windows = desktop_.Windows();
  Rect window;
  if (game == kNoWindow || windows.IsMinimised(game) || !windows.GetWindowRect(game, window))
    return false;
  // With the window's left edge at 300 and point_.x at 40, the marker goes to screen x 340.
  return overlay->ShowAt(windows.TopLevelOf(game), {window.left + point_.x, window.top + point_.y});
}

void GameMarker::Hide() {
  active_ = false;
  if (HintOverlay* overlay = desktop_.Overlay()) overlay->Hide();
}

bool GameMarker::Showing() const {
  HintOverlay* overlay = desktop_.Overlay();
  return overlay != nullptr && overlay->Showing();
}

WindowId GameMarker::Window() const {
  HintOverlay* overlay = desktop_.Overlay();
  return overlay != nullptr ? overlay->Window() : kNoWindow;
}

}  // namespace tallowin
