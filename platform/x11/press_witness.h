#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "platform/x11/x11_display.h"

namespace tallowin::x11 {

// One button press as the server handed it to a client: a press intercepted
// by a window manager's grab and replayed reaches two clients, first the
// manager, then whoever owns the window under the pointer.
struct PressDelivery {
  unsigned long time = 0;       // the press's server time: the same for each delivery
  unsigned button = 0;          // the button the client was told of
  std::optional<Point> root;    // where the pointer was; not known for an input extension event
  Window window = None;         // the window the event was reported to
  XID client = 0;               // the resource base of the client it was delivered to
  bool inputExtension = false;  // an input extension (XI2) event, as browsers and GTK read
};

// Reads one recorded event: a core or an input extension button press, else
// nothing. `inputOpcode` is the input extension's major opcode (0 without
// it); `swapped` when the event is in the other byte order.
std::optional<PressDelivery> ParseDeliveredPress(const unsigned char* event, std::size_t length,
                                                 bool swapped, int inputOpcode, XID client);

// Watches the presses the server delivers to every client, through the
// RECORD extension on a connection of its own: the count of presses outside
// the game is then taken from where each press really went, not from what
// the check before it saw. It records only between Start and Stop, around
// one click: a recording left on would pile up every click and motion of the
// desktop in the server's buffer for this client until it next read.
class PressWitness {
 public:
  // Nothing when the server has no RECORD extension or refuses the context.
  static std::unique_ptr<PressWitness> Open(Display* control);
  ~PressWitness();
  PressWitness(const PressWitness&) = delete;
  PressWitness& operator=(const PressWitness&) = delete;

  // Starts recording and waits until the server records; false when it did
  // not answer in time (the witness then stays out of use).
  bool Start();
  // The deliveries that arrived since Start or the last call (never waits).
  std::vector<PressDelivery> Take();
  // Ends the recording; what it had not handed over is dropped.
  void Stop();

  // The resource base of the client that made `window`.
  XID ClientOf(Window window) const { return window & ~resourceMask_; }

 private:
  PressWitness(Display* control, DisplayHandle data, unsigned long context);
  static void Intercept(char* closure, XRecordInterceptData* data);
  // Hands what the recording sent to Intercept, without waiting.
  void ReadData();
  // Reads what the recording sent until `done` holds or the time is up.
  bool ReadUntil(bool (*done)(const PressWitness&), int timeoutMs);

  // What the recording hands over, and how to tell its input extension
  // events (the extension's major opcode; 0 without it).
  struct Arrivals {
    std::vector<PressDelivery> presses;
    int inputOpcode = 0;
    bool started = false;  // the server sent the start of the data
    bool ended = false;    // and its end, after a disable
  };

  Display* control_;
  DisplayHandle data_;
  unsigned long context_;
  unsigned long resourceMask_;
  Arrivals arrived_;
  bool recording_ = false;
  bool broken_ = false;  // a start or stop that the server did not answer
};

}  // namespace tallowin::x11
