/*
 * Sends pointer, button and key requests to KWin over a Wayland connection of its own. Open
 * connects, lets the registry callback bind the fake-input global, checks its version and
 * authenticates. It hands out an object only when all of that worked, so the sending methods use
 * the bound proxy without testing it. They end with a roundtrip, which flushes the requests and
 * waits until the compositor has handled them.
 */
#include "platform/kwin/fake_input.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "kde-fake-input-client-protocol.h"

namespace tallowin::kwin {

namespace {

constexpr std::uint32_t kAbsoluteMotionVersion = 3;
constexpr std::uint32_t kKeyboardVersion = 4;
constexpr std::uint32_t kReleased = 0;
constexpr std::uint32_t kPressed = 1;

}  // namespace

struct FakeInput::State {
  wl_display* display = nullptr;
  org_kde_kwin_fake_input* input = nullptr;
  std::uint32_t version = 0;

  // The proxy belongs to the connection, so it must go before the disconnect. Either pointer may
  // be null when Open gave up halfway.
  ~State() {
    if (input) org_kde_kwin_fake_input_destroy(input);
    if (display) wl_display_disconnect(display);
  }

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto* self = static_cast<State*>(data);
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0 || self->input) return;
    // Binding a higher version than the server offers is a protocol error, and this code uses
    // nothing above 4: an offer of 6 binds 4, while an offer of 3 binds 3 and makes KeyChord
    // return false.
    self->version = std::min<std::uint32_t>(version, kKeyboardVersion);
    self->input = static_cast<org_kde_kwin_fake_input*>(
        wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, self->version));
  }
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};

  void Sync() { wl_display_roundtrip(display); }
};

FakeInput::FakeInput() : state_(std::make_unique<State>()) {}
FakeInput::~FakeInput() = default;

std::unique_ptr<FakeInput> FakeInput::Open() {
  std::unique_ptr<FakeInput> fake(new FakeInput());
  State& state = *fake->state_;
  state.display = wl_display_connect(nullptr);
  if (!state.display) return nullptr;
  wl_registry* registry = wl_display_get_registry(state.display);
  wl_registry_add_listener(registry, &State::kRegistryListener, &state);
  // Global runs inside this roundtrip, so input and version are settled before they are tested
  // below.
  wl_display_roundtrip(state.display);
  wl_registry_destroy(registry);
  if (!state.input || state.version < kAbsoluteMotionVersion) return nullptr;
  // KWin takes no event from a device before it has said who it is.
  org_kde_kwin_fake_input_authenticate(state.input, "Tallowin",
                                       "plays the TriPeaks game it is asked to play");
  if (wl_display_roundtrip(state.display) < 0) return nullptr;
  return fake;
}

void FakeInput::MoveTo(Point screen) {
  org_kde_kwin_fake_input_pointer_motion_absolute(state_->input, wl_fixed_from_int(screen.x),
                                                  wl_fixed_from_int(screen.y));
  state_->Sync();
}

void FakeInput::Button(std::uint32_t code, bool press) {
  org_kde_kwin_fake_input_button(state_->input, code, press ? kPressed : kReleased);
  state_->Sync();
}

bool FakeInput::KeyChord(std::uint32_t key, bool control) {
  if (state_->version < kKeyboardVersion || key == 0) return false;
  // Control goes down first and comes up last, so that the key is pressed and released while it is
  // held.
  if (control) org_kde_kwin_fake_input_keyboard_key(state_->input, KEY_LEFTCTRL, kPressed);
  org_kde_kwin_fake_input_keyboard_key(state_->input, key, kPressed);
  org_kde_kwin_fake_input_keyboard_key(state_->input, key, kReleased);
  if (control) org_kde_kwin_fake_input_keyboard_key(state_->input, KEY_LEFTCTRL, kReleased);
  state_->Sync();
  return true;
}

}  // namespace tallowin::kwin
