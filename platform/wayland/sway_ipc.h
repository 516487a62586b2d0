#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace tallowin::wayland {

// A window as sway's tree describes it.
struct SwayView {
  std::int64_t id = 0;  // the container's id, never 0
  std::string title;
  std::string appId;   // a native window's app_id
  std::string xClass;  // an XWayland window's WM_CLASS class
  Rect rect;           // the window's own content, layout coordinates
  bool focused = false;
  bool visible = false;
  bool floating = false;
};

// The windows of a get_tree reply, front to back as far as the tree tells:
// floating windows (the last one on top) before tiled ones, the focused one
// first of its kind. Empty for a reply that is not a tree.
std::vector<SwayView> ViewsFromTree(const std::string& json);

// One connection to sway's IPC socket ($SWAYSOCK).
class SwayIpc {
 public:
  // Null when the socket cannot be reached.
  static std::optional<SwayIpc> Connect(const std::string& socketPath);
  SwayIpc(SwayIpc&& other) noexcept;
  SwayIpc& operator=(SwayIpc&& other) noexcept;
  ~SwayIpc();

  std::vector<SwayView> Views();
  // Runs a sway command; true when sway reports success.
  bool Command(const std::string& command);

 private:
  explicit SwayIpc(int fd) : fd_(fd) {}
  std::optional<std::string> Request(std::uint32_t type, const std::string& payload);
  int fd_ = -1;
};

}  // namespace tallowin::wayland
