#pragma once

#include <chrono>
#include <string>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "base/bitmap.h"

namespace tallowin::testing {

// Starts the toolkit on the X display once for the test program; false when
// there is no display.
bool WxReady();

// Lets the toolkit handle what is pending (paints, moves, mapping) for
// about `milliseconds`.
void Pump(int milliseconds = 100);

// Pumps until `done` holds or `seconds` pass; whether it held.
template <typename Done>
bool PumpUntil(int seconds, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    Pump(50);
  }
  return done();
}

// The window as the screen shows it, frame included, once the window
// manager has placed it; empty when it never showed.
Bitmap CaptureWindow(wxWindow* window);

// Saves a picture of a test under the build's screenshots folder; the path.
std::string SaveScreenshot(const wxBitmap& picture, const std::string& name);
std::string SaveScreenshot(const Bitmap& picture, const std::string& name);

}  // namespace tallowin::testing

// Skips the test without a display, or fails it when the run requires one.
#define REQUIRE_WX()                                                         \
  do {                                                                       \
    if (!::tallowin::testing::WxReady()) {                                   \
      if (std::getenv("TALLOWIN_REQUIRE_DISPLAY")) FAIL() << "no X display"; \
      GTEST_SKIP() << "no X display";                                        \
    }                                                                        \
  } while (false)
