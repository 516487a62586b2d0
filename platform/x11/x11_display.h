#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace tallowin::x11 {

struct DisplayCloser {
  void operator()(Display* display) const;
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// Frees memory that Xlib hands out (property values, names, lists).
struct XFreeDeleter {
  void operator()(void* data) const {
    if (data) XFree(data);
  }
};
template <typename T>
using XMemory = std::unique_ptr<T, XFreeDeleter>;

// Holds the server for one connection while it lives: the requests of every
// other client wait, so no window can appear, move or vanish and no program
// can warp the pointer meanwhile. The pointer of a real mouse still moves.
// Released on every path out; the ungrab is flushed at once, since the whole
// desktop waits for it.
class ServerGrab {
 public:
  explicit ServerGrab(Display* display) : display_(display) { XGrabServer(display_); }
  ~ServerGrab() {
    XUngrabServer(display_);
    XFlush(display_);
  }
  ServerGrab(const ServerGrab&) = delete;
  ServerGrab& operator=(const ServerGrab&) = delete;

 private:
  Display* display_;
};

// Opens a display whose protocol errors (a window that vanished between two
// calls, say) are counted instead of ending the process. Errors of other
// connections go on to the handler installed before.
DisplayHandle OpenTrappedDisplay(const char* name);

// The number of protocol errors seen so far on a display opened above.
// XSync first to collect the errors of requests without a reply.
unsigned long ErrorCount(Display* display);

}  // namespace tallowin::x11
