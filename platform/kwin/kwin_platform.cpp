#include "platform/kwin/kwin_platform.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include "platform/evdev_codes.h"
#include "platform/kwin/fake_input.h"
#include "platform/kwin/kwin_bus.h"
#include "platform/kwin/kwin_windows.h"
#include "platform/kwin/raw_image.h"
#include "platform/wayland/window_views.h"

namespace tallowin {

namespace kwin {

namespace {

// The windows are asked for again after this long; a click's checks always ask.
constexpr std::uint32_t kWindowsFreshMs = 50;
// How long a list stands in for the answers KWin did not give.
constexpr std::uint32_t kWindowsStaleMs = 3000;

std::uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(std::uint64_t(now.tv_sec) * 1000u +
                                    std::uint64_t(now.tv_nsec) / 1000000u);
}

bool Contains(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The class as the X11 backend would give it ("Chromium" for a Chromium app
// window), from the app_id KWin calls the resource class.
std::string ClassOf(const KwinWindow& window) {
  wayland::WindowView view;
  view.appId = window.resourceClass;
  return wayland::ClassOf(view);
}

// KWin places every window and knows their stacking: a click is checked
// against the window in front at its point right before its press. KWin
// tells nothing of the pointer or its buttons.
class KwinPlatform : public Desktop,
                     public ScreenCapture,
                     public PointerDevice,
                     public KeyboardDevice,
                     public WindowList,
                     public HostServices {
 public:
  KwinPlatform(std::unique_ptr<KwinBus> bus, std::unique_ptr<FakeInput> input, WindowReport first)
      : bus_(std::move(bus)), input_(std::move(input)) {
    Take(std::move(first));
  }

  ScreenCapture& Capture() override { return *this; }
  PointerDevice& Pointer() override { return *this; }
  KeyboardDevice& Keyboard() override { return *this; }
  WindowList& Windows() override { return *this; }
  HostServices& Host() override { return *this; }
  DesktopOffers Offers() override {
    return {.windowList = true, .pointerState = false, .clickGuard = ClickGuard::kBestEffort};
  }

  std::vector<WindowId> TopLevelWindows() override {
    std::vector<WindowId> ids;
    for (const KwinWindow& window : Report().windows) ids.push_back(IdOf(window.uuid));
    return ids;
  }
  std::string WindowClass(WindowId window) override {
    const KwinWindow* found = Find(window);
    return found ? ClassOf(*found) : std::string();
  }
  std::string WindowTitle(WindowId window) override {
    const KwinWindow* found = Find(window);
    return found ? found->caption : std::string();
  }
  bool GetWindowRect(WindowId window, Rect& rect) override {
    const KwinWindow* found = Find(window);
    if (!found || found->frame.Width() <= 0 || found->frame.Height() <= 0) return false;
    rect = found->frame;
    return true;
  }
  bool IsWindow(WindowId window) override { return Find(window) != nullptr; }
  bool IsWindowVisible(WindowId window) override {
    const KwinWindow* found = Find(window);
    return found && found->shown;
  }
  bool IsMinimised(WindowId window) override {
    const KwinWindow* found = Find(window);
    return found && found->minimised;
  }
  // This program's own windows (the window `tallowin`) never show the game
  // either: KWin's list knows them only by the process id.
  bool IsAuxiliaryWindow(WindowId window) override {
    const KwinWindow* found = Find(window);
    return found && (found->auxiliary || found->background || IsOwn(*found));
  }
  std::vector<WindowId> OwnWindows() override {
    std::vector<WindowId> ids;
    for (const KwinWindow* window : WindowsOfProcess(Report(), getpid()))
      ids.push_back(IdOf(window->uuid));
    return ids;
  }
  bool MoveOwnWindow(WindowId window, Point topLeft) override {
    const KwinWindow* found = Find(window);
    if (!found || !IsOwn(*found)) return false;
    const std::string uuid = found->uuid;
    auto report = bus_->Move(uuid, getpid(), topLeft);
    if (!report) return false;
    Take(std::move(*report));
    // KWin may keep the window on the screen; where it put it is its own.
    return Find(window) != nullptr;
  }
  WindowId ForegroundWindow() override {
    for (const KwinWindow& window : Report().windows)
      if (window.active) return IdOf(window.uuid);
    return kNoWindow;
  }
  void SetForegroundWindow(WindowId window) override {
    const KwinWindow* found = Find(window);
    if (!found) return;
    if (auto report = bus_->Activate(found->uuid)) Take(std::move(*report));
  }
  WindowId TopLevelAt(Point screen) override { return WindowAt(Report(), screen); }
  WindowId TopLevelOf(WindowId window) override { return Find(window) ? window : kNoWindow; }
  bool ResizeWindow(WindowId, int, int) override { return false; }  // KWin sizes its windows
  // The page fills a Chromium app window's content, inside KWin's decoration.
  bool PageArea(WindowId window, Rect& page) override {
    const KwinWindow* found = Find(window);
    if (!found || !wayland::IsChromiumAppId(found->resourceClass)) return false;
    if (found->client.Width() <= 0 || found->client.Height() <= 0) return false;
    page = found->client;
    return true;
  }

  bool CaptureScreen(const Rect& inclusive, Bitmap& out) override {
    out = Bitmap();
    const int width = inclusive.right - inclusive.left + 1;
    const int height = inclusive.bottom - inclusive.top + 1;
    if (width <= 0 || height <= 0) return false;
    Bitmap picture(width, height);
    const Rect area{std::max(inclusive.left, 0), std::max(inclusive.top, 0),
                    std::min(inclusive.right + 1, ScreenWidth()),
                    std::min(inclusive.bottom + 1, ScreenHeight())};
    if (area.Width() > 0 && area.Height() > 0) {
      RawImage image;
      if (!bus_->CaptureArea(area, image, bytes_)) return false;
      // A picture of another size (a scaled output) is not the screen's pixels.
      if (image.width != area.Width() || image.height != area.Height()) return false;
      if (!CopyRaw(image, bytes_, picture, area.left - inclusive.left, area.top - inclusive.top))
        return false;
    }
    out = std::move(picture);
    return true;
  }
  int ScreenWidth() override { return screenWidth_; }
  int ScreenHeight() override { return screenHeight_; }

  void MoveCursor(Point screen) override {
    screen.x = std::clamp(screen.x, 0, std::max(ScreenWidth() - 1, 0));
    screen.y = std::clamp(screen.y, 0, std::max(ScreenHeight() - 1, 0));
    input_->MoveTo(screen);
    cursor_ = screen;
  }
  ClickResult ClickAt(const ClickRequest& request) override {
    const std::uint32_t code = EvdevButton(request.button);
    if (code == 0) return ClickResult::kNoInput;
    if (auto refused = Refusal(request)) return *refused;
    if (cursor_ != request.screen) {
      // Through a neighbouring pixel, so that the window sees motion inside it
      // before the press.
      MoveCursor(
          {request.screen.x > 0 ? request.screen.x - 1 : request.screen.x + 1, request.screen.y});
      MoveCursor(request.screen);
    }
    Sleep(request.pressDelayMs);
    // No grab on Wayland: the press follows the last check as closely as
    // one script's round can, and the pointer is put back on the point with
    // it, in case the user's mouse moved it since.
    if (auto refused = Refusal(request)) return *refused;
    if (request.beforePress) request.beforePress();
    input_->MoveTo(request.screen);
    input_->Button(code, true);
    Sleep(request.holdMs);
    input_->Button(code, false);
    cursor_ = request.screen;
    return ClickResult::kPressed;
  }
  void SendKeyChord(const KeyChord& chord) override {
    input_->KeyChord(EvdevKey(chord.key), chord.control);
  }
  bool IsButtonDown(MouseButton) override { return false; }  // KWin does not tell
  Point CursorPosition() override { return cursor_; }        // where it was put
  bool ButtonsSwapped() override { return false; }

  std::uint32_t TickCount() override { return NowMs(); }
  void Sleep(std::uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  void PumpMessages() override {
    if (pump_) pump_();
  }
  void SetMessagePump(std::function<void()> pump) override { pump_ = std::move(pump); }
  std::string ProgramPath() override { return RunningProgramPath(); }

 private:
  void Take(WindowReport report) {
    report_ = std::move(report);
    screenWidth_ = report_.screenWidth;
    screenHeight_ = report_.screenHeight;
    reportTick_ = NowMs();
  }
  // The windows, asked for again once the last list is older than
  // kWindowsFreshMs. A list KWin did not give (a script lost on a busy
  // desktop) leaves the last one standing for a while, so that a game
  // window does not seem to close for one missed answer; after
  // kWindowsStaleMs without an answer no window is known.
  const WindowReport& Report() {
    if (!reportTick_ || NowMs() - *reportTick_ >= kWindowsFreshMs) Refresh();
    return report_;
  }
  bool Refresh() {
    if (auto report = bus_->ListWindows()) {
      Take(std::move(*report));
      return true;
    }
    if (!reportTick_ || NowMs() - *reportTick_ >= kWindowsStaleMs)
      Take(WindowReport{.sequence = 0,
                        .windows = {},
                        .screenWidth = screenWidth_,
                        .screenHeight = screenHeight_});
    return false;
  }
  // A window's number stays the same for as long as this program runs.
  WindowId IdOf(const std::string& uuid) {
    auto [it, added] = ids_.try_emplace(uuid, nextId_);
    if (added) ++nextId_;
    return it->second;
  }
  static bool IsOwn(const KwinWindow& window) {
    return window.pid > 0 && window.pid == static_cast<long>(getpid());
  }
  const KwinWindow* Find(WindowId window) {
    if (window == kNoWindow) return nullptr;
    for (const KwinWindow& found : Report().windows)
      if (IdOf(found.uuid) == window) return &found;
    return nullptr;
  }
  WindowId WindowAt(const WindowReport& report, Point screen) {
    for (const KwinWindow& window : report.windows) {
      if (!window.shown || window.minimised || window.background) continue;
      if (Contains(window.frame, screen)) return IdOf(window.uuid);
    }
    return kNoWindow;
  }
  std::optional<ClickResult> Refusal(const ClickRequest& request) {
    // A press is checked against the windows now, never a list kept from
    // before: without one nothing is pressed, and the move is tried again.
    if (!Refresh()) return ClickResult::kOtherWindow;
    const WindowReport& report = report_;
    const bool present =
        std::any_of(report.windows.begin(), report.windows.end(),
                    [&](const KwinWindow& w) { return IdOf(w.uuid) == request.game; });
    if (!present) return ClickResult::kWindowGone;
    if (WindowAt(report, request.screen) != request.game) return ClickResult::kOtherWindow;
    return std::nullopt;
  }

  std::unique_ptr<KwinBus> bus_;
  std::unique_ptr<FakeInput> input_;
  WindowReport report_;
  std::optional<std::uint32_t> reportTick_;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  std::map<std::string, WindowId> ids_;
  WindowId nextId_ = 1;
  std::vector<std::uint8_t> bytes_;  // the last capture's pixels, kept for the next
  // Where the pointer was last put; KWin tells a client nothing of it.
  // Taken to start at the screen's corner, off the game.
  Point cursor_{0, 0};
  std::function<void()> pump_;
};

}  // namespace

}  // namespace kwin

std::unique_ptr<Desktop> OpenKwinPlatform(std::string* missing) {
  auto fail = [&](std::string what) -> std::unique_ptr<Desktop> {
    if (missing) *missing = std::move(what);
    return nullptr;
  };
  if (!std::getenv("WAYLAND_DISPLAY")) return fail("no WAYLAND_DISPLAY");
  std::string why;
  auto bus = kwin::KwinBus::Open(&why);
  if (!bus) return fail(why);
  auto first = bus->ListWindows();
  if (!first) return fail("KWin ran no window script (org.kde.kwin.Scripting)");
  // One pixel asks KWin whether this program may take screenshots.
  kwin::RawImage image;
  std::vector<std::uint8_t> bytes;
  if (!bus->CaptureArea({0, 0, 1, 1}, image, bytes, &why))
    return fail("KWin refuses screenshots (org.kde.KWin.ScreenShot2: " + why +
                "); an installed .desktop file must name this program with "
                "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2");
  auto input = kwin::FakeInput::Open();
  if (!input)
    return fail(
        "KWin offers no fake input (org_kde_kwin_fake_input); an installed .desktop file must "
        "name this program with X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input");
  return std::make_unique<kwin::KwinPlatform>(std::move(bus), std::move(input), std::move(*first));
}

}  // namespace tallowin
