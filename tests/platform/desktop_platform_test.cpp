/*
 * Checks how the backend is chosen from an override variable, the Wayland display name and two
 * desktop names. The texts come in as arguments, so the cases run the same under whatever session
 * the tests are started in. A recognised override decides alone; otherwise the display name
 * decides between X11 and a native attempt, and the desktop names can add the portal to that
 * attempt.
 */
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
  // Null and empty mean the same for both texts. An override that is not recognised, such as
  // gnome, is ignored rather than refused, so the session still decides.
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
    // A null text is replaced before it is printed, since streaming a null char pointer is
    // undefined.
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
  // Either desktop name is enough. A name can be a list split by colons, and case does not matter:
  // ubuntu:GNOME matches through its second part, plasmawayland:kde through its lower-case one.
  // Without a Wayland display the desktop names change nothing.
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

}  // namespace
}  // namespace tallowin
