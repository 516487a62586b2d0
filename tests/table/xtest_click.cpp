// xtest-click X Y: moves the pointer to the screen point (X, Y) and clicks
// the left button there, through the XTest extension.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xtest-click X Y\n");
    return 2;
  }
  const int x = std::atoi(argv[1]);
  const int y = std::atoi(argv[2]);
  const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) {
    std::fprintf(stderr, "xtest-click: no display\n");
    return 1;
  }
  XTestFakeMotionEvent(display.get(), -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display.get(), 1, True, CurrentTime);
  XTestFakeButtonEvent(display.get(), 1, False, 10);
  XSync(display.get(), False);
  return 0;
}
