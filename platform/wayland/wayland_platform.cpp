#include "platform/wayland/wayland_platform.h"

#include <time.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>
#include "platform/wayland/screencopy_capture.h"
#include "platform/wayland/sway_ipc.h"
#include "platform/wayland/toplevel_list.h"
#include "platform/wayland/window_views.h"

#include "platform/evdev_codes.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace tallowin {

namespace wayland {

namespace {

// The windows are asked for again after this long; a click's checks always ask.
constexpr std::uint32_t kViewsFreshMs = 50;

std::uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(std::uint64_t(now.tv_sec) * 1000u +
                                    std::uint64_t(now.tv_nsec) / 1000000u);
}

bool Contains(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// One virtual pointer and one virtual keyboard (US layout) for the session,
// on a connection of their own.
class VirtualPointer {
 public:
  static std::unique_ptr<VirtualPointer> Open() {
    std::unique_ptr<VirtualPointer> pointer(new VirtualPointer());
    pointer->display_ = wl_display_connect(nullptr);
    if (!pointer->display_) return nullptr;
    wl_registry* registry = wl_display_get_registry(pointer->display_);
    wl_registry_add_listener(registry, &kRegistryListener, pointer.get());
    wl_display_roundtrip(pointer->display_);
    wl_registry_destroy(registry);
    if (!pointer->manager_) return nullptr;
    pointer->pointer_ =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointer->manager_, nullptr);
    if (wl_display_roundtrip(pointer->display_) < 0 || !pointer->pointer_) return nullptr;
    pointer->SetUpKeyboard();
    return pointer;
  }
  ~VirtualPointer() {
    if (keyboard_) zwp_virtual_keyboard_v1_destroy(keyboard_);
    if (seat_) wl_seat_destroy(seat_);
    if (pointer_) zwlr_virtual_pointer_v1_destroy(pointer_);
    if (manager_) zwlr_virtual_pointer_manager_v1_destroy(manager_);
    if (display_) wl_display_disconnect(display_);
  }
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  void MoveTo(Point p, int width, int height) {
    if (Motion(p, width, height)) Frame();
  }
  // The button at a point, the move and the button in one frame: the
  // compositor takes them as one event, so the press lands at the point even
  // when the user's mouse moved the pointer since the check.
  void ButtonAt(Point p, int width, int height, std::uint32_t code, bool press) {
    if (!Motion(p, width, height)) return;
    zwlr_virtual_pointer_v1_button(
        pointer_, NowMs(), code,
        press ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    Frame();
  }
  // False when the compositor offers no virtual keyboard.
  bool KeyChord(std::uint32_t key, bool control) {
    if (!keyboard_ || key == 0) return false;
    if (control) {
      Key(KEY_LEFTCTRL, true);
      zwp_virtual_keyboard_v1_modifiers(keyboard_, controlMask_, 0, 0, 0);
    }
    Key(key, true);
    Key(key, false);
    if (control) {
      Key(KEY_LEFTCTRL, false);
      zwp_virtual_keyboard_v1_modifiers(keyboard_, 0, 0, 0, 0);
    }
    wl_display_roundtrip(display_);
    return true;
  }

 private:
  VirtualPointer() = default;
  bool Motion(Point p, int width, int height) {
    if (width <= 0 || height <= 0 || p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
      return false;
    zwlr_virtual_pointer_v1_motion_absolute(
        pointer_, NowMs(), static_cast<std::uint32_t>(p.x), static_cast<std::uint32_t>(p.y),
        static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    return true;
  }
  void Key(std::uint32_t code, bool press) {
    zwp_virtual_keyboard_v1_key(
        keyboard_, NowMs(), code,
        press ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
  }
  // The compositor needs the keyboard's keymap before any key: the US
  // layout, compiled by xkbcommon and handed over in a memory file.
  void SetUpKeyboard() {
    if (!keyboardManager_ || !seat_) return;
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_FLAGS), xkb_context_unref);
    if (!context) return;
    const xkb_rule_names names{"evdev", "pc105", "us", nullptr, nullptr};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
        xkb_keymap_unref);
    if (!keymap) return;
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), std::free);
    const xkb_mod_index_t control = xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_CTRL);
    if (!text || control == XKB_MOD_INVALID) return;
    const std::size_t size = std::strlen(text.get()) + 1;
    const int fd = memfd_create("tallowin-keymap", MFD_CLOEXEC);
    if (fd < 0) return;
    const bool written = write(fd, text.get(), size) == static_cast<ssize_t>(size);
    if (written) {
      keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboardManager_, seat_);
      zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                     static_cast<std::uint32_t>(size));
      controlMask_ = 1u << control;
      wl_display_roundtrip(display_);
    }
    close(fd);
  }

  void Frame() {
    zwlr_virtual_pointer_v1_frame(pointer_);
    // The compositor has taken the event in before the next check.
    wl_display_roundtrip(display_);
  }

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t) {
    auto* self = static_cast<VirtualPointer*>(data);
    if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0 &&
        !self->manager_)
      self->manager_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
          wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0 &&
             !self->keyboardManager_)
      self->keyboardManager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
          wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_)
      self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};

  wl_display* display_ = nullptr;
  zwlr_virtual_pointer_manager_v1* manager_ = nullptr;
  zwlr_virtual_pointer_v1* pointer_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboardManager_ = nullptr;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;
  std::uint32_t controlMask_ = 0;
};

