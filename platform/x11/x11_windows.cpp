/*
 * Answers questions about windows by walking the X window tree and reading properties. Callers
 * pass top-level windows, often frames, while titles, classes and states sit on the application
 * window inside, so the queries go down through ClientOf to read and back up through RootChildOf
 * to name a top-level window. A window can vanish between two requests, so the helpers report
 * failure as nullopt, None, false or empty text, and callers carry on from there. ClientOf keeps
 * its answers in `clientOf_`, which these queries share and which is checked again on each use.
 */
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <deque>

#include "platform/chromium_app.h"
#include "platform/x11/x11_platform_impl.h"

namespace tallowin::x11 {

namespace {

constexpr long kIconicState = 3;  // WM_STATE value of a minimised window
constexpr long kSourcePager = 2;  // _NET_ACTIVE_WINDOW from a user's tool

Window ToX(WindowId window) {
  return static_cast<Window>(window);
}

}  // namespace

namespace {

// A property's raw items when it exists with the given item size in bits.
struct RawProperty {
  XMemory<unsigned char> data;
  // In items, not bytes: a 32-bit item takes a whole long in `data`.
  unsigned long count = 0;
};

// The length is asked in 32-bit units, so at most 4096 values or 16384 characters come back; what
// lies beyond is left out.
std::optional<RawProperty> ReadProperty(Display* display, Window window, Atom property, Atom type,
                                        int format) {
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType,
                         &actualFormat, &count, &after, &raw) != Success)
    return std::nullopt;
  // The buffer gets its owner before the checks, so the early return below does not leak it.
  RawProperty result{XMemory<unsigned char>(raw), count};
  // A missing property still returns Success, with type None. One of another type but the same
  // item size passes here with zero items, which is why callers test for emptiness before reading
  // the first value.
  if (actualType == None || actualFormat != format) return std::nullopt;
  return result;
}

}  // namespace

std::optional<std::vector<unsigned long>> X11Platform::CardinalProperty(Window window,
                                                                        Atom property, Atom type) {
  auto raw = ReadProperty(display(), window, property, type, 32);
  if (!raw) return std::nullopt;
  // Xlib stores 32-bit items as longs even where a long has 64 bits; reading them as 32-bit
  // integers would give every second value wrong there.
  const auto* values = reinterpret_cast<const unsigned long*>(raw->data.get());
  return std::vector<unsigned long>(values, values + raw->count);
}

std::optional<std::string> X11Platform::TextProperty(Window window, Atom property, Atom type) {
  auto raw = ReadProperty(display(), window, property, type, 8);
  if (!raw) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(raw->data.get()), raw->count);
}

bool X11Platform::HasProperty(Window window, Atom property) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* raw = nullptr;
  // A length of zero transfers no data: the reply's type alone tells whether the property exists,
  // whatever its size or format.
  if (XGetWindowProperty(display(), window, property, 0, 0, False, AnyPropertyType, &actualType,
                         &format, &count, &after, &raw) != Success)
    return false;
  // Xlib allocates a byte even for an empty read, so there is something to free.
  XMemory<unsigned char> data(raw);
  return actualType != None;
}

// A window without children gives an empty list; nullopt means that the query itself failed.
std::optional<std::vector<Window>> X11Platform::Children(Window window) {
  Window rootReturn = None, parent = None;
  Window* raw = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display(), window, &rootReturn, &parent, &raw, &count)) return std::nullopt;
  XMemory<Window> children(raw);
  return std::vector<Window>(children.get(), children.get() + count);
}

Window X11Platform::Parent(Window window) {
  Window rootReturn = None, parent = None;
  Window* raw = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display(), window, &rootReturn, &parent, &raw, &count)) return None;
  // The child list comes with the reply and has to be freed, though only the parent is wanted.
  XMemory<Window> children(raw);
  return parent;
}

// Climbs one parent per round trip: for client C in frame F on the root, Parent(C) is F and
// Parent(F) is the root, so F is returned. The root itself gives None, and so does a window that
// goes away during the climb.
Window X11Platform::RootChildOf(Window window) {
  while (window != None && window != root_) {
    const Window parent = Parent(window);
    if (parent == root_) return window;
    window = parent;
  }
  return None;
}

