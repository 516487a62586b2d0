#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "base/geometry.h"
#include "platform/x11/x11_display.h"

namespace tallowin::x11 {

// Polls `done` for up to five seconds: the window manager reacts to requests
// of other clients in its own time.
inline bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// Has the window's events of the buttons come as the input extension's (XI2)
// events, the way browsers and GTK programs read them, instead of core ones.
void SelectInputExtensionButtons(Display* display, Window window);

// Whether the window manager lists the client window in _NET_CLIENT_LIST.
bool Managed(Display* display, Window window);

// A plain window of the test's own, filled with one colour.
class TestWindow {
 public:
  struct Options {
    std::string className;
    std::string title;
    Rect rect;                         // client area, screen coordinates
    unsigned long background = 0;      // 0xRRGGBB
    const char* windowType = nullptr;  // e.g. "_NET_WM_WINDOW_TYPE_UTILITY"
    long events = 0;                   // event mask to select
  };

  TestWindow(Display* display, const Options& options);
  ~TestWindow();
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  Window id() const { return window_; }
  void Destroy();
  void Fill(const Rect& rect, unsigned long colour);  // window coordinates
  Point ClientOrigin() const;                         // in screen coordinates

 private:
  Display* display_;
  Window window_ = None;
};

// An input-only window: takes the pointer's events over its rectangle and
// shows nothing. Override-redirect, so that no window manager frames or
// places it; mapped on top of the others.
class InputOnlyWindow {
 public:
  InputOnlyWindow(Display* display, const Rect& rect, long events);
  ~InputOnlyWindow();
  InputOnlyWindow(const InputOnlyWindow&) = delete;
  InputOnlyWindow& operator=(const InputOnlyWindow&) = delete;

  Window id() const { return window_; }

 private:
  Display* display_;
  Window window_ = None;
};

}  // namespace tallowin::x11
