#include "platform/portal/portal_platform.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/evdev_codes.h"
#include "platform/portal/picture_guard.h"
#include "platform/portal/pipewire_cast.h"
#include "platform/portal/portal_session.h"
#include "platform/portal/restore_token.h"
#include "platform/portal/screen_window.h"
#include "platform/portal/shell_windows.h"
#include "platform/user_folders.h"

namespace tallowin {

namespace portal {

namespace {

// X keysyms of the keys a chord may name.
constexpr std::int32_t kKeysymControlL = 0xffe3;

std::int32_t KeysymOf(Key key) {
  switch (key) {
    case Key::kDigit0:
      return '0';
    case Key::kPlus:
      return '=';  // the key that carries plus; Ctrl+= zooms in
    case Key::kMinus:
      return '-';
  }
  return 0;
}

std::uint32_t ButtonMask(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return kButton1Mask;
    case MouseButton::kMiddle:
      return kButton2Mask;
    case MouseButton::kRight:
      return kButton3Mask;
  }
  return 0;
}

std::uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(std::uint64_t(now.tv_sec) * 1000u +
                                    std::uint64_t(now.tv_nsec) / 1000000u);
}

// How long a pointer motion may take to show in the Shell's pointer.
constexpr std::uint32_t kPointerSettleMs = 100;
// The first press of a new remote session can be lost when it follows the
// session's first motion at once.
constexpr std::uint32_t kFirstMotionSettleMs = 150;

class PortalPlatform : public Desktop,
                       public ScreenCapture,
                       public PointerDevice,
                       public KeyboardDevice,
                       public HostServices {
 public:
  PortalPlatform(std::unique_ptr<PortalSession> session, std::unique_ptr<PipeWireCast> cast,
                 std::unique_ptr<ShellWindows> shell)
      : session_(std::move(session)),
        cast_(std::move(cast)),
        shell_(std::move(shell)),
        screen_(Screen()) {}

  ScreenCapture& Capture() override { return *this; }
  PointerDevice& Pointer() override { return *this; }
  KeyboardDevice& Keyboard() override { return *this; }
  WindowList& Windows() override {
    if (shell_) return *shell_;
    screen_.SetScreen(Screen());
    return screen_;
  }
  HostServices& Host() override { return *this; }
  DesktopOffers Offers() override {
    return {.windowList = shell_ != nullptr,
            .pointerState = shell_ != nullptr,
            .clickGuard = ClickGuard::kBestEffort};
  }
  std::string SessionNotice() override {
    if (shell_) return {};
    return "Without the Tallowin extension for GNOME Shell the game is looked for on the whole "
           "screen: switch the extension on in Extensions for Tallowin to know the windows";
  }

  bool CaptureScreen(const Rect& inclusive, Bitmap& out) override {
    const Point at = session_->Stream().position;
    const Rect inFrame{inclusive.left - at.x, inclusive.top - at.y, inclusive.right - at.x,
                       inclusive.bottom - at.y};
    std::shared_ptr<const StreamFrame> frame = cast_->Newest();
    // The first frame may still be on its way.
    if (!frame->Valid() && cast_->WaitForFrame(1000)) frame = cast_->Newest();
    if (!CopyFrameRegion(*frame, inFrame, out)) return false;
    lastRead_ = std::move(frame);
    return true;
  }
  int ScreenWidth() override { return Screen().Width(); }
  int ScreenHeight() override { return Screen().Height(); }

  void MoveCursor(Point screen) override {
    const Rect s = Screen();
    screen.x = std::clamp(screen.x, s.left, std::max(s.right - 1, s.left));
    screen.y = std::clamp(screen.y, s.top, std::max(s.bottom - 1, s.top));
    Motion(screen);
  }
  ClickResult ClickAt(const ClickRequest& request) override {
    const std::int32_t code = static_cast<std::int32_t>(EvdevButton(request.button));
    if (code == 0 || !session_->HasPointer()) return ClickResult::kNoInput;
    if (auto refused = Refusal(request)) return *refused;
    const bool first = !moved_;
    if (cursor_ != request.screen || first) Motion(request.screen);
    if (first) Sleep(kFirstMotionSettleMs);
    Sleep(request.pressDelayMs);
    if (shell_ && !PointerArrived(request.screen)) return ClickResult::kPointerMoved;
    // No grab: the check and the press are as close as a D-Bus call apart,
    // and the press comes right after a motion of its own to the point.
    if (auto refused = Refusal(request)) return *refused;
    if (request.beforePress) request.beforePress();
    Motion(request.screen);
    session_->SendPointerButton(code, true);
    Sleep(request.holdMs);
    session_->SendPointerButton(code, false);
    return ClickResult::kPressed;
  }
  Point CursorPosition() override {
    if (shell_)
      if (const std::optional<ShellPointer> pointer = shell_->Pointer()) return pointer->position;
    return cursor_;
  }
  bool IsButtonDown(MouseButton button) override {
    if (!shell_) return false;
    const std::optional<ShellPointer> pointer = shell_->Pointer();
    return pointer && (pointer->mods & ButtonMask(button)) != 0;
  }
  bool ButtonsSwapped() override { return false; }

  // A chord needs both modifier and key: nothing is sent without a keyboard.
  void SendKeyChord(const KeyChord& chord) override {
    const std::int32_t key = KeysymOf(chord.key);
    if (!session_->HasKeyboard() || key == 0) return;
    if (chord.control) session_->SendKeysym(kKeysymControlL, true);
    session_->SendKeysym(key, true);
    session_->SendKeysym(key, false);
    if (chord.control) session_->SendKeysym(kKeysymControlL, false);
  }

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
  // The monitor cast, where the portal placed it, as large as its newest
  // frame (a mode change resizes the frames, not the portal's first word);
  // the portal's size before the first frame.
  Rect Screen() {
    const CastStream& stream = session_->Stream();
    int width = 0, height = 0;
    cast_->FrameSize(width, height);
    if (width <= 0 || height <= 0) {
      width = stream.width;
      height = stream.height;
    }
    return {stream.position.x, stream.position.y, stream.position.x + width,
            stream.position.y + height};
  }
  void Motion(Point screen) {
    screen = OffHotCorner(screen, Screen());
    const Point at = session_->Stream().position;
    session_->SendPointerMotion(screen.x - at.x, screen.y - at.y);
    cursor_ = screen;
    moved_ = true;
  }
  // The Shell's pointer at the point, within the time a motion takes.
  bool PointerArrived(Point point) {
    const std::uint32_t start = NowMs();
    for (;;) {
      const std::optional<ShellPointer> pointer = shell_->Pointer();
      if (!pointer) return true;  // not told: the motion is trusted
      if (pointer->position == point) return true;
      if (NowMs() - start >= kPointerSettleMs) return false;
      Sleep(5);
    }
  }
  std::optional<ClickResult> Refusal(const ClickRequest& request) {
    if (shell_) {
      const std::vector<ShellWindow>& windows = shell_->Fresh();
      const bool present = std::any_of(windows.begin(), windows.end(),
                                       [&](const ShellWindow& w) { return w.id == request.game; });
      if (!present) return ClickResult::kWindowGone;
      const ShellWindow* top = WindowAt(windows, request.screen);
      if (!top || top->id != request.game) return ClickResult::kOtherWindow;
      return std::nullopt;
    }
    if (request.game != ScreenWindow::kScreen) return ClickResult::kWindowGone;
    const Point at = session_->Stream().position;
    const std::shared_ptr<const StreamFrame> now = cast_->Newest();
    const bool shows =
        lastRead_ &&
        (lastRead_ == now ||
         StillShows(*lastRead_, *now, {request.screen.x - at.x, request.screen.y - at.y}));
    return shows ? std::nullopt : std::optional<ClickResult>(ClickResult::kOtherWindow);
  }

  std::unique_ptr<PortalSession> session_;
  std::unique_ptr<PipeWireCast> cast_;
  std::unique_ptr<ShellWindows> shell_;
  ScreenWindow screen_;
  // The frame the program last read; a press without a window list goes out
  // only while the newest frame still shows the same at the point.
  std::shared_ptr<const StreamFrame> lastRead_;
  // Where the pointer was last put; the Shell tells better when it runs.
  Point cursor_{0, 0};
  bool moved_ = false;
  std::function<void()> pump_;
};

}  // namespace

}  // namespace portal

std::unique_ptr<Desktop> OpenPortalPlatform(std::string* why) {
  portal::PortalSession::Options options;
  options.tokenPath = portal::RestoreTokenPath(UserStateFolder());
  options.say = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  auto session = portal::PortalSession::Open(options, why);
  if (!session) return nullptr;
  auto cast = portal::PipeWireCast::Open(session->TakePipeWireFd(), session->Stream().node, why);
  if (!cast) return nullptr;
  // mutter sends the screen as it is right away, and then only changes.
  if (!cast->WaitForFrame(5000)) {
    if (why) *why = "the screen cast sends no picture";
    return nullptr;
  }
  auto shell = portal::ShellWindows::Open(session->Bus());
  if (!shell)
    std::fprintf(stderr,
                 "tallowin: the Tallowin extension for GNOME Shell does not answer: the game is "
                 "looked for on the whole screen, and a press goes out only while the screen "
                 "still shows the game there\n");
  return std::make_unique<portal::PortalPlatform>(std::move(session), std::move(cast),
                                                  std::move(shell));
}

}  // namespace tallowin
