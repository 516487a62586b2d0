#include "platform/portal/shell_windows.h"

#include <time.h>
#include <unistd.h>

namespace tallowin::portal {

namespace {

constexpr const char* kName = "org.tallowin.Shell";
constexpr const char* kPath = "/org/tallowin/Shell";
constexpr const char* kInterface = "org.tallowin.Shell1";
constexpr int kCallTimeoutMs = 2000;
// The list is asked for again after this long; a click's check always asks.
constexpr std::uint32_t kListFreshMs = 50;

std::uint32_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(std::uint64_t(now.tv_sec) * 1000u +
                                    std::uint64_t(now.tv_nsec) / 1000000u);
}

std::optional<std::vector<ShellWindow>> ListWindows(GDBusConnection* bus) {
  VariantPtr reply = CallSync(bus, kName, kPath, kInterface, "ListWindows", nullptr, "(s)",
                              kCallTimeoutMs, nullptr);
  if (!reply) return std::nullopt;
  const gchar* text = nullptr;
  g_variant_get(reply.get(), "(&s)", &text);
  return ParseWindowList(text ? text : "");
}

}  // namespace

std::unique_ptr<ShellWindows> ShellWindows::Open(GDBusConnection* bus) {
  if (!bus || !ListWindows(bus)) return nullptr;
  return std::unique_ptr<ShellWindows>(new ShellWindows(bus));
}

const std::vector<ShellWindow>& ShellWindows::Windows(bool fresh) {
  const std::uint32_t now = NowMs();
  if (fresh || !readTick_ || now - *readTick_ >= kListFreshMs) {
    // A list that cannot be read (the Shell restarting) shows no window, so
    // that nothing is clicked on what was there before.
    windows_ = ListWindows(bus_).value_or(std::vector<ShellWindow>{});
    readTick_ = now;
  }
  return windows_;
}

const ShellWindow* ShellWindows::Find(WindowId window) {
  if (window == kNoWindow) return nullptr;
  for (const ShellWindow& w : Windows())
    if (w.id == window) return &w;
  return nullptr;
}

std::vector<WindowId> ShellWindows::TopLevelWindows() {
  std::vector<WindowId> ids;
  for (const ShellWindow& w : Windows()) ids.push_back(w.id);
  return ids;
}

std::string ShellWindows::WindowClass(WindowId window) {
  const ShellWindow* w = Find(window);
  return w ? ClassOf(*w) : std::string();
}

std::string ShellWindows::WindowTitle(WindowId window) {
  const ShellWindow* w = Find(window);
  return w ? w->title : std::string();
}

bool ShellWindows::GetWindowRect(WindowId window, Rect& rect) {
  const ShellWindow* w = Find(window);
  if (!w || w->rect.Width() <= 0 || w->rect.Height() <= 0) return false;
  rect = w->rect;
  return true;
}

bool ShellWindows::IsWindow(WindowId window) {
  return Find(window) != nullptr;
}

// The list holds the windows of the workspace shown.
bool ShellWindows::IsWindowVisible(WindowId window) {
  return Find(window) != nullptr;
}

bool ShellWindows::IsMinimised(WindowId window) {
  const ShellWindow* w = Find(window);
  return w && w->minimized;
}

namespace {

bool IsOwn(const ShellWindow& window) {
  return window.pid > 0 && window.pid == static_cast<std::int64_t>(getpid());
}

}  // namespace

// This program's own windows (the window `tallowin`) never show the game
// either: they are known by the process id.
bool ShellWindows::IsAuxiliaryWindow(WindowId window) {
  const ShellWindow* w = Find(window);
  return w && (IsAuxiliaryType(w->type) || IsOwn(*w));
}

std::vector<WindowId> ShellWindows::OwnWindows() {
  std::vector<WindowId> ids;
  for (const ShellWindow& w : Windows())
    if (IsOwn(w)) ids.push_back(w.id);
  return ids;
}

bool ShellWindows::MoveOwnWindow(WindowId window, Point topLeft) {
  const ShellWindow* w = Find(window);
  if (!w || !IsOwn(*w)) return false;
  // An extension from before Move answers with an error: no move.
  VariantPtr reply =
      CallSync(bus_, kName, kPath, kInterface, "Move",
               g_variant_new("(tii)", guint64(window), gint32(topLeft.x), gint32(topLeft.y)), "(b)",
               kCallTimeoutMs, nullptr);
  readTick_.reset();
  if (!reply) return false;
  gboolean moved = FALSE;
  g_variant_get(reply.get(), "(b)", &moved);
  return moved;
}

WindowId ShellWindows::ForegroundWindow() {
  for (const ShellWindow& w : Windows())
    if (w.focus) return w.id;
  return kNoWindow;
}

void ShellWindows::SetForegroundWindow(WindowId window) {
  if (window == kNoWindow) return;
  CallSync(bus_, kName, kPath, kInterface, "Activate", g_variant_new("(t)", guint64(window)), "(b)",
           kCallTimeoutMs, nullptr);
  readTick_.reset();
}

WindowId ShellWindows::TopLevelAt(Point screen) {
  const ShellWindow* w = WindowAt(Windows(), screen);
  return w ? w->id : kNoWindow;
}

WindowId ShellWindows::TopLevelOf(WindowId window) {
  return Find(window) ? window : kNoWindow;
}

// Mutter's frame rectangle of a Chromium app window holds the title bar
// Chromium draws itself, so the page's own part of it is not known.
bool ShellWindows::PageArea(WindowId, Rect&) {
  return false;
}

std::optional<ShellPointer> ShellWindows::Pointer() {
  VariantPtr reply = CallSync(bus_, kName, kPath, kInterface, "Pointer", nullptr, "(iiu)",
                              kCallTimeoutMs, nullptr);
  if (!reply) return std::nullopt;
  ShellPointer pointer;
  g_variant_get(reply.get(), "(iiu)", &pointer.position.x, &pointer.position.y, &pointer.mods);
  return pointer;
}

}  // namespace tallowin::portal
