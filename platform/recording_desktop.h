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
  WindowId under = kNoWindow;  // none when only the desktop's background is there
  WindowId game = kNoWindow;   // none when the watched window is gone
  // The desktop found after the press that another program's window took
  // it (a window manager replayed it there).
  bool elsewhere = false;
  // On the game by the window that took the press, not by the game's
  // rectangle: a window over the rectangle takes the presses made there.
  bool Inside() const { return game != kNoWindow && under == game && !elsewhere; }
};

// Passes everything on to another desktop and keeps a record of every button
// press sent, so that a run can show that it never clicked outside the game
// window. The window under the cursor is asked of the desktop at the press
// itself (under the click's guard), apart from the click's own check, so the
// count does not take the check's word for it; and a press the desktop saw
// go elsewhere afterwards counts as outside.
class RecordingDesktop : public Desktop, private PointerDevice {
 public:
  explicit RecordingDesktop(Desktop& inner) : inner_(inner) {}

  // The game window that each press is measured against.
  void Watch(WindowId window) { watched_ = window; }
  // Called with each press as it is recorded.
  void OnPress(std::function<void(const RecordedPress&)> listener) {
    listener_ = std::move(listener);
  }
  const std::vector<RecordedPress>& Presses() const { return presses_; }

  ScreenCapture& Capture() override { return inner_.Capture(); }
  PointerDevice& Pointer() override { return *this; }
  KeyboardDevice& Keyboard() override { return inner_.Keyboard(); }
  WindowList& Windows() override { return inner_.Windows(); }
  HostServices& Host() override { return inner_.Host(); }
  DesktopOffers Offers() override { return inner_.Offers(); }
  std::string SessionNotice() override { return inner_.SessionNotice(); }
  HintOverlay* Overlay() override { return inner_.Overlay(); }

 private:
  // The pointer, with its clicks recorded.
  void MoveCursor(Point screen) override { inner_.Pointer().MoveCursor(screen); }
  ClickResult ClickAt(const ClickRequest& request) override;
  Point CursorPosition() override { return inner_.Pointer().CursorPosition(); }
  bool IsButtonDown(MouseButton b) override { return inner_.Pointer().IsButtonDown(b); }
  bool ButtonsSwapped() override { return inner_.Pointer().ButtonsSwapped(); }

  void Record();

  Desktop& inner_;
  WindowId watched_ = kNoWindow;
  std::vector<RecordedPress> presses_;
  std::function<void(const RecordedPress&)> listener_;
};

}  // namespace tallowin
