#pragma once

#include <cstdint>
#include <functional>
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

  // The windows as a listing script reports them, after activating one
  // (KWin's internal id) for Activate; nullopt when KWin refused the script
  // or said nothing within the time.
  std::optional<WindowReport> ListWindows();
  std::optional<WindowReport> Activate(const std::string& uuid);
  // After moving this program's own window (MoveScript); nullopt as above.
  std::optional<WindowReport> Move(const std::string& uuid, long pid, Point topLeft);

  // Captures a rectangle of the screen (inside it) into `bytes`; false with
  // `error` saying why (KWin's own message when it refused).
  bool CaptureArea(const Rect& area, RawImage& image, std::vector<std::uint8_t>& bytes,
                   std::string* error = nullptr);
  struct State;

 private:
  KwinBus();
  // Runs the script `make` writes for this connection's name and a script
  // number, and takes only that script's answer.
  std::optional<WindowReport> RunScript(
      const std::function<std::string(const std::string& service, unsigned sequence)>& make);
  std::unique_ptr<State> state_;
};

}  // namespace tallowin::kwin
