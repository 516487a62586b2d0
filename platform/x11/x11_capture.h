#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin::x11 {

// Where pixels are read from: the root window, or one window with its own
// visual and depth (32 for the windows of an XWayland server, whose root
// cannot be read).
struct CaptureSource {
  Drawable drawable = None;
  Visual* visual = nullptr;
  int depth = 0;
};

// Copies parts of the root window (or of one window) into Bitmaps. Uses one
// shared-memory segment, grown as needed, when the server offers XShm and
// can attach it (a local server); otherwise XGetImage.
class ScreenCapturer {
 public:
  // `sharedMemory` false: always XGetImage.
  explicit ScreenCapturer(Display* display, bool sharedMemory = true);
  ~ScreenCapturer();
  ScreenCapturer(const ScreenCapturer&) = delete;
  ScreenCapturer& operator=(const ScreenCapturer&) = delete;

  // `inclusive` in root coordinates; parts off the screen stay black.
  bool Capture(const Rect& inclusive, Bitmap& out);
  bool UsesSharedMemory() const { return shmUsable_; }

  // Copies the width x height pixels at (x, y) of `source` (its own
  // coordinates; the area must lie inside it and on the screen) into `out`
  // at (left, top), which must have room for them.
  bool CopyArea(const CaptureSource& source, int x, int y, int width, int height, Bitmap& out,
                int left, int top);

 private:
  bool EnsureSegment(std::size_t bytes);
  void ReleaseSegment();
  XImage* Grab(const CaptureSource& source, int x, int y, int width, int height, bool& shared);

  Display* display_;
  Window root_;
  Visual* visual_;
  int depth_;
  bool shmUsable_ = false;
  XShmSegmentInfo segment_{};
  std::size_t segmentBytes_ = 0;
};

}  // namespace tallowin::x11
