#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/platform.h"

namespace tallowin {

// What a test says about one fake window.
struct FakeWindow {
  std::string className;
  std::string title;
  Rect rect;  // outer rectangle, screen coordinates, right and bottom exclusive
  bool visible = true;
  bool minimised = false;
  bool auxiliary = false;  // a dock, panel, menu, tooltip and the like
  std::string role = {};   // what the application says the window is for
  // One of the program's own windows, as a desktop that tells each window's
  // process lists it (OwnWindows), and moves it for the program.
  bool own = false;
};

// The input the fake receives, in the platform's terms.
struct CursorMove {
  Point to;  // as asked; the cursor itself stays on the screen
  friend bool operator==(const CursorMove&, const CursorMove&) = default;
};
struct ButtonPress {
  MouseButton button;
  friend bool operator==(const ButtonPress&, const ButtonPress&) = default;
};
struct ButtonRelease {
  MouseButton button;
  friend bool operator==(const ButtonRelease&, const ButtonRelease&) = default;
};
using MouseEvent = std::variant<CursorMove, ButtonPress, ButtonRelease>;
using InputEvent = std::variant<CursorMove, ButtonPress, ButtonRelease, KeyChord>;

// One input event as the fake received it.
struct SentInput {
  InputEvent event;
  Point cursor;            // where the cursor was once the event took effect
  std::uint32_t tick = 0;  // the clock when it was sent
};

// One ClickAt as the fake answered it.
struct FakeClick {
  WindowId game = kNoWindow;
  Point screen;
  ClickResult result = ClickResult::kPressed;
};

// The marker over the game as a fake desktop keeps it: where it shows, and
// every showing and hiding in order, for a test to read.
class FakeHintOverlay : public HintOverlay {
 public:
  static constexpr WindowId kWindow = 1;  // below the fake's window ids

  struct Step {
    bool shown = false;
    WindowId game = kNoWindow;  // for a showing
    Point at;
    friend bool operator==(const Step&, const Step&) = default;
  };

  explicit FakeHintOverlay(WindowList& windows) : windows_(windows) {}

  bool ShowAt(WindowId game, Point screen) override;
  void Hide() override;
  bool Showing() const override { return showing_; }
  Rect Area() const override;
  WindowId Window() const override { return kWindow; }

  Point At() const { return at_; }
  const std::vector<Step>& Steps() const { return steps_; }
  void ClearSteps() { steps_.clear(); }

