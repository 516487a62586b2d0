// desktop-actor: the rest of a desktop for the tests, the things other
// programs and the user do on the X display while the assistant plays.
//   desktop-actor window override|normal|undecorated|inputonly X Y W H SECONDS
//       a window of another program over the rectangle (an override-redirect
//       one like a notification, a normal one the window manager frames, a
//       normal one without the frame, or an InputOnly one that shows nothing
//       but takes the clicks); prints
//       "mapped 0x..." once it is on the screen and destroys it after SECONDS
//       (0: at SIGTERM)
//   desktop-actor popups X Y W H SECONDS PERIOD_MS LIFE_MS SEED
//       notification-like override-redirect windows of random sizes at
//       random places inside the rectangle, a new one every PERIOD_MS, each
//       gone after LIFE_MS, for SECONDS; prints one "popup" line each
//   desktop-actor ambush X Y W H SECONDS SEED [xi2]
//       another program that maps a small override-redirect window right
//       under the pointer 8-30 ms after the pointer came to rest inside the
//       rectangle, for SECONDS; prints "ambush 0x... X Y" for each, and
//       "press X Y" and "release X Y inside|outside" for the button events
//       its windows got (a release inside completes a click there). With
//       xi2 its windows read the input extension's button events, as
//       browsers and GTK programs do, instead of the core ones
//   desktop-actor wander X Y W H SECONDS STEP_MS SEED
//       moves the real pointer (XTest motion, as the user's mouse) to random
//       points of the rectangle every STEP_MS for SECONDS
//   desktop-actor move WINDOW DX DY
//   desktop-actor resize WINDOW W H     (the client window's size, as its
//                                        user would drag it)
//       asks the window manager to move the window's frame by (DX, DY)
//   desktop-actor iconify WINDOW | desktop-actor restore WINDOW
//       minimises the window / maps, raises and activates it again
//   desktop-actor activate WINDOW
//       raises the window and gives it the keyboard focus
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using DisplayPtr = std::unique_ptr<Display, int (*)(Display*)>;

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
  stopRequested = 1;
}

int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

struct Rect {
  int x, y, width, height;
};

void Say(const char* what, Window window, const Rect& r) {
  std::printf("%s 0x%lx %d %d %d %d\n", what, window, r.x, r.y, r.width, r.height);
  std::fflush(stdout);
}

// Moves a client window until its top-left corner is at (x, y) on the
// screen. A window manager takes a move request for the frame's corner or
// the client's (by the window's gravity): the request is corrected by what
// it gave, a few times.
bool PlaceClient(Display* display, Window window, int x, int y) {
  int requestX = x, requestY = y;
  for (int attempt = 0; attempt < 10; ++attempt) {
    int atX = 0, atY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &atX, &atY, &child);
    if (atX == x && atY == y) return true;
    if (attempt > 0) {
      requestX += x - atX;
      requestY += y - atY;
    }
    XMoveWindow(display, window, requestX, requestY);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  return false;
}

// A window of another program; destroyed with the object.
class Obstacle {
 public:
  enum class Kind { kOverride, kNormal, kUndecorated, kInputOnly };

  Obstacle(Display* display, Kind kind, const Rect& r, unsigned long colour) : display_(display) {
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes a{};
    unsigned long mask = CWOverrideRedirect | CWEventMask;
    const bool managed = kind == Kind::kNormal || kind == Kind::kUndecorated;
    a.override_redirect = !managed;
    a.event_mask = StructureNotifyMask;
    if (kind == Kind::kInputOnly) {
      window_ = XCreateWindow(display, root, r.x, r.y, r.width, r.height, 0, 0, InputOnly,
                              CopyFromParent, mask, &a);
    } else {
      mask |= CWBackPixel | CWBorderPixel;
      a.background_pixel = colour;
      a.border_pixel = 0;
      window_ = XCreateWindow(display, root, r.x, r.y, r.width, r.height, 0, CopyFromParent,
                              InputOutput, CopyFromParent, mask, &a);
    }
    XClassHint hint{const_cast<char*>("obstacle"), const_cast<char*>("TallowinTestObstacle")};
    XSetClassHint(display, window_, &hint);
    XStoreName(display, window_, "Another program");
    XSizeHints size{};
    size.flags = USPosition | USSize | PPosition | PSize;
    size.x = r.x;
    size.y = r.y;
    size.width = r.width;
    size.height = r.height;
    XSetWMNormalHints(display, window_, &size);
    if (kind == Kind::kUndecorated) {
      // No frame, as for a program that draws its own title bar.
      const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
      const long hints[5] = {2, 0, 0, 0, 0};  // decorations: none
      XChangeProperty(display, window_, motif, motif, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(hints), 5);
    }
    XMapRaised(display, window_);
    // On the screen once the server says it is mapped.
    for (XEvent e; !stopRequested;) {
      XWindowEvent(display, window_, StructureNotifyMask, &e);
      if (e.type == MapNotify) break;
    }
    XSync(display, False);
    // A framed window is placed by the window manager: its client goes over
    // the rectangle asked for.
    // Raised like a program that comes to the front: a window manager may
    // map a new window under the focused one.
    if (managed) {
      PlaceClient(display, window_, r.x, r.y);
      XRaiseWindow(display, window_);
      XSync(display, False);
    }
  }
  ~Obstacle() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
  }
  Obstacle(const Obstacle&) = delete;
  Obstacle& operator=(const Obstacle&) = delete;

  Window Id() const { return window_; }

 private:
  Display* display_;
  Window window_ = 0;
};

