// press-witness: the tests' own record of the mouse. Logs every pointer
// button press on the X display, whoever sent it, as one JSON line on stdout:
//   {"kind":"button","wall":MS,"time":SERVER_MS,"button":B,"x":X,"y":Y,"top":"0x..","client":"0x..",
//    "override":true|false,"inputOnly":true|false,"class":"instance/class","title":"..."}
// "top" is the top-level window (a child of the root) under the press point,
// topmost first, InputOnly windows included; "client" the window with
// WM_STATE inside it (the application's own window under a window manager's
// frame), or "top" itself when there is none. The first line is
// {"ready":true}, once the recording runs. Key presses are logged too, for
// the shortcuts sent to the browser:
//   {"wall":MS,"time":SERVER_MS,"key":"KEYSYM","focus":"0x.."}
// with the window that has the keyboard focus. Runs until SIGTERM or SIGINT.
// The presses come from the RECORD extension, so the line tells where the
// server saw the press, not where a program meant it to go.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/record.h>
#include <sys/select.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
  stopRequested = 1;
}

// Windows come and go under the witness: an error about one that is gone is
// not fatal.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

using DisplayPtr = std::unique_ptr<Display, int (*)(Display*)>;

struct XFreeDeleter {
  void operator()(void* p) const {
    if (p) XFree(p);
  }
};

std::string Hex(Window w) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", w);
  return text;
}

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::vector<Window> Children(Display* display, Window window) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return {};
  const std::unique_ptr<Window, XFreeDeleter> owned(children);
  return std::vector<Window>(children, children + count);  // bottom to top
}

bool HasProperty(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, window, property, 0, 0, False, AnyPropertyType,
                                        &type, &format, &items, &after, &data);
  const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
  return status == Success && type != None;
}

// The application's window in a top-level one: the first with WM_STATE,
// breadth first.
Window ClientOf(Display* display, Window top) {
  const Atom wmState = XInternAtom(display, "WM_STATE", False);
  std::deque<Window> queue{top};
  while (!queue.empty()) {
    const Window w = queue.front();
    queue.pop_front();
    if (HasProperty(display, w, wmState)) return w;
    for (const Window child : Children(display, w)) queue.push_back(child);
  }
  return top;
}

std::string Title(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items,
                         &after, &data) == Success &&
      data) {
    const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    if (type == utf8 && format == 8) return std::string(reinterpret_cast<char*>(data), items);
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    const std::unique_ptr<char, XFreeDeleter> owned(name);
    return name;
  }
  return "";
}

std::string ClassOf(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return "";
  const std::unique_ptr<char, XFreeDeleter> name(hint.res_name);
  const std::unique_ptr<char, XFreeDeleter> klass(hint.res_class);
  return std::string(hint.res_name ? hint.res_name : "") + "/" +
         (hint.res_class ? hint.res_class : "");
}

struct Witness {
  Display* control;
  long long start = 0;
};

void Report(Witness& witness, int button, int x, int y, unsigned long serverTime) {
  Display* display = witness.control;
  const Window root = DefaultRootWindow(display);
  const std::vector<Window> tops = Children(display, root);
  Window top = 0;
  XWindowAttributes found{};
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, *it, &a) || a.map_state != IsViewable) continue;
    const int right = a.x + a.width + 2 * a.border_width;
    const int bottom = a.y + a.height + 2 * a.border_width;
    if (x >= a.x && x < right && y >= a.y && y < bottom) {
      top = *it;
      found = a;
      break;
    }
  }
  std::string line = "{\"kind\":\"button\",\"wall\":" +
                     std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()) +
                     ",\"time\":" + std::to_string(serverTime) +
                     ",\"button\":" + std::to_string(button) + ",\"x\":" + std::to_string(x) +
                     ",\"y\":" + std::to_string(y);
  if (top == 0) {
    line += ",\"top\":\"root\",\"client\":\"root\"";
  } else {
    const Window client = ClientOf(display, top);
    line += ",\"top\":\"" + Hex(top) + "\",\"client\":\"" + Hex(client) + "\"";
    line += std::string(",\"override\":") + (found.override_redirect ? "true" : "false");
    line += std::string(",\"inputOnly\":") + (found.c_class == InputOnly ? "true" : "false");
    line += ",\"class\":" + Json(ClassOf(display, client));
    line += ",\"title\":" + Json(Title(display, client));
  }
  std::printf("%s}\n", line.c_str());
  std::fflush(stdout);
}

