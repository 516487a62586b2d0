/*
 * Creates a plain X window for tests to inspect and act on. The constructor sets the class,
 * titles, position and event mask before mapping, so a window manager finds them complete.
 * Creating, filling and destroying each end in XSync, so the server has handled the requests
 * before a test looks through another connection. The display is borrowed and must outlive the
 * object.
 */
#include "x11_test_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace tallowin::x11 {

TestWindow::TestWindow(Display* display, const Options& options) : display_(display) {
  const Window root = DefaultRootWindow(display);
  window_ =
      XCreateSimpleWindow(display, root, options.rect.left, options.rect.top,
                          static_cast<unsigned>(options.rect.Width()),
                          static_cast<unsigned>(options.rect.Height()), 0, 0, options.background);
  XClassHint hint{const_cast<char*>("tallowin-test"), const_cast<char*>(options.className.c_str())};
  XSetClassHint(display, window_, &hint);
  // Differs from the UTF-8 title set next, so reading WM_NAME in preference to _NET_WM_NAME shows
  // up as a wrong title.
  XStoreName(display, window_, "legacy title");
  XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(options.title.data()),
                  static_cast<int>(options.title.size()));
  // Ask the window manager to keep the position given.
  XSizeHints size{};
  size.flags = USPosition | PPosition;
  size.x = options.rect.left;
  size.y = options.rect.top;
  XSetWMNormalHints(display, window_, &size);
  if (options.windowType) {
    const Atom type = XInternAtom(display, options.windowType, False);
    XChangeProperty(display, window_, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
  }
  // Selected before mapping, or the first Expose could go unreported.
  if (options.events) XSelectInput(display, window_, options.events);
  XMapRaised(display, window_);
  // The server has the map request by now, but a window manager may still be framing the window.
  XSync(display, False);
}

TestWindow::~TestWindow() {
  Destroy();
}

void TestWindow::Destroy() {
  // Makes a repeated call harmless, such as the destructor's after an explicit Destroy.
  if (window_ == None) return;
  XDestroyWindow(display_, window_);
  XSync(display_, False);
  window_ = None;
}

void TestWindow::Fill(const Rect& rect, unsigned long colour) {
  GC gc = XCreateGC(display_, window_, 0, nullptr);
  XSetForeground(display_, gc, colour);
  XFillRectangle(display_, window_, gc, rect.left, rect.top, static_cast<unsigned>(rect.Width()),
                 static_cast<unsigned>(rect.Height()));
  XFreeGC(display_, gc);
  XSync(display_, False);
}

Point TestWindow::ClientOrigin() const {
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return {x, y};
}

}  // namespace tallowin::x11
