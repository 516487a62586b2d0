/*
 * Talks to sway over its IPC socket, one request and one reply at a time, and turns the window
 * tree it returns into a flat list of views. Views and Command both go through Request, which
 * frames the message and reads the whole answer. A failure in that exchange closes the socket for
 * good, so later calls on the same object return empty or false at once. Parsing the tree is kept
 * apart from the socket and needs only the JSON text.
 */
#include "platform/wayland/sway_ipc.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

namespace tallowin::wayland {

namespace {

constexpr char kMagic[] = "i3-ipc";
// Leaves out the NUL that ends kMagic, which is not part of the message.
constexpr std::size_t kMagicSize = 6;
constexpr std::uint32_t kRunCommand = 0;
constexpr std::uint32_t kGetTree = 4;
// No reply of sway's is near this; a larger length is a broken stream.
constexpr std::uint32_t kMaxReply = 64u << 20;

// A missing key or a value of another type gives 0 instead of an exception, so an odd tree cannot
// end the program. TextOf and FlagOf work alike.
int IntOf(const nlohmann::json& node, const char* key) {
  const auto it = node.find(key);
  return it != node.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string TextOf(const nlohmann::json& node, const char* key) {
  const auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool FlagOf(const nlohmann::json& node, const char* key) {
  const auto it = node.find(key);
  return it != node.end() && it->is_boolean() && it->get<bool>();
}

// Right and bottom are exclusive: x 100 and width 800 give a right edge of 900.
Rect RectOf(const nlohmann::json& rect, int dx = 0, int dy = 0) {
  if (!rect.is_object()) return {};
  const int x = IntOf(rect, "x") + dx, y = IntOf(rect, "y") + dy;
  return {x, y, x + IntOf(rect, "width"), y + IntOf(rect, "height")};
}

// Walks the tree depth first and sorts the views into two lists. `floating` is handed down, so a
// tiled container inside a floating one still counts as floating. The depth limit bounds the
// recursion.
void Collect(const nlohmann::json& node, bool floating, int depth, std::vector<SwayView>& tiled,
             std::vector<SwayView>& floated) {
  if (!node.is_object() || depth > 64) return;
  const std::string type = TextOf(node, "type");
  // Plain containers have the same type as views; the pid and the window_rect tell them apart.
  const bool isView = (type == "con" || type == "floating_con") && node.contains("pid") &&
                      node.contains("window_rect");
  if (isView) {
    SwayView view;
    if (const auto id = node.find("id"); id != node.end() && id->is_number_integer())
      view.id = id->get<std::int64_t>();
    view.title = TextOf(node, "name");
    view.appId = TextOf(node, "app_id");
    if (const auto props = node.find("window_properties"); props != node.end())
      view.xClass = TextOf(*props, "class");
    // window_rect is relative to the node's own rect. With rect at (100, 50) and window_rect at
    // (2, 20) sized 796 by 578, the view spans (102, 70) to (898, 648).
    const nlohmann::json outer = node.value("rect", nlohmann::json::object());
    view.rect = RectOf(node.value("window_rect", nlohmann::json::object()), IntOf(outer, "x"),
                       IntOf(outer, "y"));
    view.focused = FlagOf(node, "focused");
    view.visible = FlagOf(node, "visible");
    view.floating = floating || type == "floating_con";
    // An id of 0 means that none was found, and such a view is left out.
    if (view.id != 0) (view.floating ? floated : tiled).push_back(view);
  }
  for (const char* key : {"nodes", "floating_nodes"}) {
    const auto children = node.find(key);
    if (children == node.end() || !children->is_array()) continue;
    for (const auto& child : *children)
      Collect(child, floating || std::strcmp(key, "floating_nodes") == 0, depth + 1, tiled,
              floated);
  }
}

}  // namespace

// Lists floating views before tiled ones, with the focused view first in each group. Text that is
// not JSON gives an empty list, as parsing is told not to throw.
std::vector<SwayView> ViewsFromTree(const std::string& json) {
  const nlohmann::json tree = nlohmann::json::parse(json, nullptr, false);
  if (tree.is_discarded()) return {};
  std::vector<SwayView> tiled, floated;
  Collect(tree, false, 0, tiled, floated);
  std::reverse(floated.begin(), floated.end());  // the last drawn is on top
  auto focusedFirst = [](std::vector<SwayView>& views) {
    // Stable, so the other views keep their order: floating A, B, C with A focused become C, B, A
    // and then A, C, B.
    std::stable_partition(views.begin(), views.end(), [](const SwayView& v) { return v.focused; });
  };
  focusedFirst(floated);
  focusedFirst(tiled);
  floated.insert(floated.end(), tiled.begin(), tiled.end());
  return floated;
}

std::optional<SwayIpc> SwayIpc::Connect(const std::string& socketPath) {
  sockaddr_un address{};
  // The path must fit with its closing NUL, which the memcpy below takes along; hence >= and not
  // >.
  if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) return std::nullopt;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return std::nullopt;
  }
  return SwayIpc(fd);
}

// The source is left with -1, so just one object closes the descriptor.
SwayIpc::SwayIpc(SwayIpc&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SwayIpc& SwayIpc::operator=(SwayIpc&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

SwayIpc::~SwayIpc() {
  if (fd_ >= 0) close(fd_);
}

namespace {

// send may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL turns a
// closed peer into an error instead of a SIGPIPE.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = recv(fd, data, size, 0);
    // Zero means that the other side has closed, so the missing bytes will not come.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

// The message is the 6-byte magic, then payload length and type as 32-bit numbers in the machine's
// byte order, then the payload. A tree request has no payload and is 14 bytes long: length 0, type
// 4.
std::optional<std::string> SwayIpc::Request(std::uint32_t type, const std::string& payload) {
  if (fd_ < 0) return std::nullopt;
  std::string message(kMagic, kMagicSize);
  const std::uint32_t header[2] = {static_cast<std::uint32_t>(payload.size()), type};
  message.append(reinterpret_cast<const char*>(header), sizeof header);
  message += payload;
  char reply[kMagicSize + 8];
  if (!WriteAll(fd_, message.data(), message.size()) || !ReadAll(fd_, reply, sizeof reply) ||
      std::memcmp(reply, kMagic, kMagicSize) != 0) {
    close(std::exchange(fd_, -1));  // the stream is out of step: give it up
    return std::nullopt;
  }
  std::uint32_t length = 0;
  // Copied, because offset 6 is not aligned for a 32-bit read.
  std::memcpy(&length, reply + kMagicSize, sizeof length);
  // Checked before the body is allocated, since the length comes from the stream.
  if (length > kMaxReply) {
    close(std::exchange(fd_, -1));
    return std::nullopt;
  }
  std::string body(length, '\0');
  if (!ReadAll(fd_, body.data(), length)) {
    close(std::exchange(fd_, -1));
    return std::nullopt;
  }
  return body;
}

// A failed request gives an empty list too, so a caller cannot tell it from a desktop without
// views.
std::vector<SwayView> SwayIpc::Views() {
  const auto reply = Request(kGetTree, "");
  return reply ? ViewsFromTree(*reply) : std::vector<SwayView>{};
}

bool SwayIpc::Command(const std::string& command) {
  const auto reply = Request(kRunCommand, command);
  if (!reply) return false;
  const nlohmann::json results = nlohmann::json::parse(*reply, nullptr, false);
  // all_of is true for an empty list, so a reply without results has to be turned down first.
  if (!results.is_array() || results.empty()) return false;
  // One request can hold several commands, each with its own result; a single failure makes the
  // whole call false.
  return std::all_of(results.begin(), results.end(),
                     [](const nlohmann::json& r) { return FlagOf(r, "success"); });
}

}  // namespace tallowin::wayland
