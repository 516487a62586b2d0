/*
 * Writes the JavaScript that KWin runs to list, activate or move windows, and turns the JSON those
 * scripts send back into a WindowReport. The three script writers share one reporting function and
 * end by calling it, so an activation or a move is answered with a window list too. The answer
 * travels as a D-Bus call to the service name put into the script, and carries the script's
 * sequence number so that the caller can tell which script it belongs to. Values are checked
 * before they are put into script text, and a refused value gives an empty script. The reader
 * drops a single bad window but refuses a report without a window list or a usable screen size.
 */
#include "platform/kwin/kwin_windows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

namespace tallowin::kwin {

namespace {

// The name goes inside a quoted JavaScript string, so only a colon followed by digits and dots is
// let through: ":1.42" passes, "org.kde.KWin" does not. No quote or backslash can then end the
// string early.
bool IsUniqueBusName(std::string_view name) {
  if (name.size() < 2 || name.size() > 255 || name[0] != ':') return false;
  return std::all_of(name.begin() + 1, name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// KWin writes internalId as "{8-4-4-4-12}" in hexadecimal digits.
bool IsUuid(std::string_view id) {
  if (id.size() != 38 || id.front() != '{' || id.back() != '}') return false;
  for (std::size_t i = 1; i + 1 < id.size(); ++i) {
    // Index 0 is the brace, so eight digits fill 1 to 8 and the first dash falls on 9; four more
    // digits put the next on 14, then 19 and 24.
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
  }
  return true;
}

// The body shared by both scripts: tallowinReport() lists the windows, front
// to back, and sends them. KWin 5.27's list of windows is in the order they
// came; each window's stackingOrder (0 at the bottom) orders them. The
// content is clientGeometry where KWin has it, else the surface's
// bufferGeometry (inside KWin's decoration; with the shadows of a window
// that draws its own, which the reader cuts to the frame). KWin 6 renamed
// clientList and activeClient to windowList and activeWindow.
std::string ReportFunction(std::string_view service, unsigned sequence) {
  // The list is copied with slice() before sorting, so KWin's own array keeps its order. The sort
  // puts the bottom window first and the loop runs backwards, which sends the front window first.
  std::string text = R"JS(
function tallowinWindows() {
  return workspace.windowList ? workspace.windowList() : workspace.clientList();
}
function tallowinOnThisDesktop(c) {
  if (c.onAllDesktops) return true;
  if (c.desktops !== undefined)  // KWin 6: a list of desktops, empty for all
    return c.desktops.length === 0 || c.desktops.indexOf(workspace.currentDesktop) >= 0;
  return c.desktop === workspace.currentDesktop || c.desktop <= 0;
}
function tallowinReport() {
  var order = tallowinWindows().slice();
  order.sort(function(a, b) { return (a.stackingOrder || 0) - (b.stackingOrder || 0); });
  var active = workspace.activeWindow !== undefined ? workspace.activeWindow
                                                    : workspace.activeClient;
  var list = [];
  for (var i = order.length - 1; i >= 0; --i) {
    var c = order[i];
    if (!c || c.deleted) continue;
    var f = c.frameGeometry;
    var g = c.clientGeometry ? c.clientGeometry : (c.bufferGeometry ? c.bufferGeometry : f);
    list.push({
      id: String(c.internalId),
      caption: String(c.caption),
      resourceClass: String(c.resourceClass),
      desktopFileName: String(c.desktopFileName || ""),
      pid: Number(c.pid),
      frame: [f.x, f.y, f.width, f.height],
      client: [g.x, g.y, g.width, g.height],
      active: c === active || c.active === true,
      minimized: c.minimized === true,
      shown: c.hidden !== true && tallowinOnThisDesktop(c),
      auxiliary: c.normalWindow !== true && c.dialog !== true,
      background: c.desktopWindow === true
    });
  }
  var size = workspace.virtualScreenSize ? workspace.virtualScreenSize : workspace.displaySize;
  callDBus("SERVICE", "PATH", "INTERFACE", "METHOD",
           JSON.stringify({sequence: SEQUENCE, windows: list, screen: [size.width, size.height]}));
}
)JS";
  // Replaces only the first match, with case counting, so "sequence:" in the JSON is left alone.
  // Each key must stay in the text above: replace() throws when find() returns npos.
  auto put = [&text](std::string_view key, std::string_view value) {
    const std::size_t at = text.find(key);
    text.replace(at, key.size(), value);
  };
  put("SERVICE", service);
  put("PATH", kCallbackPath);
  put("INTERFACE", kCallbackInterface);
  put("METHOD", kCallbackMethod);
  put("SEQUENCE", std::to_string(sequence));
  return text;
}

// Turns [x, y, width, height] into edges; `rect` is written only on success.
bool ReadRect(const nlohmann::json& value, Rect& rect) {
  if (!value.is_array() || value.size() != 4) return false;
  double n[4];
  for (int i = 0; i < 4; ++i) {
    if (!value[i].is_number()) return false;
    n[i] = value[i].get<double>();
    // The limit keeps the rounded values and their sums well within an int.
    if (!std::isfinite(n[i]) || std::fabs(n[i]) > 1e6) return false;
  }
  if (n[2] < 0 || n[3] < 0) return false;
  // KWin's geometry is in logical pixels and may be fractional.
  const int left = static_cast<int>(std::lround(n[0]));
  const int top = static_cast<int>(std::lround(n[1]));
  // The size is rounded by itself, not the far edge, so it does not depend on the window's place:
  // x 0.5 and width 99.5 give left 1 and right 101.
  rect = {left, top, left + static_cast<int>(std::lround(n[2])),
          top + static_cast<int>(std::lround(n[3]))};
  return true;
}

std::string Text(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// `otherwise` stands in for a missing key and for a value that is not a boolean.
bool Flag(const nlohmann::json& object, const char* key, bool otherwise) {
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : otherwise;
}

}  // namespace

std::string ListingScript(std::string_view service, unsigned sequence) {
  if (!IsUniqueBusName(service)) return {};
  return ReportFunction(service, sequence) + "tallowinReport();\n";
}

// Restores the window if it is minimised, then makes it active. The report comes after the loop,
// so it is sent even when no window has this id.
std::string ActivationScript(std::string_view service, unsigned sequence, std::string_view uuid) {
  if (!IsUniqueBusName(service) || !IsUuid(uuid)) return {};
  std::string text = ReportFunction(service, sequence);
  text += "var tallowinClients = tallowinWindows();\n";
  text += "for (var i = 0; i < tallowinClients.length; ++i) {\n";
  text += "  if (String(tallowinClients[i].internalId) === \"";
  text += uuid;
  text += "\") {\n";
  text += "    if (tallowinClients[i].minimized) tallowinClients[i].minimized = false;\n";
  // With no active window KWin 6 may give null, which still differs from undefined, so the newer
  // property is chosen by its presence and not by its value.
  text +=
      "    if (workspace.activeWindow !== undefined) workspace.activeWindow = "
      "tallowinClients[i];\n";
  text += "    else workspace.activeClient = tallowinClients[i];\n";
  text += "  }\n}\ntallowinReport();\n";
  return text;
}

// The window must match both the id and the process id, so an id alone cannot move another
// program's window.
std::string MoveScript(std::string_view service, unsigned sequence, std::string_view uuid, long pid,
                       Point topLeft) {
  constexpr int kFar = 1 << 16;
  if (!IsUniqueBusName(service) || !IsUuid(uuid) || pid <= 0) return {};
  if (std::abs(topLeft.x) > kFar || std::abs(topLeft.y) > kFar) return {};
  std::string text = ReportFunction(service, sequence);
  text += "var tallowinClients = tallowinWindows();\n";
  text += "for (var i = 0; i < tallowinClients.length; ++i) {\n";
  text += "  var c = tallowinClients[i];\n";
  text += "  if (String(c.internalId) === \"";
  text += uuid;
  text += "\" && Number(c.pid) === " + std::to_string(pid) + ") {\n";
  text += "    var f = c.frameGeometry;\n";
  // The whole geometry is assigned at once, with the width and height read from the window, so
  // only its place is asked to change.
  text += "    c.frameGeometry = {x: " + std::to_string(topLeft.x) +
          ", y: " + std::to_string(topLeft.y) + ", width: f.width, height: f.height};\n";
  text += "  }\n}\ntallowinReport();\n";
  return text;
}

// The pointers lead into `report.windows` and hold only while that report is neither changed nor
// destroyed.
std::vector<const KwinWindow*> WindowsOfProcess(const WindowReport& report, long pid) {
  std::vector<const KwinWindow*> found;
  if (pid <= 0) return found;
  for (const KwinWindow& window : report.windows)
    if (window.pid == pid) found.push_back(&window);
  return found;
}

std::optional<WindowReport> ParseWindowList(std::string_view json) {
  // With exceptions turned off, malformed text gives a discarded value, which the next line
  // refuses.
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  const auto list = root.find("windows");
  if (list == root.end() || !list->is_array()) return std::nullopt;
  WindowReport report;
  const auto sequence = root.find("sequence");
  if (sequence != root.end() && sequence->is_number_unsigned())
    report.sequence = sequence->get<unsigned>();
  const auto screen = root.find("screen");
  Rect size;
  if (screen == root.end() || !screen->is_array() || screen->size() != 2) return std::nullopt;
  // Borrows the rectangle checks by placing the size at the origin: [1920, 1080] is read as [0, 0,
  // 1920, 1080]. A size that rounds to zero is refused.
  if (!ReadRect(nlohmann::json::array({0, 0, (*screen)[0], (*screen)[1]}), size) ||
      size.Width() <= 0 || size.Height() <= 0)
    return std::nullopt;
  report.screenWidth = size.Width();
  report.screenHeight = size.Height();
  std::vector<KwinWindow>& windows = report.windows;
  std::set<std::string> seen;
  for (const nlohmann::json& item : *list) {
    if (!item.is_object()) continue;
    KwinWindow window;
    window.uuid = Text(item, "id");
    // The id is what later lookups go by, so a window without one is dropped, and of two with the
    // same id the first is kept.
    if (window.uuid.empty() || !seen.insert(window.uuid).second) continue;
    const auto frame = item.find("frame");
    if (frame == item.end() || !ReadRect(*frame, window.frame)) continue;
    const auto client = item.find("client");
    if (client == item.end() || !ReadRect(*client, window.client)) window.client = window.frame;
    // Within the frame: a surface's buffer may hold its own shadows.
    window.client = {std::max(window.client.left, window.frame.left),
                     std::max(window.client.top, window.frame.top),
                     std::min(window.client.right, window.frame.right),
                     std::min(window.client.bottom, window.frame.bottom)};
    // Nothing is left when the content lies outside the frame or has no size; the frame then
    // stands in for it.
    if (window.client.Width() <= 0 || window.client.Height() <= 0) window.client = window.frame;
    window.caption = Text(item, "caption");
    window.resourceClass = Text(item, "resourceClass");
    window.desktopFileName = Text(item, "desktopFileName");
    const auto pid = item.find("pid");
    // A pid that is not a number reaches JSON as null and leaves the field's default.
    if (pid != item.end() && pid->is_number_integer()) window.pid = pid->get<long>();
    window.active = Flag(item, "active", false);
    window.minimised = Flag(item, "minimized", false);
    // A window with its flags missing counts as an ordinary one in view, so it can still cover a
    // point when a click is checked.
    window.shown = Flag(item, "shown", true);
    window.auxiliary = Flag(item, "auxiliary", false);
    window.background = Flag(item, "background", false);
    // The order of the JSON is kept, front to back; KwinPlatform's WindowAt relies on it by taking
    // the first window that holds the point.
    windows.push_back(std::move(window));
  }
  return report;
}

}  // namespace tallowin::kwin
