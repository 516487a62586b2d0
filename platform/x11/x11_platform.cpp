#include "platform/x11/x11_platform.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <time.h>

#include <array>
#include <chrono>
#include <thread>

#include "platform/session.h"
#include "platform/x11/x11_platform_impl.h"

namespace tallowin {

namespace x11 {

namespace {

Atoms InternAtoms(Display* display) {
  const char* names[] = {"_NET_CLIENT_LIST_STACKING",
                         "_NET_CLIENT_LIST",
                         "_NET_WM_NAME",
                         "UTF8_STRING",
                         "WM_STATE",
                         "_NET_WM_STATE",
                         "_NET_WM_STATE_HIDDEN",
                         "_NET_ACTIVE_WINDOW",
                         "_NET_WM_WINDOW_TYPE",
                         "_NET_FRAME_EXTENTS",
                         "_NET_SUPPORTING_WM_CHECK",
                         "WM_WINDOW_ROLE",
                         "_NET_WM_WINDOW_TYPE_DOCK",
                         "_NET_WM_WINDOW_TYPE_DESKTOP",
                         "_NET_WM_WINDOW_TYPE_TOOLBAR",
                         "_NET_WM_WINDOW_TYPE_MENU",
                         "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                         "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                         "_NET_WM_WINDOW_TYPE_UTILITY",
                         "_NET_WM_WINDOW_TYPE_SPLASH",
                         "_NET_WM_WINDOW_TYPE_NOTIFICATION",
                         "_NET_WM_WINDOW_TYPE_TOOLTIP"};
  constexpr int kCount = sizeof(names) / sizeof(names[0]);
  constexpr int kFirstType = 12;
  std::array<Atom, kCount> atoms{};
  XInternAtoms(display, const_cast<char**>(names), kCount, False, atoms.data());
  Atoms result{atoms[0], atoms[1], atoms[2], atoms[3],  atoms[4],  atoms[5], atoms[6],
               atoms[7], atoms[8], atoms[9], atoms[10], atoms[11], {}};
  result.auxiliaryTypes.assign(atoms.begin() + kFirstType, atoms.end());
  return result;
}

KeySym KeySymOf(Key key) {
  switch (key) {
    case Key::kDigit0:
      return XK_0;
    case Key::kPlus:
      return XK_equal;  // the key that carries plus; Ctrl+= zooms in
    case Key::kMinus:
      return XK_minus;
  }
  return NoSymbol;
}

// X numbers the physical buttons 1 (left), 2 (middle) and 3 (right).
unsigned PhysicalButton(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return 1;
    case MouseButton::kMiddle:
      return 2;
    case MouseButton::kRight:
      return 3;
  }
  return 0;
}

}  // namespace

X11Platform::X11Platform(DisplayHandle connection, bool readWindows)
    : display_(std::move(connection)),
      root_(DefaultRootWindow(display_.get())),
      atoms_(InternAtoms(display_.get())),
      capturer_(display_.get()),
      readWindows_(readWindows) {
  int event = 0, error = 0, major = 0, minor = 0;
  hasXTest_ = XTestQueryExtension(display(), &event, &error, &major, &minor) == True;
  witness_ = PressWitness::Open(display());
  int opcode = 0;
  xwayland_ = XQueryExtension(display(), "XWAYLAND", &opcode, &event, &error) == True;
  waylandSession_ = IsWaylandSession(SessionFromEnvironment(xwayland_));
  overlay_ = std::make_unique<X11HintOverlay>(display());
}

HintOverlay* X11Platform::Overlay() {
  if (!overlay_->Available() || waylandSession_ || readWindows_) return nullptr;
  return overlay_.get();
}

int X11Platform::ScreenWidth() {
  return DisplayWidth(display(), DefaultScreen(display()));
}

int X11Platform::ScreenHeight() {
  return DisplayHeight(display(), DefaultScreen(display()));
}

void X11Platform::MoveCursor(Point screen) {
  if (!hasXTest_) return;
  XTestFakeMotionEvent(display(), DefaultScreen(display()), screen.x, screen.y, CurrentTime);
  XFlush(display());
}

Window X11Platform::LiveTopLevel(WindowId game) {
  if (game == kNoWindow) return None;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display(), static_cast<Window>(game), &attributes)) return None;
  return RootChildOf(static_cast<Window>(game));
}

