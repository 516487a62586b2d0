#include "platform/portal/window_table.h"

#include <gtest/gtest.h>

namespace tallowin::portal {
namespace {

// Three windows front to back as the extension lists them: a terminal in
// front over part of a Chromium app window, Firefox behind both.
constexpr const char* kList = R"([
  {"id": 7, "title": "ann@host: ~", "wm_class": "org.gnome.Console", "app_id": "org.gnome.Console",
   "pid": 400, "x": 0, "y": 0, "width": 300, "height": 200, "focus": true, "minimized": false,
   "type": "normal", "xwayland": false},
  {"id": 12, "title": "TriPeaks", "wm_class": "chrome-localhost__-Default", "app_id": "",
   "pid": 512, "x": 100.0, "y": 50, "width": 900, "height": 700, "focus": false,
   "minimized": false, "type": "normal", "xwayland": false},
  {"id": 3, "title": "Mozilla Firefox", "wm_class": "firefox-esr", "app_id": "firefox-esr",
   "pid": 600, "x": 0, "y": 0, "width": 1280, "height": 1024, "focus": false,
   "minimized": false, "type": "normal", "xwayland": false}
])";

TEST(WindowTable, ReadsTheListInItsOrder) {
  const auto windows = ParseWindowList(kList);
  ASSERT_TRUE(windows);
  ASSERT_EQ(windows->size(), 3u);
  EXPECT_EQ((*windows)[0].id, 7u);
  EXPECT_EQ((*windows)[1].id, 12u);
  EXPECT_EQ((*windows)[2].id, 3u);
  EXPECT_EQ((*windows)[1].rect, (Rect{100, 50, 1000, 750}));  // right, bottom exclusive
  EXPECT_EQ((*windows)[1].pid, 512);
  EXPECT_TRUE((*windows)[0].focus);
  EXPECT_EQ((*windows)[2].title, "Mozilla Firefox");
}

TEST(WindowTable, TheWindowAtAPointIsTheFrontmostHoldingIt) {
  auto windows = ParseWindowList(kList).value();
  struct Case {
    Point point;
    std::uint64_t id;  // 0: none
  };
  const Case cases[] = {
      {{150, 100}, 7},   // the terminal covers the app window here
      {{300, 100}, 12},  // just right of the terminal (its right edge is exclusive)
      {{1100, 100}, 3},  // only Firefox
      {{1280, 100}, 0},  // past every window
  };
  for (const Case& c : cases) {
    const ShellWindow* w = WindowAt(windows, c.point);
    EXPECT_EQ(w ? w->id : 0u, c.id) << c.point.x << "," << c.point.y;
  }
  windows[0].minimized = true;  // a minimised window shows nowhere
  EXPECT_EQ(WindowAt(windows, {150, 100})->id, 12u);
}

TEST(WindowTable, ClassesAreNamedAsTheBrowserTableNamesThem) {
  struct Case {
    const char* wmClass;
    const char* appId;
    bool xwayland;
    const char* className;
  };
  const Case cases[] = {
      {"chrome-localhost__-Default", "", false, "Chromium"},  // an app window
      {"chromium", "chromium", false, "Chromium"},
      {"google-chrome", "google-chrome", false, "Google-chrome"},
      {"firefox-esr", "firefox-esr", false, "firefox-esr"},
      {"Chromium", "chromium", true, "Chromium"},  // XWayland: the X11 class as it is
      {"", "org.gnome.Aisleriot", false, "org.gnome.Aisleriot"},
  };
  for (const Case& c : cases) {
    ShellWindow w;
    w.wmClass = c.wmClass;
    w.appId = c.appId;
    w.xwayland = c.xwayland;
    EXPECT_EQ(ClassOf(w), c.className) << c.wmClass;
  }
  for (const char* type : {"normal", "dialog", "modal_dialog"}) EXPECT_FALSE(IsAuxiliaryType(type));
  for (const char* type : {"utility", "dock", "splashscreen", "tooltip", ""})
    EXPECT_TRUE(IsAuxiliaryType(type)) << type;
}

TEST(WindowTable, BadEntriesAreLeftOutAndBadTextIsNoList) {
  for (const char* text : {"", "not json", "{\"id\": 1}", "[{\"id\": 1,", "null", "42"})
    EXPECT_FALSE(ParseWindowList(text)) << text;

  const auto windows = ParseWindowList(R"([
    {"title": "no id"}, {"id": 0}, {"id": -3}, {"id": 2.5}, {"id": "9"}, 17, null,
    {"id": 5},
    {"id": 6, "title": 4, "x": 10, "y": 10, "width": 0, "height": 50, "focus": "yes",
     "type": 3}
  ])");
  ASSERT_TRUE(windows);
  ASSERT_EQ(windows->size(), 2u);
  const ShellWindow& bare = (*windows)[0];
  EXPECT_EQ(bare.id, 5u);
  EXPECT_EQ(bare.title, "");
  EXPECT_EQ(bare.rect, Rect{});  // no place told: GetWindowRect says no
  EXPECT_EQ(bare.type, "normal");
  const ShellWindow& odd = (*windows)[1];
  EXPECT_EQ(odd.title, "");
  EXPECT_EQ(odd.rect, Rect{});  // an empty size is no rectangle
  EXPECT_FALSE(odd.focus);
  EXPECT_EQ(odd.type, "normal");
  EXPECT_TRUE(ParseWindowList("[]")->empty());
}

}  // namespace
}  // namespace tallowin::portal
