#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <memory>
#include <vector>

#include "base/geometry.h"
#include "platform/x11/x11_display.h"

namespace tallowin::x11 {

// One button press as the server handed it to a client: a press intercepted
// by a window manager's grab and replayed reaches two clients, first the
// manager, then whoever owns the window under the pointer.
struct PressDelivery {
  unsigned long time = 0;  // the press's server time: the same for each delivery
  unsigned button = 0;     // physical button
  Point root;              // where the pointer was
  Window window = None;    // the window the event was reported to
  XID client = 0;          // the resource base of the client it was delivered to
};

// Watches the presses the server delivers to every client, through the
// RECORD extension on a connection of its own: the count of presses outside
// the game is then taken from where each press really went, not from what
// the check before it saw.
class PressWitness {
 public:
  // Nothing when the server has no RECORD extension or refuses the context.
  static std::unique_ptr<PressWitness> Open(Display* control);
  ~PressWitness();
  PressWitness(const PressWitness&) = delete;
  PressWitness& operator=(const PressWitness&) = delete;

  // The deliveries that arrived since the last call (never waits).
  std::vector<PressDelivery> Take();

  // The resource base of the client that made `window`.
  XID ClientOf(Window window) const { return window & ~resourceMask_; }

 private:
  PressWitness(Display* control, DisplayHandle data, unsigned long context);
  static void Intercept(char* closure, XRecordInterceptData* data);

  // What the recording hands over, and how to tell its input extension
  // events (the extension's major opcode; 0 without it).
  struct Arrivals {
    std::vector<PressDelivery> presses;
    int inputOpcode = 0;
  };

  Display* control_;
  DisplayHandle data_;
  unsigned long context_;
  unsigned long resourceMask_;
  Arrivals arrived_;
};

}  // namespace tallowin::x11