std::optional<ClickResult> X11Platform::PointerRefusal(Window gameTop, Point screen) {
  // The child of the root that the query names holds the window the server
  // itself found under the pointer, the one a press goes to: input shapes
  // count, and so does an input-only window that shows nothing.
  Window rootReturn = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(display(), root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask))
    return ClickResult::kPointerMoved;  // on another screen
  if (rootX != screen.x || rootY != screen.y) return ClickResult::kPointerMoved;
  if (child != gameTop) return ClickResult::kOtherWindow;
  return std::nullopt;
}

ClickResult X11Platform::ClickAt(const ClickRequest& request) {
  if (!hasXTest_ || PhysicalButton(request.button) == 0) return ClickResult::kNoInput;
  {
    // The move with a first check: a click that cannot land is given up
    // before its wait.
    ServerGrab grab(display());
    const Window gameTop = LiveTopLevel(request.game);
    if (gameTop == None) return ClickResult::kWindowGone;
    if (CursorPosition() != request.screen) {
      XTestFakeMotionEvent(display(), DefaultScreen(display()), request.screen.x, request.screen.y,
                           CurrentTime);
      XSync(display(), False);
    }
    if (auto refused = PointerRefusal(gameTop, request.screen)) return *refused;
  }
  // The recording of where the press goes starts before the wait (it takes
  // a round trip) and ends with the click.
  struct Recording {
    PressWitness* witness;
    ~Recording() {
      if (witness) witness->Stop();
    }
  } recording{witness_ && witness_->Start() ? witness_.get() : nullptr};
  // No grab during the wait: the browser must be free to take the move in
  // before the press comes.
  Sleep(request.pressDelayMs);

  // The check and the press as one step. What still gets between them is a
  // real mouse moved within that one round trip: the server takes device
  // input even while grabbed.
  Window gameTop = None;
  XID gameClient = 0;
  {
    ServerGrab grab(display());
    gameTop = LiveTopLevel(request.game);
    if (gameTop == None) return ClickResult::kWindowGone;
    if (auto refused = PointerRefusal(gameTop, request.screen)) return *refused;
    if (recording.witness) {
      recording.witness->Take();  // what came before the press
      gameClient = recording.witness->ClientOf(ClientOf(gameTop));
    }
    if (request.beforePress) request.beforePress();
    SendButton(request.button, true);
    if (!recording.witness) {
      // Nothing tells where the press goes: released under the same grab.
      Sleep(request.holdMs);
      SendButton(request.button, false);
      XSync(display(), False);
      return ClickResult::kPressed;
    }
    XSync(display(), False);
  }
  // A window manager's grab may hold the press until after the ungrab and
  // then replay it to whatever window is under the pointer by then: the
  // release waits until the press's recipient is known.
  const std::uint32_t pressed = TickCount();
  const Window taker = PressRecipient(*recording.witness, request, gameTop, gameClient);
  const std::uint32_t held = TickCount() - pressed;
  if (held < request.holdMs) Sleep(request.holdMs - held);
  const bool elsewhere = taker != None && taker != gameTop;
  // Off another program's window, its toolkit sees no click completed.
  if (elsewhere) MoveOff(taker, request.screen);
  SendButton(request.button, false);
  XSync(display(), False);
  return elsewhere ? ClickResult::kPressedElsewhere : ClickResult::kPressed;
}

Window X11Platform::PressRecipient(PressWitness& witness, const ClickRequest& request,
                                   Window gameTop, XID gameClient) {
  // Each delivery of the press carries its server time: the first one seen
  // names the press, and a delivery of another time is another press (the
  // user's). A press the window manager took first is waited for until it
  // comes back: a replay comes a few milliseconds after the ungrab, but a
  // busy desktop's manager may take longer, and a release sent meanwhile
  // would complete the click wherever the replay then lands. The window
  // under the pointer afterwards tells nothing sure: a window that came up
  // after the press reached the game is there too.
  constexpr std::uint32_t kDeliveryWaitMs = 30;
  constexpr std::uint32_t kReplayWaitMs = 1000;
  const unsigned physical = PhysicalButton(request.button);
  const unsigned logical = LogicalButton(physical);
  const XID managerClient = witness.ClientOf(gameTop);
  std::optional<unsigned long> pressTime;
  bool managerHolds = false;
  const std::uint32_t start = TickCount();
  for (;;) {
    for (const PressDelivery& delivery : witness.Take()) {
      if (delivery.button != logical && delivery.button != physical) continue;
      if (delivery.root && *delivery.root != request.screen) continue;
      if (pressTime && delivery.time != *pressTime) continue;
      pressTime = delivery.time;
      if (delivery.client == gameClient) return gameTop;
      // Delivered to a client that neither owns the game nor manages its
      // frame: that client's window has the press.
      if (delivery.client != managerClient) return RootChildOf(delivery.window);
      managerHolds = true;
    }
    if (TickCount() - start >= (managerHolds ? kReplayWaitMs : kDeliveryWaitMs)) return gameTop;
    Sleep(1);
  }
}

