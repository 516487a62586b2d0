#include <gtest/gtest.h>

#include "platform/desktop/desktop_platform.h"

namespace tallowin {
namespace {

// TALLOWIN_PLATFORM forces a backend; otherwise a Wayland session tries the
// native one first.
TEST(ChooseBackend, FollowsTheVariableThenTheSession) {
  struct Case {
    const char* variable;
    const char* waylandDisplay;
    BackendChoice choice;
  };
  const Case cases[] = {
      {nullptr, nullptr, BackendChoice::kX11},
      {nullptr, "", BackendChoice::kX11},
      {nullptr, "wayland-1", BackendChoice::kNativeOrX11},
      {"", "wayland-1", BackendChoice::kNativeOrX11},
      {"x11", "wayland-1", BackendChoice::kX11},
      {"x11", nullptr, BackendChoice::kX11},
      {"wayland", nullptr, BackendChoice::kNative},
      {"wayland", "wayland-1", BackendChoice::kNative},
      {"Wayland", "wayland-1", BackendChoice::kNativeOrX11},  // not a value: automatic
      {"gnome", nullptr, BackendChoice::kX11},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseBackend(c.variable, c.waylandDisplay), c.choice)
        << (c.variable ? c.variable : "(unset)") << " / "
        << (c.waylandDisplay ? c.waylandDisplay : "(unset)");
  }
}

// A GNOME or KDE session goes on to the desktop portal when the compositor
// has no wlroots protocols; "portal" forces it anywhere.
TEST(ChooseBackend, GnomeAndKdeSessionsMayTakeThePortal) {
  struct Case {
    const char* variable;
    const char* waylandDisplay;
    const char* currentDesktop;
    const char* sessionDesktop;
    BackendChoice choice;
  };
  const Case cases[] = {
      {nullptr, "wayland-0", "GNOME", "gnome", BackendChoice::kNativePortalOrX11},
      {nullptr, "wayland-0", "ubuntu:GNOME", nullptr, BackendChoice::kNativePortalOrX11},
      {nullptr, "wayland-0", "KDE", "KDE", BackendChoice::kNativePortalOrX11},
      {nullptr, "wayland-0", nullptr, "plasmawayland:kde", BackendChoice::kNativePortalOrX11},
      {nullptr, "wayland-0", "sway", "sway", BackendChoice::kNativeOrX11},
      {nullptr, "wayland-0", "", "", BackendChoice::kNativeOrX11},
      {nullptr, nullptr, "GNOME", "gnome", BackendChoice::kX11},  // GNOME on X11
      {"x11", "wayland-0", "GNOME", nullptr, BackendChoice::kX11},
      {"wayland", "wayland-0", "GNOME", nullptr, BackendChoice::kNative},
      {"portal", nullptr, nullptr, nullptr, BackendChoice::kPortal},
      {"portal", "wayland-0", "sway", nullptr, BackendChoice::kPortal},
      {"Portal", "wayland-0", "KDE", nullptr, BackendChoice::kNativePortalOrX11},  // not a value
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseBackend(c.variable, c.waylandDisplay, c.currentDesktop, c.sessionDesktop),
              c.choice)
        << (c.variable ? c.variable : "(unset)") << " / "
        << (c.waylandDisplay ? c.waylandDisplay : "(unset)") << " / "
        << (c.currentDesktop ? c.currentDesktop : "(unset)") << " / "
        << (c.sessionDesktop ? c.sessionDesktop : "(unset)");
  }
}

// KWin's own backend comes first in a KDE Wayland session left to the
// automatic choice, and alone when TALLOWIN_PLATFORM=kwin.
TEST(ChooseKwin, FollowsTheVariableThenTheDesktop) {
  struct Case {
    const char* variable;
    const char* waylandDisplay;
    const char* currentDesktop;
    KwinChoice choice;
  };
  const Case cases[] = {
      {nullptr, "wayland-0", "KDE", KwinChoice::kFirst},
      {"", "wayland-0", "ubuntu:KDE", KwinChoice::kFirst},
      {nullptr, "wayland-0", "KDE:plasma", KwinChoice::kFirst},
      {"misspelt", "wayland-0", "KDE", KwinChoice::kFirst},  // said, and automatic
      {nullptr, "", "KDE", KwinChoice::kNo},                 // KDE on X11
      {nullptr, nullptr, "KDE", KwinChoice::kNo},
      {nullptr, "wayland-0", "GNOME", KwinChoice::kNo},
      {nullptr, "wayland-0", "sway", KwinChoice::kNo},
      {nullptr, "wayland-0", "kde", KwinChoice::kNo},  // the name is spelt KDE
      {nullptr, "wayland-0", "KDEX", KwinChoice::kNo},
      {nullptr, "wayland-0", nullptr, KwinChoice::kNo},
      {nullptr, "wayland-0", "", KwinChoice::kNo},
      {"x11", "wayland-0", "KDE", KwinChoice::kNo},
      {"wayland", "wayland-0", "KDE", KwinChoice::kNo},
      {"portal", "wayland-0", "KDE", KwinChoice::kNo},
      {"kwin", nullptr, nullptr, KwinChoice::kOnly},
      {"kwin", "wayland-0", "GNOME", KwinChoice::kOnly},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseKwin(c.variable, c.waylandDisplay, c.currentDesktop), c.choice)
        << (c.variable ? c.variable : "(unset)") << " / "
        << (c.waylandDisplay ? c.waylandDisplay : "(unset)") << " / "
        << (c.currentDesktop ? c.currentDesktop : "(unset)");
  }
}

}  // namespace
}  // namespace tallowin
