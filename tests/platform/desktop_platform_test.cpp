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

}  // namespace
}  // namespace tallowin
