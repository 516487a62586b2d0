#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"

// The desktop as the program sees it: a few small capabilities, each offered
// by a backend as far as that desktop allows, and said plainly where it does
// not (Desktop::Offers). They are handed to whoever needs them; only a
// program's main() (or a test) opens a desktop.

namespace tallowin {

// A top-level window of the desktop. 0 is no window.
using WindowId = std::uint64_t;
inline constexpr WindowId kNoWindow = 0;

// Physical mouse buttons; with swapped buttons the right one is the primary
// button.
enum class MouseButton { kLeft, kRight, kMiddle };

// Keys by what they mean to this program, not by any keyboard's codes.
// kPlus is the key that carries the plus sign (on most layouts the = key).
enum class Key { kDigit0, kPlus, kMinus };

// One key pressed and released while the named modifiers are held.
struct KeyChord {
  bool control = false;
  Key key = Key::kDigit0;
  friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// What became of a click that ClickAt was asked for.
enum class ClickResult {
  kPressed,  // pressed and released on the game window
  // Pressed, but another program's window took the press (a window manager
  // replayed it to a window that came up under the pointer): the pointer
  // was taken off that window before the release, so no click completed.
  kPressedElsewhere,
  kPointerMoved,  // the pointer was not where the click put it: someone else moved it
  kOtherWindow,   // another window (of any kind, seen or not) is on top at the point
  kWindowGone,    // the game window no longer exists
  kNoInput,       // the desktop cannot send input
};
const char* ClickResultName(ClickResult result);

// How closely a backend's click check and its press belong together.
enum class ClickGuard {
  // The check and the press are one step that no other program can come
  // between (an X server grab); a press that a window manager intercepts
  // and replays is followed to where it finally went.
  kAtomic,
  // The press follows the check as closely as the desktop allows, and
  // carries its own position; a window that appears in between may still
  // take it.
  kBestEffort,
};
const char* ClickGuardName(ClickGuard guard);

// One click on the game window at a screen point.
struct ClickRequest {
  WindowId game = kNoWindow;  // the game's top-level window
  Point screen;
  MouseButton button = MouseButton::kLeft;
  std::uint32_t pressDelayMs = 0;  // from the move to the press
  // From the press to the release; kept short, since the X backend holds
  // the server (the whole desktop) through it.
  std::uint32_t holdMs = 8;
  // Runs right before the press, under the same guard as the check: what it
  // reads of the desktop is what the press lands on. For a recorder.
  std::function<void()> beforePress = {};
};

// Copies of the screen.
class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // Copies the inclusive screen rectangle into `out`; parts outside the
  // screen come out black. False (and `out` empty) for an empty rectangle.
  virtual bool CaptureScreen(const Rect& inclusive, Bitmap& out) = 0;
  virtual int ScreenWidth() = 0;  // primary display
  virtual int ScreenHeight() = 0;
};

// The mouse pointer, shared with the user.
class PointerDevice {
 public:
  virtual ~PointerDevice() = default;
  // Moves to a screen pixel in one move.
  virtual void MoveCursor(Point screen) = 0;
  // The click of a move: moves the pointer to the point (no motion when it is
  // there already) and waits pressDelayMs; then checks that the pointer is
  // exactly at the point and that the top-level window under it is the
  // game's, and only then presses, holds and releases - with the guard that
  // Desktop::Offers names. Any other finding sends no press and is the
  // answer; the pointer is then left where it is.
  virtual ClickResult ClickAt(const ClickRequest& request) = 0;
  // Where the pointer is; where it was last put when the desktop does not
  // tell (Desktop::Offers).
  virtual Point CursorPosition() = 0;
  // The physical state of a button now; false when the desktop does not tell.
  virtual bool IsButtonDown(MouseButton button) = 0;
  virtual bool ButtonsSwapped() = 0;
};

// Key chords. A chord holds its modifiers down around the key and lets them
// go in reverse order; nothing at all is sent when one of its keys is missing
// from the keyboard.
class KeyboardDevice {
 public:
  virtual ~KeyboardDevice() = default;
  virtual void SendKeyChord(const KeyChord& chord) = 0;
};

// The desktop's top-level windows. Rectangles are outer rectangles in screen
// coordinates, right and bottom exclusive.
class WindowList {
 public:
  virtual ~WindowList() = default;
  virtual std::vector<WindowId> TopLevelWindows() = 0;  // front to back
  // The class (X11) or app id (Wayland) as the browser table names it.
  virtual std::string WindowClass(WindowId window) = 0;
  virtual std::string WindowTitle(WindowId window) = 0;
  virtual bool GetWindowRect(WindowId window, Rect& rect) = 0;
  virtual bool IsWindow(WindowId window) = 0;
  // Shown on the desktop; a minimised window still counts as shown.
  virtual bool IsWindowVisible(WindowId window) = 0;
  virtual bool IsMinimised(WindowId window) = 0;
  // Docks, panels, desktops, menus, tool palettes, splash screens,
  // notifications and tooltips: windows that never show a game.
  virtual bool IsAuxiliaryWindow(WindowId window) = 0;
  virtual WindowId ForegroundWindow() = 0;
  virtual void SetForegroundWindow(WindowId window) = 0;
  // The top-level window that shows at a screen point; kNoWindow where
  // only the desktop's background is.
  virtual WindowId TopLevelAt(Point screen) = 0;
  // The top-level window that holds a window of this program (the frame a
  // window manager put around it), the window itself when it is one;
  // kNoWindow when it is gone.
  virtual WindowId TopLevelOf(WindowId window) = 0;
  // Sets the outer size; false where the desktop sizes windows itself.
  virtual bool ResizeWindow(WindowId window, int width, int height) = 0;
  // The part of a browser's app window that is exactly its page (a
  // Chromium --app window), in screen coordinates; false for any other
  // window.
  virtual bool PageArea(WindowId window, Rect& page) = 0;
  // This program's own top-level windows in the list, front to back, where
  // the desktop tells which process a window is of; empty where it does not
  // (an X11 client knows its windows by their ids).
  virtual std::vector<WindowId> OwnWindows() { return {}; }
  // Moves one of this program's own windows, its outer top-left corner to
  // `topLeft`, where the program cannot place itself (a Wayland client);
  // false for any other window, or where the desktop offers no such move.
  virtual bool MoveOwnWindow(WindowId window, Point topLeft) {
    (void)window;
    (void)topLeft;
    return false;
  }
};

// A marker drawn over the game itself where the next click goes: a small
// window of this program's that takes no input (every press passes through
// it to the game), is no top-level window of the window list, and never
// shows in the captures the program reads. Only desktops that can promise
// all of that offer one (Desktop::HintOverlay).
class HintOverlay {
 public:
  virtual ~HintOverlay() = default;
  // Shows the marker centred on a screen point over the game's top-level
  // window `game`, or moves it there; false when it cannot be shown (the
  // window is gone).
  virtual bool ShowAt(WindowId game, Point screen) = 0;
  virtual void Hide() = 0;
  virtual bool Showing() const = 0;
  // Where the marker shows, in screen coordinates; empty while hidden.
  virtual Rect Area() const = 0;
  // The overlay's own window, kNoWindow before it was first shown.
  virtual WindowId Window() const = 0;
};

// What the program's host gives it: the clock, waits, the message pump of
// its user interface (or of a test), and its own file.
class HostServices {
 public:
  virtual ~HostServices() = default;
  virtual std::uint32_t TickCount() = 0;  // milliseconds, wraps
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Runs the host's message pump once; the host (the GUI, or a test)
  // installs it with SetMessagePump. Without one it does nothing.
  virtual void PumpMessages() = 0;
  virtual void SetMessagePump(std::function<void()> pump) = 0;
  virtual std::string ProgramPath() = 0;  // the running program's file
};

// What a desktop backend can do, for the controller and the games to ask.
struct DesktopOffers {
  // Windows can be listed, placed and activated (Desktop::Windows is real).
  bool windowList = false;
  // The pointer's real buttons and position can be read: without them,
  // holding the button still to stop auto-play cannot work.
  bool pointerState = false;
  ClickGuard clickGuard = ClickGuard::kBestEffort;
};

// One desktop backend with its capabilities. Every call is made on the
// user-interface thread.
class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual ScreenCapture& Capture() = 0;
  virtual PointerDevice& Pointer() = 0;
  virtual KeyboardDevice& Keyboard() = 0;
  // Without a window list (Offers().windowList false) this knows none of the
  // desktop's windows: it lists none, or only the whole screen as one window
  // in which the game is searched for by its pictures.
  virtual WindowList& Windows() = 0;
  virtual HostServices& Host() = 0;
  virtual DesktopOffers Offers() = 0;
  // Why the game may stay unseen here, said plainly to the user in place of
  // "Game Not Found" (a Wayland session whose own windows this backend
  // cannot see); empty when nothing stands in the way.
  virtual std::string SessionNotice() { return {}; }
  // The marker over the game, where the desktop allows one; null elsewhere
  // (the board display then shows the hint alone).
  virtual HintOverlay* Overlay() { return nullptr; }
};

// The window list of a desktop that has none: no window, none known.
class AbsentWindowList : public WindowList {
 public:
  std::vector<WindowId> TopLevelWindows() override { return {}; }
  std::string WindowClass(WindowId) override { return {}; }
  std::string WindowTitle(WindowId) override { return {}; }
  bool GetWindowRect(WindowId, Rect&) override { return false; }
  bool IsWindow(WindowId) override { return false; }
  bool IsWindowVisible(WindowId) override { return false; }
  bool IsMinimised(WindowId) override { return false; }
  bool IsAuxiliaryWindow(WindowId) override { return false; }
  WindowId ForegroundWindow() override { return kNoWindow; }
  void SetForegroundWindow(WindowId) override {}
  WindowId TopLevelAt(Point) override { return kNoWindow; }
  WindowId TopLevelOf(WindowId) override { return kNoWindow; }
  bool ResizeWindow(WindowId, int, int) override { return false; }
  bool PageArea(WindowId, Rect&) override { return false; }
};

// The running program's file as the system names it; empty when unknown.
// The backends answer ProgramPath with it; tools that run on the fake
// desktop hand it on.
std::string RunningProgramPath();

}  // namespace tallowin
