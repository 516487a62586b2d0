/*
 * Captures a rectangle of the screen, or an area of one window, into a Bitmap of three bytes per
 * pixel. Capture clips the rectangle to the screen and hands the rest to CopyArea, which checks
 * the room in the target, has Grab fetch an XImage and converts that with CopyImage. Grab goes
 * through a shared-memory segment that the capturer keeps between calls, and falls back to
 * XGetImage whenever that path fails. The segment is reused, so the pixels of one shared grab must
 * be copied out before the next.
 */
#include "platform/x11/x11_capture.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "platform/capture_limits.h"
#include "platform/x11/x11_display.h"

namespace tallowin::x11 {

namespace {

// A shared-memory image borrows its pixels from the segment: detach them
// before XDestroyImage, which would otherwise free them.
struct ImageDeleter {
  bool shared = false;
  void operator()(XImage* image) const {
    if (shared) image->data = nullptr;
    XDestroyImage(image);
  }
};
using ImageHandle = std::unique_ptr<XImage, ImageDeleter>;

// An empty mask gives 0 here because countr_zero would return the full width of the type, and
// shifting by that is undefined.
int ChannelShift(unsigned long mask) {
  return mask ? std::countr_zero(mask) : 0;
}

// The mask's bits must be contiguous. With the green mask 0x7E0 the shift is 5 and the width 6
// bits, so a raw 32 becomes 32 * 255 / 63 = 129 and 63 becomes 255. A 10-bit channel drops its two
// lowest bits, so 1023 becomes 255.
int ChannelValue(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const unsigned long value = (pixel & mask) >> ChannelShift(mask);
  const int bits = std::popcount(mask);
  // Scale channels narrower or wider than 8 bits to 0..255.
  return bits >= 8 ? static_cast<int>(value >> (bits - 8))
                   : static_cast<int>(value * 255 / ((1ul << bits) - 1));
}

// Copies the image into `out` at (left, top).
void CopyImage(const XImage& image, int left, int top, Bitmap& out) {
  // With this layout the bytes lie in memory as blue, green, red and one unused, the order the
  // Bitmap takes, so they are copied without XGetPixel's call for each pixel.
  const bool fast = image.bits_per_pixel == 32 && image.byte_order == LSBFirst &&
                    image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
                    image.blue_mask == 0xFF;
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = out.Row(top + y) + left * 3;
    if (fast) {
      const auto* source =
          reinterpret_cast<const std::uint8_t*>(image.data) + std::size_t(y) * image.bytes_per_line;
      for (int x = 0; x < image.width; ++x) {
        row[x * 3 + 0] = source[x * 4 + 0];
        row[x * 3 + 1] = source[x * 4 + 1];
        row[x * 3 + 2] = source[x * 4 + 2];
      }
      continue;
    }
    for (int x = 0; x < image.width; ++x) {
      const unsigned long pixel = XGetPixel(const_cast<XImage*>(&image), x, y);
      row[x * 3 + 0] = static_cast<std::uint8_t>(ChannelValue(pixel, image.blue_mask));
      row[x * 3 + 1] = static_cast<std::uint8_t>(ChannelValue(pixel, image.green_mask));
      row[x * 3 + 2] = static_cast<std::uint8_t>(ChannelValue(pixel, image.red_mask));
    }
  }
}

}  // namespace

ScreenCapturer::ScreenCapturer(Display* display, bool sharedMemory)
    : display_(display),
      root_(DefaultRootWindow(display)),
      visual_(DefaultVisual(display, DefaultScreen(display))),
      depth_(DefaultDepth(display, DefaultScreen(display))) {
  // The query tells only that the server has the extension; whether it can attach our memory shows
  // at the first EnsureSegment.
  shmUsable_ = sharedMemory && XShmQueryExtension(display) == True;
}

ScreenCapturer::~ScreenCapturer() {
  ReleaseSegment();
}

void ScreenCapturer::ReleaseSegment() {
  if (segmentBytes_ == 0) return;
  XShmDetach(display_, &segment_);
  // The server must have handled the detach before the segment's description is cleared.
  XSync(display_, False);
  shmdt(segment_.shmaddr);
  segment_ = {};
  segmentBytes_ = 0;
}

