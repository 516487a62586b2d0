#pragma once

#include <X11/Xlib.h>

#include "platform/platform.h"

namespace tallowin::x11 {

// The hint marker over the game on an X server: an override-redirect window
// (no window manager frames it or lists it) whose input shape is empty, so
// every press passes through it to the window below. Where a compositing
// manager runs it has an ARGB visual and draws a ring on transparency;
// elsewhere its bounding shape is the ring itself. It draws from its
// background, so the server repaints it without this connection reading
// events.
//
// While it shows, the game's top-level window is redirected (automatically,
// by the server) through the Composite extension: the game keeps pixels of
// its own under the marker, which captures read instead of the marker.
// Offered only when the server has both the Shape and the Composite
// extension.
class X11HintOverlay : public HintOverlay {
 public:
  static constexpr int kSize = 56;  // the marker's square, in pixels

  explicit X11HintOverlay(Display* display);
  ~X11HintOverlay() override;
  X11HintOverlay(const X11HintOverlay&) = delete;
  X11HintOverlay& operator=(const X11HintOverlay&) = delete;

  bool Available() const { return available_; }

  bool ShowAt(WindowId game, Point screen) override;
  void Hide() override;
  bool Showing() const override { return showing_; }
  Rect Area() const override;
  WindowId Window() const override { return window_; }
  // The top-level window the marker shows over, redirected so its own
  // pixels can be read; None while the marker is hidden.
  ::Window Under() const { return showing_ ? game_ : None; }

 private:
  bool Create();
  void Release(::Window game);

  Display* display_;
  ::Window root_;
  bool available_ = false;
  bool argb_ = false;
  ::Window window_ = None;
  Pixmap picture_ = None;
  Colormap colormap_ = None;
  ::Window game_ = None;  // redirected while the marker shows over it
  bool showing_ = false;
  Point at_{-1, -1};
};

}  // namespace tallowin::x11
