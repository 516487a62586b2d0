#pragma once

#include "platform/fake/fake_platform.h"

namespace tallowin {

// A fake desktop with one Chromium app window whose page is exactly a given
// picture: what a screenshot of the game's page looks like to the screen
// reader. The window keeps its id when the picture changes, as a browser
// window does when its page moves on.
class PageDesktop {
 public:
  // Where the window's top-left corner lies on the screen.
  static constexpr Point kWindowCorner{60, 40};

  PageDesktop();

  // Shows `page` in the window, sized to it. False (nothing shown) for an
  // empty picture.
  bool ShowPage(const Bitmap& page);

  FakePlatform& Platform() { return platform_; }
  WindowId Window() const { return window_; }

 private:
  FakePlatform platform_;
  WindowId window_ = kNoWindow;
  WindowId page_ = kNoWindow;
};

}  // namespace tallowin