// Sleeps until the deadline or a stop request.
void SleepUntil(Clock::time_point deadline) {
  while (!stopRequested && Clock::now() < deadline) {
    std::this_thread::sleep_for(
        std::min<Clock::duration>(deadline - Clock::now(), std::chrono::milliseconds(20)));
  }
}

bool ParseRect(char** args, Rect& r) {
  r = {std::atoi(args[0]), std::atoi(args[1]), std::atoi(args[2]), std::atoi(args[3])};
  return r.width > 0 && r.height > 0;
}

// Whether the window's top-level one is the topmost at the rectangle's
// centre, as the server picks the window for a press there.
bool OnTop(Display* display, Window window, const Rect& r) {
  const Window root = DefaultRootWindow(display);
  Window top = window;
  for (;;) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, top, &rootReturn, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    top = parent;
  }
  Window rootReturn = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return false;
  const std::vector<Window> stack(children, children + count);
  if (children) XFree(children);
  const int x = r.x + r.width / 2, y = r.y + r.height / 2;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, *it, &a) || a.map_state != IsViewable) continue;
    if (x >= a.x && x < a.x + a.width + 2 * a.border_width && y >= a.y &&
        y < a.y + a.height + 2 * a.border_width)
      return *it == top;
  }
  return false;
}

int RunWindow(Display* display, const std::string& kind, const Rect& r, int seconds) {
  Obstacle::Kind k = Obstacle::Kind::kOverride;
  if (kind == "normal") {
    k = Obstacle::Kind::kNormal;
  } else if (kind == "undecorated") {
    k = Obstacle::Kind::kUndecorated;
  } else if (kind == "inputonly") {
    k = Obstacle::Kind::kInputOnly;
  } else if (kind != "override") {
    return 2;
  }
  const Obstacle obstacle(display, k, r, 0x7a3d9a);
  Say(OnTop(display, obstacle.Id(), r) ? "mapped" : "mapped-below", obstacle.Id(), r);
  const auto end =
      seconds > 0 ? Clock::now() + std::chrono::seconds(seconds) : Clock::time_point::max();
  SleepUntil(end);
  std::printf("removed 0x%lx\n", obstacle.Id());
  std::fflush(stdout);
  return 0;
}

