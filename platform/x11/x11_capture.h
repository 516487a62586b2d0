#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin::x11 {

// Copies parts of the root window into Bitmaps. Uses one shared-memory
// segment, grown as needed, when the server offers XShm and can attach it
// (a local server); otherwise XGetImage.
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

 private:
  bool EnsureSegment(std::size_t bytes);
  void ReleaseSegment();
  XImage* Grab(int x, int y, int width, int height, bool& shared);

  Display* display_;
  Window root_;
  Visual* visual_;
  int depth_;
  bool shmUsable_ = false;
  XShmSegmentInfo segment_{};
  std::size_t segmentBytes_ = 0;
};

}  // namespace tallowin::x11
