#pragma once

// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/x11/x11_platform.h"
#include "x11_test_window.h"

namespace tallowin::x11 {

// A test on the X display: the X11 platform, and a connection of the test's
// own for the windows it makes. Without a display the test is skipped,
// unless the run requires one (TALLOWIN_REQUIRE_DISPLAY set).
class X11DesktopTest : public ::testing::Test {
 protected:
  // WaitFor polls every 10 ms.
  static constexpr int kSteadyPolls = 10;

  void SetUp() override {
    platform_ = OpenX11Platform();
    connection_ = OpenTrappedDisplay(nullptr);
    if (!platform_ || !connection_) {
      if (std::getenv("TALLOWIN_REQUIRE_DISPLAY")) FAIL() << "no X display";
      GTEST_SKIP() << "no X display";
    }
  }

  Display* connection() { return connection_.get(); }

  // The manager's frame around `window` once the manager lists the window,
  // the window is shown, the top of its ancestry is listed and stays the same
  // for a tenth of a second (a manager may list a window before it puts its
  // frame around it, or take it over late while still starting) and `ready`
  // holds for that frame; kNoWindow after five seconds.
  WindowId ShownFrame(const TestWindow& window,
                      const std::function<bool(WindowId frame)>& ready = nullptr) {
    WindowId frame = kNoWindow;
    int steadyPolls = 0;
    const bool shown = WaitFor([&] {
      const WindowId top = platform_->Windows().TopLevelOf(window.id());
      XWindowAttributes attributes;
      const auto tops = platform_->Windows().TopLevelWindows();
      const bool listed = Managed(connection(), window.id()) &&
                          XGetWindowAttributes(connection(), window.id(), &attributes) &&
                          attributes.map_state == IsViewable &&
                          std::find(tops.begin(), tops.end(), top) != tops.end() &&
                          (!ready || ready(top));
      steadyPolls = !listed ? 0 : top == frame ? steadyPolls + 1 : 1;
      frame = top;
      return steadyPolls >= kSteadyPolls;
    });
    return shown ? frame : kNoWindow;
  }

  std::unique_ptr<Desktop> platform_;
  DisplayHandle connection_;
};

}  // namespace tallowin::x11