// Where the windows come from: the foreign-toplevel list, sway's tree, or
// both (the list names them, the tree places them).
struct WindowSources {
  std::unique_ptr<ToplevelList> toplevels;
  std::optional<SwayIpc> ipc;
};

// A wlroots desktop lists its windows, but tells nothing of the pointer
// outside this program's own windows, and has no grab: a click is checked
// right before its press.
class WaylandPlatform : public Desktop,
                        public ScreenCapture,
                        public PointerDevice,
                        public KeyboardDevice,
                        public WindowList,
                        public HostServices {
 public:
  WaylandPlatform(std::unique_ptr<ScreencopyCapturer> capturer,
                  std::unique_ptr<VirtualPointer> pointer, WindowSources sources)
      : capturer_(std::move(capturer)),
        pointer_(std::move(pointer)),
        sources_(std::move(sources)) {}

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
    for (const WindowView& view : Views()) ids.push_back(static_cast<WindowId>(view.id));
    return ids;
  }
  std::string WindowClass(WindowId window) override {
    const WindowView* view = Find(window);
    return view ? ClassOf(*view) : std::string();
  }
  std::string WindowTitle(WindowId window) override {
    const WindowView* view = Find(window);
    return view ? view->title : std::string();
  }
  bool GetWindowRect(WindowId window, Rect& rect) override {
    const WindowView* view = Find(window);
    if (!view || view->rect.Width() <= 0 || view->rect.Height() <= 0) return false;
    rect = view->rect;
    return true;
  }
  bool IsWindow(WindowId window) override { return Find(window) != nullptr; }
  bool IsWindowVisible(WindowId window) override {
    const WindowView* view = Find(window);
    return view && view->visible;
  }
  bool IsMinimised(WindowId window) override {
    const WindowView* view = Find(window);
    return view && view->minimised;
  }
  // Unplaced, any window stands for the whole output, and the game seen on it
  // is taken to be in the active window: only windows of programs that can
  // show the game are offered to the finder, so that the terminal that
  // started this program is never taken for the game's window.
  bool IsAuxiliaryWindow(WindowId window) override {
    const WindowView* view = Find(window);
    return view && !view->placed && !MayShowGame(ClassOf(*view));
  }
  WindowId ForegroundWindow() override {
    for (const WindowView& view : Views())
      if (view.focused) return static_cast<WindowId>(view.id);
    return kNoWindow;
  }
  void SetForegroundWindow(WindowId window) override {
    const WindowView* view = Find(window);
    if (!view) return;
    if (sources_.toplevels)
      sources_.toplevels->Activate(view->id);
    else if (sources_.ipc)
      sources_.ipc->Command("[con_id=" + std::to_string(view->id) + "] focus");
    viewsTick_.reset();
  }
  WindowId TopLevelAt(Point screen) override { return ViewAt(Views(), screen); }
  WindowId TopLevelOf(WindowId window) override { return Find(window) ? window : kNoWindow; }
  bool ResizeWindow(WindowId, int, int) override { return false; }  // the compositor sizes
  // The page fills a Chromium app window, as its client window does on X11.
  bool PageArea(WindowId window, Rect& page) override {
    const WindowView* view = Find(window);
    if (!view || !IsChromiumAppId(view->appId)) return false;
    return GetWindowRect(window, page);
  }

  bool CaptureScreen(const Rect& inclusive, Bitmap& out) override {
    return capturer_->Capture(inclusive, out);
  }
  int ScreenWidth() override { return capturer_->OutputWidth(); }
  int ScreenHeight() override { return capturer_->OutputHeight(); }

  void MoveCursor(Point screen) override {
    // Kept on the output, as a real pointer is.
    screen.x = std::clamp(screen.x, 0, std::max(ScreenWidth() - 1, 0));
    screen.y = std::clamp(screen.y, 0, std::max(ScreenHeight() - 1, 0));
    pointer_->MoveTo(screen, ScreenWidth(), ScreenHeight());
    cursor_ = screen;
  }
  ClickResult ClickAt(const ClickRequest& request) override {
    const std::uint32_t code = EvdevButton(request.button);
    if (code == 0) return ClickResult::kNoInput;
    if (auto refused = Refusal(request)) return *refused;
    if (cursor_ != request.screen) {
      // By a neighbouring pixel: Chromium on XWayland takes a press at a
      // stale point when the only motion since the pointer came into its
      // window was the one that brought it there.
      MoveCursor(
          {request.screen.x > 0 ? request.screen.x - 1 : request.screen.x + 1, request.screen.y});
      MoveCursor(request.screen);
    }
    if (auto refused = Refusal(request)) return *refused;
    Sleep(request.pressDelayMs);
    // Wayland has no server grab: the check and the press are as close as
    // one round of questions and one pointer frame can be, and the press
    // carries its own position (the real mouse may have moved the pointer).
    if (auto refused = Refusal(request)) return *refused;
    if (request.beforePress) request.beforePress();
    pointer_->ButtonAt(request.screen, ScreenWidth(), ScreenHeight(), code, true);
    Sleep(request.holdMs);
    pointer_->ButtonAt(request.screen, ScreenWidth(), ScreenHeight(), code, false);
    cursor_ = request.screen;
    return ClickResult::kPressed;
  }
  void SendKeyChord(const KeyChord& chord) override {
    pointer_->KeyChord(EvdevKey(chord.key), chord.control);
  }
  bool IsButtonDown(MouseButton) override { return false; }  // Wayland does not tell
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
  Rect Output() { return {0, 0, ScreenWidth(), ScreenHeight()}; }

  const std::vector<WindowView>& Views(bool fresh = false) {
    const std::uint32_t now = NowMs();
    if (fresh || !viewsTick_ || now - *viewsTick_ >= kViewsFreshMs) {
      std::vector<Toplevel> toplevels;
      if (sources_.toplevels && sources_.toplevels->Refresh())
        toplevels = sources_.toplevels->Windows();
      if (sources_.toplevels && sources_.ipc)
        views_ = PlacedViews(toplevels, sources_.ipc->Views());
      else if (sources_.toplevels)
        views_ = UnplacedViews(toplevels, Output());
      else
        views_ = TreeViews(sources_.ipc->Views());
      viewsTick_ = now;
    }
    return views_;
  }
  const WindowView* Find(WindowId window) {
    if (window == kNoWindow) return nullptr;
    for (const WindowView& view : Views()) {
      if (static_cast<WindowId>(view.id) == window) return &view;
    }
    return nullptr;
  }
  // The window shown at a point: by the rectangles when the windows are
  // placed. Unplaced, only the active window is known to show; when it
  // cannot show the game (the terminal this program was started from), the
  // frontmost window that can is taken to be the one seen, so that the game
  // found on the output is known as its window's and that window can be
  // activated. A click asks more (Refusal).
  static WindowId ViewAt(const std::vector<WindowView>& views, Point screen) {
    const WindowView* guess = nullptr;
    for (const WindowView& view : views) {
      if (!view.visible || !Contains(view.rect, screen)) continue;
      if (view.placed) return static_cast<WindowId>(view.id);
      if (view.focused && MayShowGame(ClassOf(view))) return static_cast<WindowId>(view.id);
      if (!guess && MayShowGame(ClassOf(view))) guess = &view;
    }
    return guess ? static_cast<WindowId>(guess->id) : kNoWindow;
  }
  std::optional<ClickResult> Refusal(const ClickRequest& request) {
    const std::vector<WindowView>& views = Views(true);
    const WindowId game = request.game;
    const bool present = std::any_of(views.begin(), views.end(), [&](const WindowView& v) {
      return static_cast<WindowId>(v.id) == game;
    });
    if (!present) return ClickResult::kWindowGone;
    if (ViewAt(views, request.screen) != game) return ClickResult::kOtherWindow;
    // Unplaced, a press goes only to the active window.
    const bool unplacedBehind = std::any_of(views.begin(), views.end(), [&](const WindowView& v) {
      return static_cast<WindowId>(v.id) == game && !v.placed && !v.focused;
    });
    if (unplacedBehind) return ClickResult::kOtherWindow;
    return std::nullopt;
  }

  std::unique_ptr<ScreencopyCapturer> capturer_;
  std::unique_ptr<VirtualPointer> pointer_;
  WindowSources sources_;
  std::vector<WindowView> views_;
  std::optional<std::uint32_t> viewsTick_;
  // Where the pointer was last put. Wayland tells a client nothing of the
  // pointer outside its own windows, so the start is taken to be the
  // output's corner: a click's pointer goes back there, off the game (whose
  // buttons change their look under a hovering pointer).
  Point cursor_{0, 0};
  std::function<void()> pump_;
};

}  // namespace

}  // namespace wayland

std::unique_ptr<Desktop> OpenWaylandPlatform(std::string* missing) {
  auto fail = [&](const char* what) -> std::unique_ptr<Desktop> {
    if (missing) *missing = what;
    return nullptr;
  };
  if (!std::getenv("WAYLAND_DISPLAY")) return fail("no WAYLAND_DISPLAY");
  auto capturer = wayland::ScreencopyCapturer::Open();
  if (!capturer) return fail("no screencopy (zwlr_screencopy_manager_v1)");
  auto pointer = wayland::VirtualPointer::Open();
  if (!pointer) return fail("no virtual pointer (zwlr_virtual_pointer_manager_v1)");
  wayland::WindowSources sources;
  sources.toplevels = wayland::ToplevelList::Open();
  if (const char* swaysock = std::getenv("SWAYSOCK"); swaysock && *swaysock)
    sources.ipc = wayland::SwayIpc::Connect(swaysock);
  if (!sources.toplevels && !sources.ipc)
    return fail("no window list (zwlr_foreign_toplevel_manager_v1) and no sway IPC");
  return std::make_unique<wayland::WaylandPlatform>(std::move(capturer), std::move(pointer),
                                                    std::move(sources));
}

}  // namespace tallowin
