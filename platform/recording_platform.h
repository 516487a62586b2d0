#pragma once

#include <functional>
#include <vector>

#include "platform/platform.h"

namespace tallowin {

// One button press as it was sent: where the cursor was, the top-level
// window under it, and the watched window's top-level window and outer
// rectangle at that moment.
struct RecordedPress {
  Point cursor;
  Rect window;
  WindowId under = kNoWindow;  // the desktop's own window when no other is there
  WindowId game = kNoWindow;   // none when the watched window is gone
  // On the game by the window that took the press, not by the game's
  // rectangle: a window over the rectangle takes the presses made there.
  bool Inside() const { return game != kNoWindow && under == game; }
};

// Passes everything on to another platform and keeps a record of every
// button press sent, so that a run can show that it never clicked outside
// the game window. The window under the cursor is asked of the platform at
// the press itself (for a ClickAt, under its check's guard), apart from the
// click's own check, so the count does not take the check's word for it.
class RecordingPlatform : public Platform {
 public:
  explicit RecordingPlatform(Platform& inner) : inner_(inner) {}

  // The game window that each press is measured against.
  void Watch(WindowId window) { watched_ = window; }
  // Called with each press as it is recorded.
  void OnPress(std::function<void(const RecordedPress&)> listener) {
    listener_ = std::move(listener);
  }
  const std::vector<RecordedPress>& Presses() const { return presses_; }

  std::vector<WindowId> TopLevelWindows() override { return inner_.TopLevelWindows(); }
  std::string WindowClass(WindowId w) override { return inner_.WindowClass(w); }
  std::string WindowTitle(WindowId w) override { return inner_.WindowTitle(w); }
  std::string WindowRole(WindowId w) override { return inner_.WindowRole(w); }
  bool GetWindowRect(WindowId w, Rect& rect) override { return inner_.GetWindowRect(w, rect); }
  bool IsWindow(WindowId w) override { return inner_.IsWindow(w); }
  bool IsWindowVisible(WindowId w) override { return inner_.IsWindowVisible(w); }
  bool IsMinimised(WindowId w) override { return inner_.IsMinimised(w); }
  bool IsAuxiliaryWindow(WindowId w) override { return inner_.IsAuxiliaryWindow(w); }
  WindowId ForegroundWindow() override { return inner_.ForegroundWindow(); }
  void SetForegroundWindow(WindowId w) override { inner_.SetForegroundWindow(w); }
  WindowId WindowFromPoint(Point p) override { return inner_.WindowFromPoint(p); }
  WindowId ParentWindow(WindowId w) override { return inner_.ParentWindow(w); }
  std::vector<WindowId> Descendants(WindowId w) override { return inner_.Descendants(w); }
  bool ResizeWindow(WindowId w, int width, int height) override {
    return inner_.ResizeWindow(w, width, height);
  }
  WindowId DesktopWindow() override { return inner_.DesktopWindow(); }
  bool CaptureScreen(const Rect& r, Bitmap& out) override { return inner_.CaptureScreen(r, out); }
  int ScreenWidth() override { return inner_.ScreenWidth(); }
  int ScreenHeight() override { return inner_.ScreenHeight(); }
  void MoveCursor(Point screen) override { inner_.MoveCursor(screen); }
  ClickResult ClickAt(const ClickRequest& request) override;
  void Press(MouseButton button) override;
  void Release(MouseButton button) override { inner_.Release(button); }
  void SendKeyChord(const KeyChord& chord) override { inner_.SendKeyChord(chord); }
  bool IsButtonDown(MouseButton b) override { return inner_.IsButtonDown(b); }
  Point CursorPosition() override { return inner_.CursorPosition(); }
  bool ButtonsSwapped() override { return inner_.ButtonsSwapped(); }
  std::uint32_t TickCount() override { return inner_.TickCount(); }
  void Sleep(std::uint32_t ms) override { inner_.Sleep(ms); }
  void PumpMessages() override { inner_.PumpMessages(); }
  void SetMessagePump(std::function<void()> pump) override {
    inner_.SetMessagePump(std::move(pump));
  }
  std::string ProgramPath() override { return inner_.ProgramPath(); }
  std::string SessionNotice() override { return inner_.SessionNotice(); }

 private:
  void Record();

  Platform& inner_;
  WindowId watched_ = kNoWindow;
  std::vector<RecordedPress> presses_;
  std::function<void(const RecordedPress&)> listener_;
};

}  // namespace tallowin
