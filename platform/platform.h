#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin {

// A top-level or child window of the desktop. 0 is no window.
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
  kPressed,       // pressed and released on the game window
  kPointerMoved,  // the pointer was not where the click put it: someone else moved it
  kOtherWindow,   // another window (of any kind, seen or not) is on top at the point
  kWindowGone,    // the game window no longer exists
  kNoInput,       // the platform cannot send input
};
const char* ClickResultName(ClickResult result);

// One click on the game window at a screen point.
struct ClickRequest {
  WindowId game = kNoWindow;  // the game's top-level window, or its client inside a frame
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

// What the system needs of the machine it runs on. The real backend talks to
// an X11 display; the fake one is driven by tests. Every call is made on the
// user-interface thread.
class Platform {
 public:
  virtual ~Platform() = default;

  // Windows. Rectangles are outer rectangles in screen coordinates, right and
  // bottom exclusive.
  virtual std::vector<WindowId> TopLevelWindows() = 0;  // front to back
  virtual std::string WindowClass(WindowId window) = 0;
  virtual std::string WindowTitle(WindowId window) = 0;
  // What the application says the window is for ("browser", "pop-up", ...);
  // empty when it says nothing.
  virtual std::string WindowRole(WindowId window) = 0;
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
  virtual WindowId WindowFromPoint(Point screen) = 0;
  // kNoWindow for a top-level window (and for the desktop).
  virtual WindowId ParentWindow(WindowId window) = 0;
  virtual std::vector<WindowId> Descendants(WindowId window) = 0;         // depth first
  virtual bool ResizeWindow(WindowId window, int width, int height) = 0;  // size only
  virtual WindowId DesktopWindow() = 0;

  // Screen: copy the inclusive screen rectangle into `out`; parts outside the
  // screen come out black. False (and `out` empty) for an empty rectangle.
  virtual bool CaptureScreen(const Rect& inclusive, Bitmap& out) = 0;
  virtual int ScreenWidth() = 0;  // primary display
  virtual int ScreenHeight() = 0;

  // Input. Moves go to a screen pixel; presses and releases act where the
  // cursor is. A chord holds its modifiers down around the key and lets them
  // go in reverse order; nothing at all is sent when one of its keys is
  // missing from the keyboard.
  virtual void MoveCursor(Point screen) = 0;
  // The click of a move: moves the pointer to the point (no motion when it is
  // there already) and waits pressDelayMs; then, as one step that no other
  // program can come between, checks that the pointer is exactly at the point
  // and that the top-level window under it is the game's, and only then
  // presses, holds and releases. Any other finding sends no press and is the
  // answer; the pointer is then left where it is.
  virtual ClickResult ClickAt(const ClickRequest& request) = 0;
  virtual void Press(MouseButton button) = 0;
  virtual void Release(MouseButton button) = 0;
  virtual void SendKeyChord(const KeyChord& chord) = 0;
  virtual bool IsButtonDown(MouseButton button) = 0;  // physical state, now
  virtual Point CursorPosition() = 0;
  virtual bool ButtonsSwapped() = 0;

  // Time and the host's message pump.
  virtual std::uint32_t TickCount() = 0;  // milliseconds, wraps
  virtual void Sleep(std::uint32_t milliseconds) = 0;
  // Runs the host's message pump once; the host (the GUI, or a test)
  // installs it with SetMessagePump. Without one it does nothing.
  virtual void PumpMessages() = 0;
  virtual void SetMessagePump(std::function<void()> pump) = 0;

  // Files.
  virtual std::string ProgramPath() = 0;  // the running program's file

  // The desktop: why the game may stay unseen here, said plainly to the user
  // in place of "Game Not Found" (a Wayland session whose own windows this
  // platform cannot see); empty when nothing stands in the way.
  virtual std::string SessionNotice() { return {}; }
};

// The top-level window that holds `window` (itself when it is one), walking
// up its parents; bounded, so a tree that changes under the walk cannot loop.
WindowId TopLevelOf(Platform& platform, WindowId window);

// The running program's file as the system names it; empty when unknown.
// The backends answer ProgramPath with it; tools that install the fake
// platform hand it on.
std::string RunningProgramPath();

// The platform the process runs on. Set once by the program's start (or by a
// test) before any screen reading or input; not owned here.
Platform& CurrentPlatform();

// Installs a platform for the lifetime of the guard and puts the previous one
// back afterwards.
class ScopedPlatform {
 public:
  explicit ScopedPlatform(Platform& platform);
  ~ScopedPlatform();
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  Platform* previous_;
};

}  // namespace tallowin