void ReportKey(Witness& witness, int keycode, unsigned long serverTime) {
  Display* display = witness.control;
  const KeySym sym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0);
  const char* name = sym == NoSymbol ? nullptr : XKeysymToString(sym);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  const long long wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  std::printf("{\"kind\":\"key\",\"wall\":%lld,\"time\":%lu,\"key\":%s,\"focus\":\"%s\"}\n", wall,
              serverTime, Json(name ? name : std::to_string(keycode)).c_str(), Hex(focus).c_str());
  std::fflush(stdout);
}

void OnRecorded(XPointer closure, XRecordInterceptData* data) {
  Witness& witness = *reinterpret_cast<Witness*>(closure);
  if (data->category == XRecordStartOfData) {
    std::printf("{\"ready\":true}\n");
    std::fflush(stdout);
  } else if (data->category == XRecordFromServer && data->data_len * 4 >= sizeof(xEvent)) {
    const auto* event = reinterpret_cast<const xEvent*>(data->data);
    const int type = event->u.u.type & 0x7f;
    if (type == KeyPress) ReportKey(witness, event->u.u.detail, event->u.keyButtonPointer.time);
    if (type == ButtonPress) {
      Report(witness, event->u.u.detail, event->u.keyButtonPointer.rootX,
             event->u.keyButtonPointer.rootY, event->u.keyButtonPointer.time);
    }
  }
  XRecordFreeData(data);
}

}  // namespace

int main() {
  XSetErrorHandler(IgnoreError);
  const DisplayPtr control(XOpenDisplay(nullptr), XCloseDisplay);
  const DisplayPtr data(XOpenDisplay(nullptr), XCloseDisplay);
  if (!control || !data) {
    std::fprintf(stderr, "press-witness: no display\n");
    return 1;
  }
  int major = 0, minor = 0;
  if (!XRecordQueryVersion(control.get(), &major, &minor)) {
    std::fprintf(stderr, "press-witness: the X server has no RECORD extension\n");
    return 1;
  }
  const std::unique_ptr<XRecordRange, XFreeDeleter> range(XRecordAllocRange());
  if (!range) return 1;
  range->device_events.first = KeyPress;
  range->device_events.last = ButtonPress;
  XRecordClientSpec clients = XRecordAllClients;
  XRecordRange* ranges[] = {range.get()};
  const XRecordContext context = XRecordCreateContext(control.get(), 0, &clients, 1, ranges, 1);
  if (!context) {
    std::fprintf(stderr, "press-witness: no recording context\n");
    return 1;
  }
  XSync(control.get(), False);

  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);
  Witness witness{control.get()};
  if (!XRecordEnableContextAsync(data.get(), context, OnRecorded,
                                 reinterpret_cast<XPointer>(&witness))) {
    std::fprintf(stderr, "press-witness: the recording did not start\n");
    XRecordFreeContext(control.get(), context);
    return 1;
  }
  const int fd = ConnectionNumber(data.get());
  while (!stopRequested) {
    fd_set read;
    FD_ZERO(&read);
    FD_SET(fd, &read);
    timeval wait{0, 100'000};
    if (select(fd + 1, &read, nullptr, nullptr, &wait) < 0 && !stopRequested) continue;
    XRecordProcessReplies(data.get());
  }
  XRecordDisableContext(control.get(), context);
  XSync(control.get(), False);
  XRecordProcessReplies(data.get());
  XRecordFreeContext(control.get(), context);
  XSync(control.get(), False);
  return 0;
}
