#pragma once

#include "base/geometry.h"
#include "games/reading.h"
#include "platform/platform.h"

namespace tallowin {

// The hint drawn over the game itself, where the desktop offers a marker
// (Desktop::Overlay): on the card or button to click, at the game window's
// place now. It follows the window while the game shows the position the
// hint was decided on, and goes as soon as it does not, or when the game is
// covered, minimised or gone, or a click is due. Without an overlay it does
// nothing: the board display shows the hint alone.
class GameMarker {
 public:
  explicit GameMarker(Desktop& desktop) : desktop_(desktop) {}

  // A new hint on `game`'s window, decided on `reading`: a move at `point`
  // (game-window coordinates), or a button at the middle of its rectangle.
  // No action: no marker.
  void Show(WindowId game, const GameAction& action, Point point, const Reading& reading);
  // A reading since the hint: the marker moves with the window while the
  // reading shows the hinted position, and goes when it does not.
  void Follow(WindowId game, const Reading& reading);
  void Hide();
  bool Showing() const;
  // The overlay's own window, never the game's; kNoWindow without one.
  WindowId Window() const;

  // Where a hint puts the marker in the game window's coordinates; kNoPoint
  // for none.
  static Point MarkerPoint(const GameAction& action, Point point);

 private:
  bool Place(WindowId game);

  Desktop& desktop_;
  bool active_ = false;
  Point point_{-1, -1};  // game-window coordinates
  Reading reading_;
};

}  // namespace tallowin
