#include "x11_test_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>

namespace tallowin::x11 {

TestWindow::TestWindow(Display* display, const Options& options) : display_(display) {
  const Window root = DefaultRootWindow(display);
  window_ =
      XCreateSimpleWindow(display, root, options.rect.left, options.rect.top,
                          static_cast<unsigned>(options.rect.Width()),
                          static_cast<unsigned>(options.rect.Height()), 0, 0, options.background);
  XClassHint hint{const_cast<char*>("tallowin-test"), const_cast<char*>(options.className.c_str())};
  XSetClassHint(display, window_, &hint);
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
  if (options.events) XSelectInput(display, window_, options.events);
  XMapRaised(display, window_);
  XSync(display, False);
}

TestWindow::~TestWindow() {
  Destroy();
}

void SelectInputExtensionButtons(Display* display, Window window) {
  int major = 2, minor = 0;
  XIQueryVersion(display, &major, &minor);
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_ButtonPress);
  XISetMask(bits, XI_ButtonRelease);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(display, window, &mask, 1);
  XSync(display, False);
}

bool Managed(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  if (XGetWindowProperty(display, DefaultRootWindow(display),
                         XInternAtom(display, "_NET_CLIENT_LIST", False), 0, 4096, False, XA_WINDOW,
                         &type, &format, &count, &after, &raw) != Success)
    return false;
  XMemory<unsigned char> data(raw);
  if (type != XA_WINDOW || format != 32) return false;
  const auto* clients = reinterpret_cast<const unsigned long*>(data.get());
  return std::find(clients, clients + count, window) != clients + count;
}

void TestWindow::Destroy() {
  if (window_ == None) return;
  XDestroyWindow(display_, window_);
  XSync(display_, False);
  // Wait until the window manager has let go of the window: its last
  // requests name the old id, which the next test process may be given for
  // a new window.
  WaitFor([&] { return !Managed(display_, window_); });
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

InputOnlyWindow::InputOnlyWindow(Display* display, const Rect& rect, long events)
    : display_(display) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.event_mask = events;
  window_ = XCreateWindow(display, DefaultRootWindow(display), rect.left, rect.top,
                          static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()),
                          0, CopyFromParent, InputOnly, CopyFromParent,
                          CWOverrideRedirect | CWEventMask, &attributes);
  XMapRaised(display, window_);
  XSync(display, False);
}

InputOnlyWindow::~InputOnlyWindow() {
  XDestroyWindow(display_, window_);
  XSync(display_, False);
}

}  // namespace tallowin::x11