 private:
  WindowList& windows_;
  bool showing_ = false;
  Point at_{-1, -1};
  std::vector<Step> steps_;
};

// A machine driven entirely by the test: windows with a z-order, a screen
// made of pictures, a cursor and buttons, a clock that moves only when the
// code sleeps or the test advances it, and a log of all input sent. It offers
// what an X11 desktop offers unless the test says otherwise (SetOffers): a
// desktop without a window list, or one that cannot read the pointer.
class FakePlatform : public Desktop,
                     public ScreenCapture,
                     public PointerDevice,
                     public KeyboardDevice,
                     public WindowList,
                     public HostServices {
 public:
  explicit FakePlatform(int screenWidth = 1920, int screenHeight = 1080);

  // What the desktop offers. Without a window list Windows() knows no
  // window; without pointer state no button reads as down.
  void SetOffers(const DesktopOffers& offers) { offers_ = offers; }

  // Desktop.
  ScreenCapture& Capture() override { return *this; }
  PointerDevice& Pointer() override { return *this; }
  KeyboardDevice& Keyboard() override { return *this; }
  WindowList& Windows() override;
  HostServices& Host() override { return *this; }
  DesktopOffers Offers() override { return offers_; }
  std::string SessionNotice() override { return sessionNotice_; }
  // No overlay unless the test offers one (OfferOverlay).
  HintOverlay* Overlay() override { return overlayOffered_ ? &overlay_ : nullptr; }
  void OfferOverlay(bool offered) { overlayOffered_ = offered; }
  FakeHintOverlay& FakeOverlay() { return overlay_; }

  // Windows. A new top-level window goes in front of the others, a new child
  // in front of its siblings. Ids are never reused. Children stand for the
  // windows inside an X11 window manager's frame (a browser's page area).
  WindowId AddWindow(const FakeWindow& window, WindowId parent = kNoWindow);
  void DestroyWindow(WindowId window);  // with its descendants
  FakeWindow* Window(WindowId window);  // null when there is no such window
  void BringToFront(WindowId window);
  void SendToBack(WindowId window);
  std::vector<WindowId> Children(WindowId window) const;  // front to back

  // Screen. Pictures are painted into one framebuffer at screen points;
  // whatever shows there is what a capture returns.
  Bitmap& Screen() { return screen_; }
  void SetScreenSize(int width, int height) { screen_ = Bitmap(width, height); }
  void DrawPicture(Point at, const Bitmap& picture);
  void FillRect(const Rect& rect, Colour colour);  // right and bottom exclusive

  // Input.
  void SetCursor(Point position) { cursor_ = position; }
  void SetButtonsSwapped(bool swapped) { buttonsSwapped_ = swapped; }
  void SetButtonDown(MouseButton button, bool down);  // the user's hand
  const std::vector<SentInput>& InputLog() const { return inputLog_; }
  std::vector<MouseEvent> MouseEvents() const;
  std::vector<KeyChord> KeyChords() const;
  void ClearInputLog() { inputLog_.clear(); }
  // Runs inside ClickAt after the move and the press delay, right before the
  // check: the test acts there as the user or another program would (moves
  // the cursor, puts a window over the point, closes the game).
  void SetClickCheckHook(std::function<void()> hook) { clickCheckHook_ = std::move(hook); }
  // Runs right after the press, as a window manager that replays it would:
  // a window it returns (other than the game's top-level) took the press, so
  // the pointer leaves that window before the release and ClickAt answers
  // kPressedElsewhere.
  void SetReplayHook(std::function<WindowId()> hook) { replayHook_ = std::move(hook); }
  const std::vector<FakeClick>& Clicks() const { return clicks_; }

  // Time and the message pump.
  void SetTickCount(std::uint32_t tick) { tick_ = tick; }
  void Advance(std::uint32_t milliseconds) { tick_ += milliseconds; }
  int PumpCount() const { return pumpCount_; }

  void SetProgramPath(std::string path) { programPath_ = std::move(path); }
  void SetSessionNotice(std::string notice) { sessionNotice_ = std::move(notice); }
  // A desktop that leaves the foreground to the user (sway): requests to
  // change it are dropped while this is on.
  void IgnoreForegroundRequests(bool ignore) { ignoreForegroundRequests_ = ignore; }

  // The window list.
  std::vector<WindowId> TopLevelWindows() override { return topLevel_; }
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
  std::vector<WindowId> OwnWindows() override;
  bool MoveOwnWindow(WindowId window, Point topLeft) override;
  // As on X11: a Chromium window that says it is a pop-up has its page in
  // the first window inside it whose class names the browser.
  bool PageArea(WindowId window, Rect& page) override;

  // The screen.
  bool CaptureScreen(const Rect& inclusive, Bitmap& out) override;
  int ScreenWidth() override { return screen_.Width(); }
  int ScreenHeight() override { return screen_.Height(); }

  // The pointer and the keyboard.
  void MoveCursor(Point screen) override;
  ClickResult ClickAt(const ClickRequest& request) override;
  void SendKeyChord(const KeyChord& chord) override;
  bool IsButtonDown(MouseButton button) override;
  Point CursorPosition() override { return cursor_; }
  bool ButtonsSwapped() override { return buttonsSwapped_; }

  // The host.
  std::uint32_t TickCount() override { return tick_; }
  void Sleep(std::uint32_t milliseconds) override { tick_ += milliseconds; }
  void PumpMessages() override;
  void SetMessagePump(std::function<void()> pump) override { pump_ = std::move(pump); }
  std::string ProgramPath() override { return programPath_; }

 private:
  static constexpr WindowId kFirstId = 2;

  struct Node {
    FakeWindow window;
    WindowId parent = kNoWindow;
    std::vector<WindowId> children;  // front to back
  };

  std::vector<WindowId>* Siblings(WindowId window);
  ClickResult TryClick(const ClickRequest& request);
  void SendButton(MouseButton button, bool press);
  void Log(const InputEvent& event);

  std::map<WindowId, Node> windows_;
  std::vector<WindowId> topLevel_;  // front to back
  WindowId nextId_ = kFirstId;
  WindowId foreground_ = kNoWindow;

  Bitmap screen_;
  Point cursor_;
  bool buttonsSwapped_ = false;
  bool buttonDown_[3] = {false, false, false};
  std::vector<SentInput> inputLog_;
  std::function<void()> clickCheckHook_;
  std::function<WindowId()> replayHook_;
  std::vector<FakeClick> clicks_;

  std::uint32_t tick_ = 0;
  std::function<void()> pump_;
  int pumpCount_ = 0;
  std::string programPath_ = "/opt/tallowin/tallowin";
  std::string sessionNotice_;
  bool ignoreForegroundRequests_ = false;
  DesktopOffers offers_{
      .windowList = true, .pointerState = true, .clickGuard = ClickGuard::kAtomic};
  AbsentWindowList absentWindows_;
  FakeHintOverlay overlay_{*this};
  bool overlayOffered_ = false;
};

}  // namespace tallowin