// Grows only: a smager request reuses the segment. The old one is released first, so after a
// failure there is none and segmentBytes_ is 0. A failed shmget or shmat leaves shmUsable_ set,
// and the next grab tries again.
bool ScreenCapturer::EnsureSegment(std::size_t bytes) {
  if (segmentBytes_ >= bytes) return true;
  ReleaseSegment();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    // Without this the segment would outlive the process, as nothing is attached to it.
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  segment_.shmid = id;
  segment_.shmaddr = static_cast<char*>(address);
  segment_.readOnly = False;
  // XShmAttach has no reply, so a refusal shows only as a protocol error once XSync returns. The
  // count works only for a display opened by OpenTrappedDisplay.
  const unsigned long errorsBefore = ErrorCount(display_);
  const bool attached = XShmAttach(display_, &segment_) == True;
  XSync(display_, False);
  // Marked for removal now: it goes away once both sides have detached.
  shmctl(id, IPC_RMID, nullptr);
  if (!attached || ErrorCount(display_) != errorsBefore) {
    // A remote server cannot attach our memory: no XShm from now on.
    shmdt(address);
    segment_ = {};
    shmUsable_ = false;
    return false;
  }
  segmentBytes_ = bytes;
  return true;
}

// The caller owns the image and must pass `shared` on to ImageDeleter, which decides whether the
// pixels are freed with it.
XImage* ScreenCapturer::Grab(const CaptureSource& source, int x, int y, int width, int height,
                             bool& shared) {
  shared = false;
  if (shmUsable_) {
    // Created without pixels, since the size needed follows from the bytes_per_line that Xlib
    // works out.
    XImage* image = XShmCreateImage(display_, source.visual, static_cast<unsigned>(source.depth),
                                    ZPixmap, nullptr, &segment_, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height));
    if (image) {
      ImageHandle handle(image, ImageDeleter{true});
      const std::size_t bytes = std::size_t(image->bytes_per_line) * std::size_t(height);
      if (EnsureSegment(bytes)) {
        image->data = segment_.shmaddr;
        image->obdata = reinterpret_cast<char*>(&segment_);
        if (XShmGetImage(display_, source.drawable, image, x, y, AllPlanes)) {
          shared = true;
          return handle.release();
        }
      }
    }
  }
  return XGetImage(display_, source.drawable, x, y, static_cast<unsigned>(width),
                   static_cast<unsigned>(height), AllPlanes, ZPixmap);
}

bool ScreenCapturer::CopyArea(const CaptureSource& source, int x, int y, int width, int height,
                              Bitmap& out, int left, int top) {
  if (width <= 0 || height <= 0 || left < 0 || top < 0 || left + width > out.Width() ||
      top + height > out.Height())
    return false;
  bool shared = false;
  XImage* raw = Grab(source, x, y, width, height, shared);
  if (!raw) return false;
  ImageHandle image(raw, ImageDeleter{shared});
  // A server may hand back less than was asked for; copy only what is there.
  if (image->width < width || image->height < height) return false;
  CopyImage(*image, left, top, out);
  return true;
}

// Off-screen parts count as success. For columns -10 to 89, `out` is 100 wide, and screen columns
// 0 to 89 go to its column 10 onwards. A refused size leaves `out` empty, while a failed copy
// leaves it at full size.
bool ScreenCapturer::Capture(const Rect& inclusive, Bitmap& out) {
  out = Bitmap();
  if (!CapturableSize(inclusive)) return false;
  out = Bitmap(inclusive.right - inclusive.left + 1, inclusive.bottom - inclusive.top + 1);
  const int screenWidth = DisplayWidth(display_, DefaultScreen(display_));
  const int screenHeight = DisplayHeight(display_, DefaultScreen(display_));
  const int left = std::max(inclusive.left, 0);
  const int top = std::max(inclusive.top, 0);
  const int right = std::min(inclusive.right + 1, screenWidth);
  const int bottom = std::min(inclusive.bottom + 1, screenHeight);
  if (left >= right || top >= bottom) return true;  // wholly off the screen: black

  return CopyArea(CaptureSource{root_, visual_, depth_}, left, top, right - left, bottom - top, out,
                  left - inclusive.left, top - inclusive.top);
}

}  // namespace tallowin::x11
