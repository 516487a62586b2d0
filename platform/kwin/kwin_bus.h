#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "platform/kwin/kwin_windows.h"
#include "platform/kwin/raw_image.h"

namespace tallowin::kwin {

// This program's own connection to the session bus, for KWin: screenshots
// through org.kde.KWin.ScreenShot2 and window scripts through
// org.kde.kwin.Scripting, whose answers come back as calls to this
// connection. The connection has a main context of its own, run only while
// an answer is awaited, so that a GUI's main loop never sees it.
class KwinBus {
 public:
  // Null when there is no session bus or KWin is not on it; `why` says which.
  static std::unique_ptr<KwinBus> Open(std::string* why);
  ~KwinBus();
  KwinBus(const KwinBus&) = delete;
  KwinBus& operator=(const KwinBus&) = delete;

  // Runs a script made by ListingScript or ActivationScript (given this
  // connection's name) and gives the report it sends back; nullopt when
  // KWin refused the script or said nothing within the time.
  std::optional<WindowReport> RunScript(const std::string& text);
  const std::string& UniqueName() const;

  // Captures a rectangle of the screen (inside it) into `bytes`; false with
  // `error` saying why (KWin's own message when it refused).
  bool CaptureArea(const Rect& area, RawImage& image, std::vector<std::uint8_t>& bytes,
                   std::string* error = nullptr);
  struct State;

 private:
  KwinBus();
  std::unique_ptr<State> state_;
};

}  // namespace tallowin::kwin
