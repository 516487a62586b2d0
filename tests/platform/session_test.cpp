#include "platform/session.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

TEST(Session, UnsupportedSessionTextNamesTheWaylandDesktop) {
  struct Case {
    SessionFacts session;
    const char* text;
  };
  const std::string advice =
      " is not supported yet: open the game in a browser started with --ozone-platform=x11";
  const Case cases[] = {
      // An X11 desktop: nothing to say.
      {{"x11", "XFCE", false, false}, ""},
      {{"", "", false, false}, ""},
      // Wayland, told by any of the three signs.
      {{"wayland", "GNOME", true, true}, "GNOME on Wayland"},
      {{"", "ubuntu:GNOME", false, true}, "GNOME on Wayland"},
      {{"wayland", "KDE", false, false}, "KDE Plasma on Wayland"},
      {{"", "sway", true, false}, "sway on Wayland"},
      {{"wayland", "", false, false}, "This Wayland desktop"},
      // The first of a list of names, and no more than a short one.
      {{"wayland", "Hyprland:wlroots", true, true}, "Hyprland on Wayland"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.session.currentDesktop);
    const std::string expected = *c.text ? c.text + advice : "";
    EXPECT_EQ(UnsupportedSessionText(c.session), expected);
  }
  const std::string longName(300, 'x');
  EXPECT_EQ(UnsupportedSessionText({"wayland", longName, true, true}),
            std::string(40, 'x') + " on Wayland" + advice);
}

}  // namespace
}  // namespace tallowin
