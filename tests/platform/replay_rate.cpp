// replay-rate: how often the window manager takes a press before the window
// under the pointer does (a passive grab it holds, then replays the press).
// Clicks a window of its own through the X11 backend's ClickAt, the way
// auto-play does, and counts with a RECORD witness of its own the presses the
// manager got first:
//   replay-rate [CLICKS]
// Prints one line per case: the window reading core or input extension (XI2)
// events, and it or another window having the focus when the press comes.
// The figures are per thousand clicks.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/platform.h"
#include "platform/x11/press_witness.h"
#include "platform/x11/x11_platform.h"
#include "x11_test_window.h"

namespace tallowin::x11 {
namespace {

void Drain(Display* display) {
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == GenericEvent && XGetEventData(display, &event.xcookie))
      XFreeEventData(display, &event.xcookie);
  }
}

// Asks for `window` to be the active one and waits for it (two seconds at
// most).
bool Activate(Desktop& desktop, WindowId window) {
  desktop.Windows().SetForegroundWindow(window);
  return WaitFor([&] { return desktop.Windows().ForegroundWindow() == window; });
}

struct Counts {
  int clicks = 0, pressed = 0, elsewhere = 0, refused = 0, toManager = 0, unfocused = 0;
};

Counts Run(int clicks, bool inputExtension, bool gameFocused) {
  Counts counts;
  const auto desktop = OpenX11Platform();
  const DisplayHandle game = OpenTrappedDisplay(nullptr), other = OpenTrappedDisplay(nullptr);
  if (!desktop || !game || !other) return counts;
  TestWindow table(game.get(), {"TallowinTable",
                                "Table",
                                {150, 120, 750, 520},
                                0x008000,
                                nullptr,
                                inputExtension ? 0 : ButtonPressMask | ButtonReleaseMask});
  if (inputExtension) SelectInputExtensionButtons(game.get(), table.id());
  TestWindow beside(other.get(),
                    {"TallowinOther", "Other", {800, 120, 1100, 420}, 0xC00000, nullptr, 0});
  WindowId frame = kNoWindow, otherFrame = kNoWindow;
  WaitFor([&] {
    frame = desktop->Windows().TopLevelOf(table.id());
    otherFrame = desktop->Windows().TopLevelOf(beside.id());
    return Managed(game.get(), table.id()) && Managed(other.get(), beside.id());
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  frame = desktop->Windows().TopLevelOf(table.id());
  otherFrame = desktop->Windows().TopLevelOf(beside.id());
  const DisplayHandle control = OpenTrappedDisplay(nullptr);
  const auto witness = PressWitness::Open(control.get());
  if (!witness) return counts;
  const XID manager = witness->ClientOf(frame);
  if (gameFocused) Activate(*desktop, frame);
  for (int i = 0; i < clicks; ++i) {
    if (!gameFocused) Activate(*desktop, otherFrame);
    if (desktop->Windows().ForegroundWindow() != frame) ++counts.unfocused;
    const Point at{table.ClientOrigin().x + 100 + i % 400, table.ClientOrigin().y + 100 + i % 200};
    if (!witness->Start()) break;
    const ClickResult result = desktop->Pointer().ClickAt({.game = frame, .screen = at});
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    bool managerGotIt = false;
    for (const PressDelivery& delivery : witness->Take())
      if (delivery.client == manager && delivery.button == 1) managerGotIt = true;
    witness->Stop();
    ++counts.clicks;
    if (managerGotIt) ++counts.toManager;
    if (result == ClickResult::kPressed)
      ++counts.pressed;
    else if (result == ClickResult::kPressedElsewhere)
      ++counts.elsewhere;
    else
      ++counts.refused;
    Drain(game.get());
    Drain(other.get());
  }
  return counts;
}

}  // namespace
}  // namespace tallowin::x11

int main(int argc, char** argv) {
  using namespace tallowin::x11;
  const int clicks = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (clicks <= 0) {
    std::fprintf(stderr, "usage: replay-rate [CLICKS]\n");
    return 2;
  }
  const char* wm = std::getenv("TALLOWIN_WM");
  int status = 0;
  for (const bool inputExtension : {false, true}) {
    for (const bool focused : {true, false}) {
      const Counts c = Run(clicks, inputExtension, focused);
      if (c.clicks == 0) status = 1;
      const double per = c.clicks > 0 ? 1000.0 / c.clicks : 0;
      std::printf(
          "%s %s events, %s focused: %d clicks, %.0f per 1000 taken by the window manager first, "
          "%d pressed on the window, %d elsewhere, %d refused, %d clicked without the focus\n",
          wm ? wm : "openbox", inputExtension ? "XI2" : "core", focused ? "window" : "other window",
          c.clicks, c.toManager * per, c.pressed, c.elsewhere, c.refused, c.unfocused);
      std::fflush(stdout);
    }
  }
  return status;
}
