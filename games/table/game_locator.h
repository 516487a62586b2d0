#pragma once

#include <cstdint>

#include "base/geometry.h"
#include "games/reading.h"
#include "platform/platform.h"
#include "vision/image.h"
#include "vision/window_finder.h"

namespace tallowin {

// One capture of the game window: its pixels (with the search tolerance of
// the template searches made on them) and where the window is.
struct Frame {
  WindowId window = kNoWindow;
  Rect windowRect;    // outer rectangle, screen coordinates
  ImageState images;  // images.WindowCapture holds the pixels
};

// The locate pass: finds the game window, captures it into the frame, and
// fixes the game origin and the kind of screen from the marker pictures. It
// only reads; putting the browser into shape is the controller's business.
class GameLocator {
 public:
  GameLocator(Desktop& desktop, Frame& frame)
      : desktop_(desktop), frame_(frame), finder_(desktop.Windows()) {}

  // One pass; false when no game shows. A first full search of the window
  // takes up to six passes, one part of the window each; once found, the
  // marker is tracked where it was.
  bool Locate();

  bool IsLocated() const { return frame_.window != kNoWindow && origin_.x != 0 && origin_.y != 0; }
  WindowId GameWindow() const { return frame_.window; }
  Point Origin() const { return origin_; }
  ScreenKind Kind() const { return kind_; }
  // The part of the window the last marker search covered: 1..6 a step of
  // the full scan, 7 the tracking search around the last marker.
  int ScanStep() const { return scanStep_; }
  // The game's page icon showed at the last pass.
  bool HouseSeen() const { return houseSeen_; }
  WindowFinder& Finder() { return finder_; }

 private:
  Rect MarkerSearchArea(int width, int height);
  bool Found(Point marker, Point origin, ScreenKind kind);
  bool NotFound();
  void NotePageArea();

  Desktop& desktop_;
  Frame& frame_;
  WindowFinder finder_;
  Point origin_;
  ScreenKind kind_ = ScreenKind::kNone;
  bool located_ = false;
  WindowId lastWindow_ = kNoWindow;
  Rect lastWindowRect_;
  WindowId pageWindow_ = kNoWindow;  // the window whose page area was found
  bool houseSeen_ = false;
  Point housePoint_;
  Point markerPoint_;
  int scanStep_ = 0;
};

}  // namespace tallowin
