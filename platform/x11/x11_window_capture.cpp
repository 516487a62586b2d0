// Captures of an X display: the root window where it can be read, else the
// top-level windows one by one (XWayland, whose root shows nothing).
#include <algorithm>
#include <cstdint>

#include "platform/capture_limits.h"
#include "platform/x11/x11_platform_impl.h"

namespace tallowin::x11 {

namespace {

bool AllBlack(const Bitmap& bitmap) {
  const std::vector<std::uint8_t>& bytes = bitmap.Bytes();
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

Rect Intersection(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const Rect& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

bool Covers(const Rect& outer, const Rect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

bool X11Platform::CaptureScreen(const Rect& inclusive, Bitmap& out) {
  if (readWindows_) {
    bool painted = false;
    return ComposeFromWindows(inclusive, out, painted);
  }
  const bool copied = capturer_.Capture(inclusive, out);
  if (copied) UncoverMarker(inclusive, out);
  // Only XWayland has a root that cannot be read. On an X11 desktop a black
  // root is what the screen shows, for example a window that a compositing
  // manager has not painted yet.
  if (!waylandSession_ || (copied && !AllBlack(out))) return copied;
  if (!CapturableSize(inclusive)) return false;
  // A root that reads black (or not at all) while a window there shows
  // something of its own is a root that cannot be read: from now on the
  // windows are read instead.
  Bitmap composed;
  bool painted = false;
  if (ComposeFromWindows(inclusive, composed, painted) && painted) {
    readWindows_ = true;
    out = std::move(composed);
    return true;
  }
  return copied;
}

void X11Platform::UncoverMarker(const Rect& inclusive, Bitmap& out) {
  const Window under = overlay_->Under();
  if (under == None) return;
  const Rect marker = overlay_->Area();
  const Rect wanted{inclusive.left, inclusive.top, inclusive.right + 1, inclusive.bottom + 1};
  if (IsEmpty(Intersection(marker, wanted))) return;
  bool painted = false;
  CopyWindowArea(under, inclusive, out, painted, &marker);
}

bool X11Platform::CopyWindowArea(Window window, const Rect& inclusive, Bitmap& out, bool& painted,
                                 const Rect* clip) {
  // The client holds the pixels, in its own visual and depth; a frame of
  // another depth around it would give undefined pixels for it.
  const Window client = ClientOf(window);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display(), client, &attributes) || attributes.map_state != IsViewable ||
      attributes.c_class != InputOutput)
    return false;
  int x = 0, y = 0;
  Window child = None;
  if (!XTranslateCoordinates(display(), client, root_, 0, 0, &x, &y, &child)) return false;
  const Rect clientRect{x, y, x + attributes.width, y + attributes.height};
  const Rect screen{0, 0, ScreenWidth(), ScreenHeight()};
  const Rect wanted{inclusive.left, inclusive.top, inclusive.right + 1, inclusive.bottom + 1};
  // A window can be read only where it lies on the screen.
  Rect area = Intersection(Intersection(clientRect, wanted), screen);
  if (clip != nullptr) area = Intersection(area, *clip);
  if (IsEmpty(area)) return false;
  Bitmap piece(area.Width(), area.Height());
  const CaptureSource source{client, attributes.visual, attributes.depth};
  if (!capturer_.CopyArea(source, area.left - x, area.top - y, area.Width(), area.Height(), piece,
                          0, 0))
    return false;
  if (!AllBlack(piece)) painted = true;
  const int left = area.left - inclusive.left;
  const int top = area.top - inclusive.top;
  const std::size_t rowBytes = std::size_t(piece.Width()) * 3;
  for (int row = 0; row < piece.Height(); ++row)
    std::copy_n(piece.Row(row), rowBytes, out.Row(top + row) + std::size_t(left) * 3);
  return true;
}

bool X11Platform::ComposeFromWindows(const Rect& inclusive, Bitmap& out, bool& painted) {
  out = Bitmap();
  painted = false;
  if (!CapturableSize(inclusive)) return false;
  out = Bitmap(inclusive.right - inclusive.left + 1, inclusive.bottom - inclusive.top + 1);
  auto children = Children(root_);
  if (!children) return false;
  const Rect wanted{inclusive.left, inclusive.top, inclusive.right + 1, inclusive.bottom + 1};
  // The viewable windows over the area, back to front, from the frontmost
  // one that covers all of it: what lies behind that one does not show.
  std::vector<Window> over;
  for (Window window : *children) {
    XWindowAttributes attributes;
    // The hint marker is this program's and never part of what it reads.
    if (window == static_cast<Window>(overlay_->Window()) ||
        !XGetWindowAttributes(display(), window, &attributes) ||
        attributes.map_state != IsViewable || attributes.c_class != InputOutput)
      continue;
    const Rect rect{attributes.x, attributes.y, attributes.x + attributes.width,
                    attributes.y + attributes.height};
    if (IsEmpty(Intersection(rect, wanted))) continue;
    if (Covers(rect, wanted)) over.clear();
    over.push_back(window);
  }
  for (Window window : over) CopyWindowArea(window, inclusive, out, painted);
  return true;
}

}  // namespace tallowin::x11
