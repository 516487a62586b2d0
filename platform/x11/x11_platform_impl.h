#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/press_witness.h"
#include "platform/x11/x11_capture.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_overlay.h"

namespace tallowin::x11 {

// The atoms the backend reads, interned in one round trip.
struct Atoms {
  Atom clientListStacking, clientList, netWmName, utf8String, wmState, netWmState, netWmStateHidden,
      netActiveWindow, netWmWindowType, netFrameExtents, netSupportingWmCheck, wmWindowRole;
  std::vector<Atom> auxiliaryTypes;  // window types that never show a game
};

// An X11 desktop offers every capability: the window list, the pointer's
// state, and a click checked and pressed under one server grab.
class X11Platform : public Desktop,
                    public ScreenCapture,
                    public PointerDevice,
                    public KeyboardDevice,
                    public WindowList,
                    public HostServices {
 public:
  explicit X11Platform(DisplayHandle connection, bool readWindows = false);

  ScreenCapture& Capture() override { return *this; }
  PointerDevice& Pointer() override { return *this; }
  KeyboardDevice& Keyboard() override { return *this; }
  WindowList& Windows() override { return *this; }
  HostServices& Host() override { return *this; }
  DesktopOffers Offers() override {
    return {.windowList = true, .pointerState = true, .clickGuard = ClickGuard::kAtomic};
  }

  std::vector<WindowId> TopLevelWindows() override;
  std::string WindowClass(WindowId window) override;
  std::string WindowTitle(WindowId window) override;
  bool GetWindowRect(WindowId window, Rect& rect) override;
  bool IsWindow(WindowId window) override;
  bool IsWindowVisible(WindowId window) override;
  bool IsMinimised(WindowId window) override;
  bool IsAuxiliaryWindow(WindowId window) override;
  WindowId ForegroundWindow() override;
  void SetForegroundWindow(WindowId window) override;
  WindowId TopLevelAt(Point screen) override;
  WindowId TopLevelOf(WindowId window) override;
  bool ResizeWindow(WindowId window, int width, int height) override;
  bool PageArea(WindowId window, Rect& page) override;

  bool CaptureScreen(const Rect& inclusive, Bitmap& out) override;
  int ScreenWidth() override;
  int ScreenHeight() override;

  void MoveCursor(Point screen) override;
  ClickResult ClickAt(const ClickRequest& request) override;
  void SendKeyChord(const KeyChord& chord) override;
  bool IsButtonDown(MouseButton button) override;
  Point CursorPosition() override;
  bool ButtonsSwapped() override;

  std::uint32_t TickCount() override;
  void Sleep(std::uint32_t milliseconds) override;
  void PumpMessages() override;
  void SetMessagePump(std::function<void()> pump) override { pump_ = std::move(pump); }

  std::string ProgramPath() override;
  std::string SessionNotice() override;
  // On an X11 desktop with the Shape and Composite extensions; not on
  // XWayland, whose windows are read one by one and placed by the
  // compositor.
  HintOverlay* Overlay() override;

 private:
  Display* display() const { return display_.get(); }
  void SendButton(MouseButton button, bool press);
  // The capture put together from the viewable top-level windows, back to
  // front, each read from its client with the client's visual and depth;
  // `painted` tells whether any window gave a pixel that is not black.
  bool ComposeFromWindows(const Rect& inclusive, Bitmap& out, bool& painted);
  // Copies what `window`'s client shows of the inclusive rectangle into `out`
  // (a capture of that rectangle), within `clip` (exclusive) when one is
  // given.
  bool CopyWindowArea(Window window, const Rect& inclusive, Bitmap& out, bool& painted,
                      const Rect* clip = nullptr);
  // The game's own pixels where the hint marker covers a capture.
  void UncoverMarker(const Rect& inclusive, Bitmap& out);
  // Under a server grab: the game's top-level window, None when it is gone;
  // why the pointer may not be pressed at `screen` now, nullopt when it may.
  Window LiveTopLevel(WindowId game);
  std::optional<ClickResult> PointerRefusal(Window gameTop, Point screen);
  // After the press: the top-level window that took it, the game's unless
  // another client was seen to get it (a replay gave it to its window).
  Window PressRecipient(PressWitness& witness, const ClickRequest& request, Window gameTop,
                        XID gameClient);
  unsigned LogicalButton(unsigned physical);  // after the pointer mapping
  // Moves the pointer just outside the top-level window that holds `window`.
  void MoveOff(Window window, Point screen);

  // 32-bit property values (Xlib hands them out as longs); nullopt when the
  // property is missing or the window is gone.
  std::optional<std::vector<unsigned long>> CardinalProperty(Window window, Atom property,
                                                             Atom type);
  std::optional<std::string> TextProperty(Window window, Atom property, Atom type);
  bool HasProperty(Window window, Atom property);

  std::optional<std::vector<Window>> Children(Window window);  // bottom to top
  Window Parent(Window window);                                // None when gone
  Window RootChildOf(Window window);  // the child of the root that holds it
  Window ClientOf(Window window);     // the application window inside a frame
  bool OuterRect(Window window, Rect& rect);
  std::string WindowRole(Window window);                          // what the client says it is for
  void DescendantsInto(Window window, std::vector<Window>& out);  // depth first

  DisplayHandle display_;
  Window root_;
  std::unordered_map<Window, Window> clientOf_;  // frame -> client, see ClientOf
  Atoms atoms_;
  ScreenCapturer capturer_;
  std::unique_ptr<PressWitness> witness_;  // none without the RECORD extension
  bool hasXTest_ = false;
  bool readWindows_ = false;  // the root cannot be read: captures compose windows
  bool xwayland_ = false;     // the server is an XWayland one
  // In a Wayland session (XWayland, which not every version announces as
  // such): a black root may be one that cannot be read.
  bool waylandSession_ = false;
  std::function<void()> pump_;
  // Last, so that it goes before the connection does.
  std::unique_ptr<X11HintOverlay> overlay_;
};

}  // namespace tallowin::x11
