/*
 * Reads the extension's JSON window list into records and answers from them a window's class,
 * whether its type is auxiliary and which window lies under a point. A field of the wrong type
 * falls back to a default instead of losing the list. The array's order is kept, since WindowAt
 * takes the first match as the frontmost.
 */
#include "platform/portal/window_table.h"

#include <nlohmann/json.hpp>

#include "platform/browser_classes.h"

namespace tallowin::portal {

namespace {

using nlohmann::json;

std::string StringField(const json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool BoolField(const json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_boolean() && it->get<bool>();
}

std::optional<std::int64_t> IntField(const json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_number()) return std::nullopt;
  // Frame rectangles come as JavaScript numbers: whole, but may be floats.
  const double value = it->get<double>();
  // Tested before the cast, because casting a double that the integer cannot hold is undefined. A
  // fraction is cut toward zero: -10.7 gives -10.
  if (value < -(1 << 30) || value > double(std::int64_t(1) << 52)) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

}  // namespace

std::optional<std::vector<ShellWindow>> ParseWindowList(std::string_view text) {
  const json list = json::parse(text, nullptr, false);
  if (list.is_discarded() || !list.is_array()) return std::nullopt;
  std::vector<ShellWindow> windows;
  for (const json& entry : list) {
    if (!entry.is_object()) continue;
    auto id = entry.find("id");
    // An id written as a float, such as 7.0, drops the entry, although coordinates may come that
    // way.
    if (id == entry.end() || !id->is_number_integer() || id->get<std::int64_t>() <= 0) continue;
    ShellWindow window;
    window.id = id->get<std::uint64_t>();
    window.title = StringField(entry, "title");
    window.wmClass = StringField(entry, "wm_class");
    window.appId = StringField(entry, "app_id");
    window.pid = IntField(entry, "pid").value_or(0);
    const auto x = IntField(entry, "x"), y = IntField(entry, "y");
    const auto width = IntField(entry, "width"), height = IntField(entry, "height");
    // One missing or outsized number leaves the rectangle empty, but the window stays listed. The
    // bounds keep the sums within int: 65535 + 65535 = 131070.
    if (x && y && width && height && *width > 0 && *height > 0 && *width < (1 << 16) &&
        *height < (1 << 16) && *x > -(1 << 16) && *x < (1 << 16) && *y > -(1 << 16) &&
        *y < (1 << 16))
      window.rect = {int(*x), int(*y), int(*x + *width), int(*y + *height)};
    window.focus = BoolField(entry, "focus");
    window.minimized = BoolField(entry, "minimized");
    if (std::string type = StringField(entry, "type"); !type.empty()) window.type = type;
    window.xwayland = BoolField(entry, "xwayland");
    windows.push_back(std::move(window));
  }
  return windows;
}

std::string ClassOf(const ShellWindow& window) {
  // An XWayland window without a class falls through to its application id.
  if (window.xwayland && !window.wmClass.empty()) return window.wmClass;
  if (!window.wmClass.empty()) return ClassOfAppId(window.wmClass);
  return ClassOfAppId(window.appId);
}

// An unfamiliar type counts as auxiliary; a missing one does not, as the parser leaves it at
// "normal".
bool IsAuxiliaryType(const std::string& type) {
  return type != "normal" && type != "dialog" && type != "modal_dialog";
}

const ShellWindow* WindowAt(const std::vector<ShellWindow>& windows, Point point) {
  for (const ShellWindow& window : windows) {
    if (window.minimized) continue;
    const Rect& r = window.rect;
    // An empty rectangle holds no point, so a window whose place was not told is passed over.
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
      return &window;
  }
  return nullptr;
}

}  // namespace tallowin::portal
