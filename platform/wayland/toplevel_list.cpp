/*
 * Mirrors the compositor's window list over a Wayland connection of its own. Open binds the
 * manager and a seat from the registry, and from then on callbacks fill one Handle per window.
 * Those callbacks run only inside the roundtrips of Open and Refresh, so Windows and Activate work
 * on the state the last roundtrip left. A closed window is only marked by its callback; Refresh
 * lets it go once the roundtrip is over.
 */
#include "platform/wayland/toplevel_list.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

namespace tallowin::wayland {

namespace {

// What a handle has said; its title, app_id and state take effect at "done".
struct Handle {
  zwlr_foreign_toplevel_handle_v1* proxy = nullptr;
  Toplevel shown;    // as of the last "done"
  // Kept after "done", because a later update may bring only the field that changed.
  Toplevel pending;  // being described
  bool described = false;
  bool closed = false;
};

}  // namespace

struct ToplevelList::State {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_seat* seat = nullptr;
  zwlr_foreign_toplevel_manager_v1* manager = nullptr;
  std::vector<std::unique_ptr<Handle>> handles;
  std::uint64_t nextId = 1;
  bool lost = false;

  // The proxies go before the display, since disconnecting frees the connection they belong to.
  // Open may give up halfway, so each pointer is checked.
  ~State() {
    for (auto& handle : handles)
      if (handle->proxy) zwlr_foreign_toplevel_handle_v1_destroy(handle->proxy);
    if (manager) zwlr_foreign_toplevel_manager_v1_destroy(manager);
    if (seat) wl_seat_destroy(seat);
    if (registry) wl_registry_destroy(registry);
    if (display) wl_display_disconnect(display);
  }

  static Handle& Of(void* data) { return *static_cast<Handle*>(data); }

  static void Title(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    Of(data).pending.title = title ? title : "";
  }
  static void AppId(void* data, zwlr_foreign_toplevel_handle_v1*, const char* appId) {
    Of(data).pending.appId = appId ? appId : "";
  }
  static void OutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
  static void OutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
  // The event carries the full set of states, so a state that is not listed has ended and both
  // flags start from false. The array's size is in bytes: 8 bytes hold two states.
  static void States(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    Handle& handle = Of(data);
    handle.pending.activated = false;
    handle.pending.minimised = false;
    const std::size_t count = states ? states->size / sizeof(std::uint32_t) : 0;
    for (std::size_t i = 0; i < count; ++i) {
      std::uint32_t state = 0;
      std::memcpy(&state, static_cast<const char*>(states->data) + i * sizeof state, sizeof state);
      if (state == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) handle.pending.activated = true;
      if (state == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED) handle.pending.minimised = true;
    }
  }
  static void Done(void* data, zwlr_foreign_toplevel_handle_v1*) {
    Handle& handle = Of(data);
    // Copied rather than moved: if only a new title follows, the next "done" must still find the
    // app_id, the flags and the id in pending.
    handle.shown = handle.pending;
    handle.described = true;
  }
  static void Closed(void* data, zwlr_foreign_toplevel_handle_v1*) { Of(data).closed = true; }
  static void Parent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}
  // The entries must stand in the order of the protocol's events, because the generated struct is
  // filled by position.
  static constexpr zwlr_foreign_toplevel_handle_v1_listener kHandleListener = {
      Title, AppId, OutputEnter, OutputLeave, States, Done, Closed, Parent};

  static void NewToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                          zwlr_foreign_toplevel_handle_v1* proxy) {
    auto* self = static_cast<State*>(data);
    auto handle = std::make_unique<Handle>();
    handle->proxy = proxy;
    // The number reaches shown with the first "done"; until then shown.id is 0 and Activate cannot
    // find the window by its number.
    handle->pending.id = self->nextId++;
    // The listener keeps this raw address. It stays good when the vector grows, because the vector
    // holds pointers and the Handle itself does not move.
    zwlr_foreign_toplevel_handle_v1_add_listener(proxy, &kHandleListener, handle.get());
    self->handles.push_back(std::move(handle));
  }
  // The compositor will announce no more windows. Clearing the pointer keeps ~State from
  // destroying the manager twice, and makes Open fail if this comes during its roundtrips.
  static void Finished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    auto* self = static_cast<State*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(self->manager);
    self->manager = nullptr;
  }
  static constexpr zwlr_foreign_toplevel_manager_v1_listener kManagerListener = {NewToplevel,
                                                                                 Finished};

  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version) {
    auto* self = static_cast<State*>(data);
    if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0 &&
        !self->manager) {
      // Binding above the offered version is a protocol error, and the listener knows events up to
      // version 3: an offer of 2 binds 2, an offer of 4 binds 3.
      self->manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(wl_registry_bind(
          registry, name, &zwlr_foreign_toplevel_manager_v1_interface, std::min(version, 3u)));
      zwlr_foreign_toplevel_manager_v1_add_listener(self->manager, &kManagerListener, self);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat) {
      // The first seat offered is kept; activation requests have to name one.
      self->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    }
  }
  static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
  static constexpr wl_registry_listener kRegistryListener = {Global, GlobalRemove};

  // Closed windows' handles are let go.
  void DropClosed() {
    // Handle does not destroy its proxy, so this must happen before the erase, which frees the
    // memory the proxy's listener points to.
    for (auto& handle : handles)
      if (handle->closed && handle->proxy) {
        zwlr_foreign_toplevel_handle_v1_destroy(handle->proxy);
        handle->proxy = nullptr;
      }
    std::erase_if(handles, [](const auto& handle) { return handle->closed; });
  }
};

ToplevelList::ToplevelList() : state_(std::make_unique<State>()) {}
ToplevelList::~ToplevelList() = default;

std::unique_ptr<ToplevelList> ToplevelList::Open(const char* displayName) {
  std::unique_ptr<ToplevelList> list(new ToplevelList());
  State& s = *list->state_;
  s.display = wl_display_connect(displayName);
  if (!s.display) return nullptr;
  s.registry = wl_display_get_registry(s.display);
  wl_registry_add_listener(s.registry, &State::kRegistryListener, &s);
  // The globals, then the windows that exist, then their descriptions.
  for (int i = 0; i < 3; ++i)
    if (wl_display_roundtrip(s.display) < 0) return nullptr;
  // Checked after the roundtrips, as the manager is bound, and may also be withdrawn, while they
  // run.
  if (!s.manager) return nullptr;
  return list;
}

bool ToplevelList::Refresh() {
  State& s = *state_;
  // A lost connection stays lost: later calls return false without touching the display.
  if (s.lost || wl_display_roundtrip(s.display) < 0) {
    s.lost = true;
    return false;
  }
  s.DropClosed();
  return true;
}

std::vector<Toplevel> ToplevelList::Windows() const {
  std::vector<Toplevel> windows;
  if (state_->lost) return windows;
  // A window announced but not yet fully described is held back until its first "done".
  for (const auto& handle : state_->handles)
    if (handle->described && !handle->closed) windows.push_back(handle->shown);
  return windows;
}

bool ToplevelList::Activate(std::uint64_t id) {
  State& s = *state_;
  if (!s.seat || s.lost) return false;
  for (const auto& handle : s.handles) {
    if (handle->shown.id != id || handle->closed || !handle->proxy) continue;
    zwlr_foreign_toplevel_handle_v1_activate(handle->proxy, s.seat);
    // The flush sends the request without waiting for an answer. True means it was sent; whether
    // the window became active shows in Windows after a later Refresh.
    return wl_display_flush(s.display) >= 0;
  }
  return false;
}

}  // namespace tallowin::wayland