Window X11Platform::ClientOf(Window window) {
  // The client is the window that carries WM_STATE: the frame itself when
  // the window manager does not reparent, else the nearest such descendant.
  // A frame keeps its client for life, so the answer is kept while the
  // client still carries the property (one request instead of a walk).
  if (window == root_) return window;
  if (auto known = clientOf_.find(window); known != clientOf_.end()) {
    if (HasProperty(known->second, atoms_.wmState)) return known->second;
    clientOf_.erase(known);
  }
  // Breadth first, so that the nearest carrier wins over a deeper one; the limit of 256 windows
  // bounds the round trips spent on a large tree.
  std::deque<Window> queue{window};
  for (int visited = 0; !queue.empty() && visited < 256; ++visited) {
    const Window next = queue.front();
    queue.pop_front();
    if (HasProperty(next, atoms_.wmState)) {
      // Dropping the whole cache costs only new walks and keeps entries of closed windows from
      // piling up.
      if (clientOf_.size() > 1024) clientOf_.clear();
      clientOf_[window] = next;
      return next;
    }
    if (auto children = Children(next))
      queue.insert(queue.end(), children->begin(), children->end());
  }
  // Without a carrier the window stands for itself. That answer is not kept, so a WM_STATE set
  // later is still found.
  return window;
}

std::vector<WindowId> X11Platform::TopLevelWindows() {
  std::vector<Window> bottomToTop;
  if (auto clients = CardinalProperty(root_, atoms_.clientListStacking, XA_WINDOW)) {
    // The list names clients; callers work with the windows directly below the root. A client
    // already gone becomes None and is skipped below.
    for (unsigned long client : *clients) bottomToTop.push_back(RootChildOf(client));
  } else if (auto children = Children(root_)) {
    // No window manager list: the root's mapped children, by stacking.
    for (Window child : *children) {
      XWindowAttributes attributes;
      // Override-redirect windows, such as menus and tooltips, bypass the window manager and are
      // not counted as top-level windows here.
      if (XGetWindowAttributes(display(), child, &attributes) &&
          attributes.map_state == IsViewable && !attributes.override_redirect)
        bottomToTop.push_back(child);
    }
  }
  std::vector<WindowId> frontToBack;
  for (auto it = bottomToTop.rbegin(); it != bottomToTop.rend(); ++it) {
    if (*it == None) continue;
    // Two clients can share one frame: A, B, A from bottom to top becomes A, B from front to back,
    // the frame keeping its frontmost place.
    if (std::find(frontToBack.begin(), frontToBack.end(), *it) == frontToBack.end())
      frontToBack.push_back(*it);
  }
  return frontToBack;
}

std::string X11Platform::WindowClass(WindowId window) {
  if (window == kNoWindow) return {};
  XClassHint hint{};
  if (!XGetClassHint(display(), ClientOf(ToX(window)), &hint)) return {};
  // Xlib allocates both strings, so both are owned here although only the class is returned.
  XMemory<char> name(hint.res_name), className(hint.res_class);
  return className ? std::string(className.get()) : std::string();
}

std::string X11Platform::WindowTitle(WindowId window) {
  if (window == kNoWindow) return {};
  const Window client = ClientOf(ToX(window));
  // The UTF-8 title wins whenever it exists, even when empty; WM_NAME is the fallback, in whatever
  // encoding its property states.
  if (auto title = TextProperty(client, atoms_.netWmName, atoms_.utf8String)) return *title;
  XTextProperty property{};
  if (!XGetWMName(display(), client, &property)) return {};
  XMemory<unsigned char> value(property.value);
  char** list = nullptr;
  int count = 0;
  // Negative results are errors. A positive one counts characters that could not be converted, and
  // the list is still usable.
  if (Xutf8TextPropertyToTextList(display(), &property, &list, &count) < Success || !list)
    return {};
  std::string title = count > 0 && list[0] ? list[0] : "";
  XFreeStringList(list);
  return title;
}

