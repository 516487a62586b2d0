#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tallowin::wayland {

// A window as the compositor's foreign-toplevel list describes it.
struct Toplevel {
  std::uint64_t id = 0;  // this program's number for the window, never 0
  std::string title;
  std::string appId;
  bool activated = false;
  bool minimised = false;
};

// The compositor's list of windows (zwlr_foreign_toplevel_manager_v1), on a
// connection of its own kept open: titles, app_ids, which one is active, and
// activation.
class ToplevelList {
 public:
  // Null when no Wayland display answers or the compositor offers no list.
  static std::unique_ptr<ToplevelList> Open(const char* displayName = nullptr);
  ~ToplevelList();
  ToplevelList(const ToplevelList&) = delete;
  ToplevelList& operator=(const ToplevelList&) = delete;

  // Takes in what the compositor said since the last call; false when the
  // connection is lost (the list is then empty).
  bool Refresh();
  // In the order the compositor announced them, the newest last.
  std::vector<Toplevel> Windows() const;
  // Asks the compositor to activate the window; false when it is gone.
  bool Activate(std::uint64_t id);

  struct State;

 private:
  ToplevelList();
  std::unique_ptr<State> state_;
};

}  // namespace tallowin::wayland