int RunPopups(Display* display, const Rect& area, int seconds, int periodMs, int lifeMs,
              unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  struct Live {
    std::unique_ptr<Obstacle> window;
    Clock::time_point end;
  };
  std::deque<Live> live;
  const auto stop = Clock::now() + std::chrono::seconds(seconds);
  auto next = Clock::now();
  while (!stopRequested && (Clock::now() < stop || !live.empty())) {
    const auto now = Clock::now();
    while (!live.empty() && live.front().end <= now) live.pop_front();
    if (now >= next && now < stop) {
      const int width = pick(std::min(120, area.width), std::min(320, area.width));
      const int height = pick(std::min(50, area.height), std::min(120, area.height));
      const Rect r{area.x + pick(0, area.width - width), area.y + pick(0, area.height - height),
                   width, height};
      auto window =
          std::make_unique<Obstacle>(display, Obstacle::Kind::kOverride, r,
                                     0x303030 + static_cast<unsigned long>(pick(0, 0x7f7f7f)));
      Say("popup", window->Id(), r);
      live.push_back({std::move(window), Clock::now() + std::chrono::milliseconds(lifeMs)});
      next += std::chrono::milliseconds(periodMs);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// A button event one of the ambusher's windows got: where, and whether it
// was a press.
struct ButtonEvent {
  Window window;
  bool press;
  int x, y, rootX, rootY;
};

// The next button event among the queued ones, core or input extension.
bool NextButtonEvent(Display* display, ButtonEvent& out) {
  while (XPending(display) > 0) {
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == ButtonPress || e.type == ButtonRelease) {
      out = {e.xbutton.window, e.type == ButtonPress, e.xbutton.x,
             e.xbutton.y,      e.xbutton.x_root,      e.xbutton.y_root};
      return true;
    }
    if (e.type == GenericEvent && XGetEventData(display, &e.xcookie)) {
      const auto* d = static_cast<const XIDeviceEvent*>(e.xcookie.data);
      const bool button = d->evtype == XI_ButtonPress || d->evtype == XI_ButtonRelease;
      if (button) {
        out = {d->event,
               d->evtype == XI_ButtonPress,
               static_cast<int>(d->event_x),
               static_cast<int>(d->event_y),
               static_cast<int>(d->root_x),
               static_cast<int>(d->root_y)};
      }
      XFreeEventData(display, &e.xcookie);
      if (button) return true;
    }
  }
  return false;
}

void SelectInputExtensionButtons(Display* display, Window window) {
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_ButtonPress);
  XISetMask(bits, XI_ButtonRelease);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
  XISelectEvents(display, window, &mask, 1);
}

int RunAmbush(Display* display, const Rect& area, int seconds, unsigned seed, bool xi2) {
  std::mt19937 random(seed);
  if (xi2) {
    int major = 2, minor = 0;
    if (XIQueryVersion(display, &major, &minor) != Success) {
      std::fprintf(stderr, "desktop-actor: no input extension 2\n");
      return 1;
    }
  }
  const Window root = DefaultRootWindow(display);
  const auto stop = Clock::now() + std::chrono::seconds(seconds);
  int lastX = -1, lastY = -1;
  auto restSince = Clock::now();
  int restMs = 8 + static_cast<int>(random() % 23);
  bool sprung = false;  // a window was put at the pointer's present resting place
  struct Live {
    Window window;
    Rect r;
    Clock::time_point end;
  };
  std::vector<Live> live;
  while (!stopRequested && (Clock::now() < stop || !live.empty())) {
    Window rootReturn = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display, root, &rootReturn, &child, &x, &y, &wx, &wy, &mask);
    const auto now = Clock::now();
    if (x != lastX || y != lastY) {
      lastX = x;
      lastY = y;
      restSince = now;
      sprung = false;
      restMs = 8 + static_cast<int>(random() % 23);
    }
    const bool inside =
        x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
    if (inside && !sprung && now < stop && now - restSince >= std::chrono::milliseconds(restMs)) {
      sprung = true;
      const Rect r{x - 30, y - 15, 60, 30};
      XSetWindowAttributes a{};
      a.override_redirect = True;
      a.event_mask = xi2 ? 0 : ButtonPressMask | ButtonReleaseMask;
      a.background_pixel = 0xd04020;
      const Window window =
          XCreateWindow(display, root, r.x, r.y, static_cast<unsigned>(r.width),
                        static_cast<unsigned>(r.height), 0, CopyFromParent, InputOutput,
                        CopyFromParent, CWOverrideRedirect | CWEventMask | CWBackPixel, &a);
      if (xi2) SelectInputExtensionButtons(display, window);
      XMapRaised(display, window);
      XFlush(display);
      Say("ambush", window, r);
      live.push_back({window, r, now + std::chrono::milliseconds(1500)});
    }
    ButtonEvent e{};
    while (NextButtonEvent(display, e)) {
      for (const Live& l : live) {
        if (l.window != e.window) continue;
        const bool within = e.x >= 0 && e.x < l.r.width && e.y >= 0 && e.y < l.r.height;
        if (e.press) {
          std::printf("press %d %d\n", e.rootX, e.rootY);
        } else {
          std::printf("release %d %d %s\n", e.rootX, e.rootY, within ? "inside" : "outside");
        }
        std::fflush(stdout);
      }
    }
    for (auto it = live.begin(); it != live.end();) {
      if (it->end <= now) {
        XDestroyWindow(display, it->window);
        XFlush(display);
        it = live.erase(it);
      } else {
        ++it;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 0;
}

int RunWander(Display* display, const Rect& area, int seconds, int stepMs, unsigned seed) {
  std::mt19937 random(seed);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const auto stop = Clock::now() + std::chrono::seconds(seconds);
  int moves = 0;
  while (!stopRequested && Clock::now() < stop) {
    XTestFakeMotionEvent(display, -1, area.x + pick(0, area.width - 1),
                         area.y + pick(0, area.height - 1), CurrentTime);
    XSync(display, False);
    ++moves;
    SleepUntil(Clock::now() + std::chrono::milliseconds(stepMs));
  }
  std::printf("moved %d times\n", moves);
  return 0;
}

void SendNetMessage(Display* display, Window window, const char* type, long a0, long a1 = 0,
                    long a2 = 0) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, type, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = a0;
  e.xclient.data.l[1] = a1;
  e.xclient.data.l[2] = a2;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

int RunMove(Display* display, Window window, int dx, int dy) {
  int x = 0, y = 0;
  Window child = 0;
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return 1;
  const bool placed = PlaceClient(display, window, x + dx, y + dy);
  std::printf("moved from %d %d to %d %d%s\n", x, y, x + dx, y + dy, placed ? "" : " (not placed)");
  return placed ? 0 : 1;
}

int RunActivate(Display* display, Window window) {
  XMapRaised(display, window);
  // Source 2: the request comes from the user's side (a pager, a task bar).
  SendNetMessage(display, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime);
  XSync(display, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage =
      "usage: desktop-actor window override|normal|undecorated|inputonly X Y W H SECONDS\n"
      "       desktop-actor popups X Y W H SECONDS PERIOD_MS LIFE_MS SEED\n"
      "       desktop-actor ambush X Y W H SECONDS SEED [xi2]\n"
      "       desktop-actor wander X Y W H SECONDS STEP_MS SEED\n"
      "       desktop-actor move WINDOW DX DY | resize WINDOW W H | iconify WINDOW | restore "
      "WINDOW | activate "
      "WINDOW\n";
  if (argc < 3) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  XSetErrorHandler(IgnoreError);
  const DisplayPtr display(XOpenDisplay(nullptr), XCloseDisplay);
  if (!display) {
    std::fprintf(stderr, "desktop-actor: no display\n");
    return 1;
  }
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);
  const std::string command = argv[1];
  Rect r{};
  int status = 2;
  if (command == "window" && argc == 8 && ParseRect(argv + 3, r)) {
    status = RunWindow(display.get(), argv[2], r, std::atoi(argv[7]));
  } else if (command == "popups" && argc == 10 && ParseRect(argv + 2, r)) {
    status = RunPopups(display.get(), r, std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8]),
                       static_cast<unsigned>(std::atoi(argv[9])));
  } else if (command == "ambush" &&
             (argc == 8 || (argc == 9 && std::strcmp(argv[8], "xi2") == 0)) &&
             ParseRect(argv + 2, r)) {
    status = RunAmbush(display.get(), r, std::atoi(argv[6]),
                       static_cast<unsigned>(std::atoi(argv[7])), argc == 9);
  } else if (command == "wander" && argc == 9 && ParseRect(argv + 2, r)) {
    status = RunWander(display.get(), r, std::atoi(argv[6]), std::atoi(argv[7]),
                       static_cast<unsigned>(std::atoi(argv[8])));
  } else if (argc >= 3) {
    const Window window = std::strtoul(argv[2], nullptr, 0);
    if (command == "move" && argc == 5) {
      status = RunMove(display.get(), window, std::atoi(argv[3]), std::atoi(argv[4]));
    } else if (command == "resize" && argc == 5 && std::atoi(argv[3]) > 0 &&
               std::atoi(argv[4]) > 0) {
      XResizeWindow(display.get(), window, static_cast<unsigned>(std::atoi(argv[3])),
                    static_cast<unsigned>(std::atoi(argv[4])));
      XSync(display.get(), False);
      status = 0;
    } else if (command == "iconify" && argc == 3) {
      status = XIconifyWindow(display.get(), window, DefaultScreen(display.get())) ? 0 : 1;
      XSync(display.get(), False);
    } else if ((command == "restore" || command == "activate") && argc == 3) {
      status = RunActivate(display.get(), window);
    }
  }
  if (status == 2) std::fprintf(stderr, "%s", kUsage);
  return status;
}