unsigned X11Platform::LogicalButton(unsigned physical) {
  // The pointer mapping turns the physical button into the one clients are
  // told of: 3 is 1 for a left-handed user.
  unsigned char map[32] = {};
  const int count = XGetPointerMapping(display(), map, sizeof map);
  return physical >= 1 && static_cast<int>(physical) <= count ? map[physical - 1] : physical;
}

void X11Platform::MoveOff(Window window, Point screen) {
  Rect outer;
  const Window top = RootChildOf(window);
  if (top == None || !OuterRect(top, outer)) return;
  // Just past the nearer side edge, clamped to the screen.
  const bool left = screen.x - outer.left <= outer.right - screen.x;
  int x = left ? outer.left - 1 : outer.right;
  if (x < 0) x = outer.right;
  if (x >= ScreenWidth()) x = outer.left - 1;
  if (x < 0 || x >= ScreenWidth()) {
    // The window spans the screen's width: above or below it instead.
    x = screen.x;
    const int y = outer.top > 0 ? outer.top - 1 : outer.bottom;
    MoveCursor({x, std::min(y, ScreenHeight() - 1)});
    return;
  }
  MoveCursor({x, screen.y});
}

void X11Platform::SendButton(MouseButton button, bool press) {
  // Physical buttons: the server's pointer mapping applies, as for a real
  // mouse.
  const unsigned physical = PhysicalButton(button);
  if (!hasXTest_ || physical == 0) return;
  XTestFakeButtonEvent(display(), physical, press ? True : False, CurrentTime);
  XFlush(display());
}

void X11Platform::SendKeyChord(const KeyChord& chord) {
  if (!hasXTest_) return;
  const KeySym symbol = KeySymOf(chord.key);
  const KeyCode key = symbol == NoSymbol ? 0 : XKeysymToKeycode(display(), symbol);
  const KeyCode control = chord.control ? XKeysymToKeycode(display(), XK_Control_L) : 0;
  // A chord without its modifier would type the bare key into the page.
  if (key == 0 || (chord.control && control == 0)) return;
  if (chord.control) XTestFakeKeyEvent(display(), control, True, CurrentTime);
  XTestFakeKeyEvent(display(), key, True, CurrentTime);
  XTestFakeKeyEvent(display(), key, False, CurrentTime);
  if (chord.control) XTestFakeKeyEvent(display(), control, False, CurrentTime);
  XFlush(display());
}

bool X11Platform::IsButtonDown(MouseButton button) {
  Window rootReturn = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(display(), root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask))
    return false;
  const int physical = static_cast<int>(PhysicalButton(button));
  if (physical == 0) return false;
  unsigned char map[32] = {};
  const int count = XGetPointerMapping(display(), map, sizeof map);
  const int logical = physical <= count ? map[physical - 1] : physical;
  if (logical < 1 || logical > 5) return false;  // disabled, or no state bit
  return (mask & (Button1Mask << (logical - 1))) != 0;
}

Point X11Platform::CursorPosition() {
  Window rootReturn = None, child = None;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  XQueryPointer(display(), root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &mask);
  return {rootX, rootY};
}

bool X11Platform::ButtonsSwapped() {
  unsigned char map[32] = {};
  const int count = XGetPointerMapping(display(), map, sizeof map);
  return count >= 3 && map[0] == 3;
}

std::uint32_t X11Platform::TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::uint64_t ms =
      std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

void X11Platform::Sleep(std::uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void X11Platform::PumpMessages() {
  if (pump_) pump_();
}

std::string X11Platform::ProgramPath() {
  return RunningProgramPath();
}

std::string X11Platform::SessionNotice() {
  // Inside a Wayland session this connection sees the X11 windows only.
  return UnsupportedSessionText(SessionFromEnvironment(xwayland_));
}

}  // namespace x11

std::unique_ptr<Desktop> OpenX11Platform(const char* displayName, X11Capture capture) {
  x11::DisplayHandle display = x11::OpenTrappedDisplay(displayName);
  if (!display) return nullptr;
  return std::make_unique<x11::X11Platform>(std::move(display), capture == X11Capture::kWindows);
}

}  // namespace tallowin