std::string X11Platform::WindowRole(Window window) {
  if (window == None) return {};
  return TextProperty(ClientOf(window), atoms_.wmWindowRole, XA_STRING).value_or("");
}

namespace {

// A window's rectangle in root coordinates, its border included.
bool RootRect(Display* display, Window root, Window window, Rect& rect) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  int x = 0, y = 0;
  Window child = None;
  // The attributes give a position relative to the parent, which for a client in a frame is not
  // the screen position.
  if (!XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) return false;
  const int border = attributes.border_width;
  // The translated origin lies inside the border. With origin (100, 50), size 800x600 and border
  // 2, the result is 98, 48, 902, 652, right and bottom exclusive.
  rect = {x - border, y - border, x + attributes.width + border, y + attributes.height + border};
  return true;
}

}  // namespace

bool X11Platform::OuterRect(Window window, Rect& rect) {
  // A top-level window's outer rectangle is its client plus the decorations
  // that the window manager reports: a reparenting manager's frame window
  // may be larger than what it draws (invisible resize borders), and one
  // that draws no frame windows has only the client.
  if (Parent(window) == root_) {
    const Window client = ClientOf(window);
    auto extents = CardinalProperty(client, atoms_.netFrameExtents, XA_CARDINAL);
    // The order is left, right, top, bottom. A client at 105, 130, 905, 730 with extents 5, 5, 30,
    // 5 gives 100, 100, 910, 735.
    if (extents && extents->size() == 4) {
      if (!RootRect(display(), root_, client, rect)) return false;
      rect.left -= static_cast<int>((*extents)[0]);
      rect.right += static_cast<int>((*extents)[1]);
      rect.top -= static_cast<int>((*extents)[2]);
      rect.bottom += static_cast<int>((*extents)[3]);
      return true;
    }
  }
  // Also the path for windows inside a frame, which have no decorations of their own.
  return RootRect(display(), root_, window, rect);
}

bool X11Platform::GetWindowRect(WindowId window, Rect& rect) {
  if (window == kNoWindow) return false;
  return OuterRect(ToX(window), rect);
}

bool X11Platform::IsWindow(WindowId window) {
  if (window == kNoWindow) return false;
  XWindowAttributes attributes;
  return XGetWindowAttributes(display(), ToX(window), &attributes) != 0;
}

bool X11Platform::IsWindowVisible(WindowId window) {
  if (window == kNoWindow) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display(), ToX(window), &attributes)) return false;
  // A minimised window still counts as shown, as on desktops with a task bar.
  return attributes.map_state == IsViewable || IsMinimised(window);
}

bool X11Platform::IsMinimised(WindowId window) {
  if (window == kNoWindow) return false;
  const Window client = ClientOf(ToX(window));
  // WM_STATE is both the name and the type of this property; its first item is the state.
  auto state = CardinalProperty(client, atoms_.wmState, atoms_.wmState);
  if (state && !state->empty() && static_cast<long>((*state)[0]) == kIconicState) return true;
  // Some managers report a minimised window only through the hidden state, so both are asked.
  auto netState = CardinalProperty(client, atoms_.netWmState, XA_ATOM);
  return netState &&
         std::find(netState->begin(), netState->end(), atoms_.netWmStateHidden) != netState->end();
}

bool X11Platform::IsAuxiliaryWindow(WindowId window) {
  if (window == kNoWindow) return false;
  // A client may list several types; one auxiliary type among them is enough. A window that states
  // no type counts as an ordinary one.
  auto types = CardinalProperty(ClientOf(ToX(window)), atoms_.netWmWindowType, XA_ATOM);
  if (!types) return false;
  return std::any_of(types->begin(), types->end(), [&](unsigned long type) {
    return std::find(atoms_.auxiliaryTypes.begin(), atoms_.auxiliaryTypes.end(), type) !=
           atoms_.auxiliaryTypes.end();
  });
}

