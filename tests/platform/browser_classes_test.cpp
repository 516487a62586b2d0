/*
 * Checks which WM_CLASS texts name a browser that takes the zoom reset, the match being sensitive
 * to case.
 */
#include "platform/browser_classes.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

struct BrowserCase {
  const char* className;  // as WM_CLASS gives it
  bool zoomReset;
};

TEST(BrowserClasses, EveryBrowserALinuxUserRuns) {
  const BrowserCase cases[] = {
      {"Chromium", true},
      {"Chromium-browser", true},
      {"chromium-browser", true},
      {"Google-chrome", true},
      {"Brave-browser", true},
      {"Microsoft-edge", true},
      {"Vivaldi-stable", true},
      {"firefox", true},
      {"Firefox", true},
      {"firefox-esr", true},
      {"Firefox-esr", true},
      {"XTerm", false},
      {"chromium", false},  // class texts keep their case
      {"", false},
  };
  // The table holds chromium-browser in both spellings but refuses plain chromium, so folding the
  // case before the lookup would break the last rows.
  for (const BrowserCase& c : cases) {
    EXPECT_EQ(IsZoomResetBrowser(c.className), c.zoomReset) << c.className;
  }
}

}  // namespace
}  // namespace tallowin
