#include "platform/x11/x11_display.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace tallowin::x11 {

namespace {

struct Trapped {
  Display* display;
  unsigned long errors;
};

std::mutex trapMutex;
std::vector<Trapped> trapped;  // guarded by trapMutex
XErrorHandler previousHandler = nullptr;

int CountError(Display* display, XErrorEvent* event) {
  XErrorHandler next = nullptr;
  {
    std::lock_guard lock(trapMutex);
    next = previousHandler;
    auto it = std::find_if(trapped.begin(), trapped.end(),
                           [&](const Trapped& t) { return t.display == display; });
    if (it != trapped.end()) {
      ++it->errors;
      return 0;
    }
  }
  return next ? next(display, event) : 0;
}

void Untrap(Display* display) {
  std::lock_guard lock(trapMutex);
  std::erase_if(trapped, [&](const Trapped& t) { return t.display == display; });
}

}  // namespace

void DisplayCloser::operator()(Display* display) const {
  // Errors that the closing flush brings in are still counted, not fatal.
  XCloseDisplay(display);
  Untrap(display);
}

DisplayHandle OpenTrappedDisplay(const char* name) {
  // Put the counting handler in front again should a toolkit have replaced
  // it since; the one it replaces gets the errors of other connections.
  {
    std::lock_guard lock(trapMutex);
    const XErrorHandler current = XSetErrorHandler(CountError);
    if (current != CountError) previousHandler = current;
  }
  DisplayHandle display(XOpenDisplay(name));
  if (!display) return display;
  std::lock_guard lock(trapMutex);
  trapped.push_back({display.get(), 0});
  return display;
}

unsigned long ErrorCount(Display* display) {
  std::lock_guard lock(trapMutex);
  for (const Trapped& t : trapped)
    if (t.display == display) return t.errors;
  return 0;
}

}  // namespace tallowin::x11