WindowId X11Platform::ForegroundWindow() {
  // When the manager publishes the property its answer is final, even when it says that no window
  // is active; the input focus is asked only without it.
  if (auto active = CardinalProperty(root_, atoms_.netActiveWindow, XA_WINDOW)) {
    if (active->empty() || (*active)[0] == None) return kNoWindow;
    return RootChildOf((*active)[0]);
  }
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display(), &focus, &revert);
  // PointerRoot is a special value, not a window, and must not reach the tree walk.
  if (focus == None || focus == PointerRoot) return kNoWindow;
  return RootChildOf(focus);
}

void X11Platform::SetForegroundWindow(WindowId window) {
  if (window == kNoWindow) return;
  if (HasProperty(root_, atoms_.netSupportingWmCheck)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = ClientOf(ToX(window));
    event.xclient.message_type = atoms_.netActiveWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    // Sent to the root with these masks, the message reaches the window manager, which selects for
    // them there. It decides whether to activate the window, so the change may come later or not
    // at all.
    XSendEvent(display(), root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    // Without such a manager the frame is raised, but the keyboard focus goes to the client inside
    // it.
    XRaiseWindow(display(), ToX(window));
    XSetInputFocus(display(), ClientOf(ToX(window)), RevertToParent, CurrentTime);
  }
  XFlush(display());
}

WindowId X11Platform::TopLevelAt(Point screen) {
  // The child of the root under the point is the top-level window the
  // server shows there.
  int x = 0, y = 0;
  Window child = None;
  // Translating from the root to itself leaves the point as it is; only the child it reports is
  // used.
  if (!XTranslateCoordinates(display(), root_, root_, screen.x, screen.y, &x, &y, &child))
    return kNoWindow;
  return child == None ? kNoWindow : child;
}

WindowId X11Platform::TopLevelOf(WindowId window) {
  if (window == kNoWindow) return kNoWindow;
  const Window top = RootChildOf(ToX(window));
  return top == None ? kNoWindow : top;
}

// Topmost siblings first, each followed at once by its own subtree: with children A below B, and C
// inside B, the order is B, C, A.
void X11Platform::DescendantsInto(Window window, std::vector<Window>& out) {
  auto children = Children(window);
  if (!children) return;
  for (auto it = children->rbegin(); it != children->rend(); ++it) {
    out.push_back(*it);
    DescendantsInto(*it, out);
  }
}

// The role and the class must both match before the tree is searched, so other windows of the same
// browser give false.
bool X11Platform::PageArea(WindowId window, Rect& page) {
  if (window == kNoWindow || WindowRole(ToX(window)) != kChromiumAppRole ||
      !NamesChromium(WindowClass(window)))
    return false;
  // The page is the app window's client: the first window inside the frame
  // whose class names the browser.
  std::vector<Window> inside;
  DescendantsInto(ToX(window), inside);
  for (Window child : inside) {
    if (NamesChromium(WindowClass(child))) return OuterRect(child, page);
  }
  return false;
}

bool X11Platform::ResizeWindow(WindowId window, int width, int height) {
  if (window == kNoWindow || width <= 0 || height <= 0) return false;
  Rect outer;
  if (!GetWindowRect(window, outer)) return false;
  // The window manager sizes its frame around the client: resize the client
  // by the change wanted of the outer rectangle.
  const Window client = ClientOf(ToX(window));
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display(), client, &attributes)) return false;
  // With a client 800 wide in an outer rectangle of 810, a wanted width of 1010 makes the client
  // 1000.
  const int clientWidth = attributes.width + width - outer.Width();
  const int clientHeight = attributes.height + height - outer.Height();
  // A wanted size no larger than the decorations leaves nothing for the client, and a negative
  // value would turn huge in the unsigned casts below.
  if (clientWidth <= 0 || clientHeight <= 0) return false;
  XResizeWindow(display(), client, static_cast<unsigned>(clientWidth),
                static_cast<unsigned>(clientHeight));
  XFlush(display());
  // True means that the request was sent; the window manager may still choose another size.
  return true;
}

}  // namespace tallowin::x11
