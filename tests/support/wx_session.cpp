/*
 * Runs the wx toolkit inside a test program that has no main loop of its own. WxReady must have
 * succeeded before Pump or CaptureWindow is used, because both need the application object and the
 * active event loop it sets up.
 */
#include "wx_session.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "platform/x11/x11_platform.h"
#include "resources/picture_file.h"
#include "ui/wx_picture.h"

namespace tallowin::testing {

bool WxReady() {
  // The static result is worked out on the first call, so a failed start is remembered and not
  // tried again.
  static const bool ready = [] {
    if (std::getenv("DISPLAY") == nullptr) return false;
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    // A GUI application object, so that the toolkit connects to the display.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) return false;
    if (!wxTheApp->CallOnInit()) return false;
    wxInitAllImageHandlers();
    // An active event loop, so that pumping dispatches the toolkit's events.
    static wxEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
    return true;
  }();
  return ready;
}

void Pump(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // The body comes before the time check, so even Pump(0) handles pending events once.
  do {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop->Pending()) loop->Dispatch();
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
}

Bitmap CaptureWindow(wxWindow* window) {
  auto platform = OpenX11Platform();
  if (!platform) return Bitmap();
  window->Show();
  window->Raise();
  // Wait until the window is mapped and has stopped moving.
  wxRect last;
  int still = 0;
  // Needs three polls in a row with an unchanged frame; any move starts the count again. After 40
  // rounds of 50 ms, about two seconds, it goes on with the last frame seen.
  for (int i = 0; i < 40 && still < 3; ++i) {
    Pump(50);
    const wxRect now = window->GetScreenRect();
    still = window->IsShownOnScreen() && now == last ? still + 1 : 0;
    last = now;
  }
  window->Refresh();
  window->Update();
  Pump(150);
  Bitmap shot;
  // GetRight and GetBottom are inclusive: x 10 with width 100 gives 109.
  platform->Capture().CaptureScreen(Rect{last.x, last.y, last.GetRight(), last.GetBottom()}, shot);
  return shot;
}

std::string SaveScreenshot(const Bitmap& picture, const std::string& name) {
  std::filesystem::create_directories(SCREENSHOTS);
  const std::string path = std::string(SCREENSHOTS) + "/" + name + ".png";
  // An empty path tells the caller that saving failed.
  return SavePngFile(picture, path) ? path : std::string();
}

std::string SaveScreenshot(const wxBitmap& picture, const std::string& name) {
  return SaveScreenshot(FromWxImage(picture.ConvertToImage()), name);
}

}  // namespace tallowin::testing
