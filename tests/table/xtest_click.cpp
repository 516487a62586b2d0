// xtest-click X Y: moves the pointer to the screen point (X, Y) and clicks
// the left button there, through the XTest extension.
// xtest-click --ctrl KEY: presses Ctrl+KEY (a keysym name, "equal" for the
// zoom-in shortcut) for the window with the keyboard focus.
// xtest-click --key KEY: presses KEY alone ("Return" closes a message box).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: xtest-click X Y | xtest-click --ctrl KEY | xtest-click --key KEY\n");
    return 2;
  }
  const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) {
    std::fprintf(stderr, "xtest-click: no display\n");
    return 1;
  }
  const bool withControl = std::strcmp(argv[1], "--ctrl") == 0;
  if (withControl || std::strcmp(argv[1], "--key") == 0) {
    const KeySym key = XStringToKeysym(argv[2]);
    const KeyCode control = XKeysymToKeycode(display.get(), XK_Control_L);
    const KeyCode code = key == NoSymbol ? 0 : XKeysymToKeycode(display.get(), key);
    if (code == 0 || control == 0) {
      std::fprintf(stderr, "xtest-click: no key %s\n", argv[2]);
      return 2;
    }
    if (withControl) XTestFakeKeyEvent(display.get(), control, True, CurrentTime);
    XTestFakeKeyEvent(display.get(), code, True, CurrentTime);
    XTestFakeKeyEvent(display.get(), code, False, CurrentTime);
    if (withControl) XTestFakeKeyEvent(display.get(), control, False, CurrentTime);
    XSync(display.get(), False);
    return 0;
  }
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  XTestFakeMotionEvent(display.get(), -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
  XTestFakeButtonEvent(display.get(), 1, False, 10);
  XSync(display.get(), False);
  return 0;
}
