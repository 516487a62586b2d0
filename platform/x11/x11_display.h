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

// Opens a display whose protocol errors (a window that vanished between two
// calls, say) are counted instead of ending the process. Errors of other
// connections go on to the handler installed before.
DisplayHandle OpenTrappedDisplay(const char* name);

// The number of protocol errors seen so far on a display opened above.
// XSync first to collect the errors of requests without a reply.
unsigned long ErrorCount(Display* display);

}  // namespace tallowin::x11
