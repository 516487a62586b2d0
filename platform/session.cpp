/*
 * Gathers the session's environment variables into plain facts, then judges from those facts alone
 * whether the desktop is Wayland and words the status text for it. Only the gathering step touches
 * the environment, so the other functions give the same answer for the same facts.
 */
#include "platform/session.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace tallowin {

namespace {

// getenv gives null for an unset variable, which a std::string must not be built from; unset and
// empty read the same here.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Only the list is lowered, so `name` must be given in lower case.
bool Mentions(const std::string& desktops, std::string_view name) {
  return Lower(desktops).find(name) != std::string::npos;
}

// The desktop by the name users know it by; empty when it names none.
std::string DesktopName(const std::string& currentDesktop) {
  if (Mentions(currentDesktop, "gnome") || Mentions(currentDesktop, "ubuntu")) return "GNOME";
  if (Mentions(currentDesktop, "kde")) return "KDE Plasma";
  // $XDG_CURRENT_DESKTOP is a colon-separated list: its first entry.
  const std::string first = currentDesktop.substr(0, currentDesktop.find(':'));
  // Without a colon, find gives npos and the whole text is taken. The cut at 40 bytes keeps the
  // status text short.
  return first.size() > 40 ? first.substr(0, 40) : first;
}

}  // namespace

SessionFacts SessionFromEnvironment(bool xwayland) {
  SessionFacts session;
  session.sessionType = Environment("XDG_SESSION_TYPE");
  session.currentDesktop = Environment("XDG_CURRENT_DESKTOP");
  session.waylandDisplay = !Environment("WAYLAND_DISPLAY").empty();
  session.xwayland = xwayland;
  return session;
}

bool IsWaylandSession(const SessionFacts& session) {
  // One sign is enough.
  return session.xwayland || session.waylandDisplay || Lower(session.sessionType) == "wayland";
}

std::string UnsupportedSessionText(const SessionFacts& session) {
  if (!IsWaylandSession(session)) return {};
  const std::string name = DesktopName(session.currentDesktop);
  const std::string desktop = name.empty() ? "This Wayland desktop" : name + " on Wayland";
  return desktop +
         " is not supported yet: open the game in a browser started with "
         "--ozone-platform=x11";
}

}  // namespace tallowin
