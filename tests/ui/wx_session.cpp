/*
 * Starts wxWidgets once for the whole test process, runs its event handling by hand for a given
 * time and stores pictures as PNG files. Pump works on the application object that WxReady
 * creates, so WxReady must have returned true first.
 */
#include "wx_session.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <wx/app.h>
#include <wx/init.h>

#include "resources/picture_file.h"
#include "ui/wx_picture.h"

namespace tallowin::testing {

bool WxReady() {
  // The first call's result is kept, so a failed start is not tried again.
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
    return true;
  }();
  return ready;
}

void Pump(int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // The body runs before the clock is tested, so Pump(0) still makes one round.
  do {
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < end);
}

std::string SaveScreenshot(const Bitmap& picture, const std::string& name) {
  std::filesystem::create_directories(SCREENSHOTS);
  const std::string path = std::string(SCREENSHOTS) + "/" + name + ".png";
  return SavePngFile(picture, path) ? path : std::string();
}

std::string SaveScreenshot(const wxBitmap& picture, const std::string& name) {
  return SaveScreenshot(FromWxImage(picture.ConvertToImage()), name);
}

}  // namespace tallowin::testing
