#include "platform/browser_classes.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

struct BrowserCase {
  const char* className;  // as WM_CLASS gives it
  const char* role;
  bool zoomReset;
  bool sizablePage;
};

TEST(BrowserClasses, EveryBrowserALinuxUserRuns) {
  const BrowserCase cases[] = {
      {"Chromium", "pop-up", true, true},
      {"Chromium", "browser", true, false},  // a window with tabs and toolbars
      {"Chromium-browser", "pop-up", true, true},
      {"chromium-browser", "pop-up", true, true},
      {"Google-chrome", "pop-up", true, true},
      {"Brave-browser", "pop-up", true, true},
      {"Microsoft-edge", "pop-up", true, true},
      {"Vivaldi-stable", "pop-up", true, true},
      {"firefox", "browser", true, false},
      {"Firefox", "browser", true, false},
      {"firefox-esr", "browser", true, false},
      {"Firefox-esr", "browser", true, false},
      {"Firefox", "pop-up", true, false},  // Firefox's page is never a window of its own
      {"XTerm", "", false, false},
      {"chromium", "pop-up", false, false},  // class texts keep their case
      {"", "", false, false},
  };
  for (const BrowserCase& c : cases) {
    EXPECT_EQ(IsZoomResetBrowser(c.className), c.zoomReset) << c.className;
    EXPECT_EQ(HasSizablePage(c.className, c.role), c.sizablePage) << c.className << " " << c.role;
  }
}

}  // namespace
}  // namespace tallowin
