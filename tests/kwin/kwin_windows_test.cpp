#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kwin/kwin_windows.h"

namespace tallowin::kwin {
namespace {

constexpr const char* kUuid = "{0a1b2c3d-4e5f-6789-abcd-ef0123456789}";

// What the listing script sends for a desktop with Chromium's table in front
// of a terminal, a panel and the desktop's own window: geometry in logical
// pixels (fractional on a scaled output), the fields KWin may leave out.
constexpr const char* kReport = R"({
  "sequence": 12,
  "windows": [
    {"id": "{00000000-0000-0000-0000-000000000001}", "caption": "TriPeaks practice | won 0",
     "resourceClass": "chrome-_table_index.html-Default", "desktopFileName": "", "pid": 4242,
     "frame": [100, 50.4, 900, 700.6], "client": [100, 80, 900, 670], "active": true,
     "minimized": false, "shown": true, "auxiliary": false, "background": false},
    {"id": "{00000000-0000-0000-0000-000000000002}", "caption": "Konsole",
     "resourceClass": "konsole", "pid": 17, "frame": [600, 500, 400, 300], "minimized": true},
    {"id": "{00000000-0000-0000-0000-000000000003}", "caption": "Panel",
     "resourceClass": "plasmashell", "frame": [0, 984, 1280, 40], "auxiliary": true},
    {"id": "{00000000-0000-0000-0000-000000000004}", "caption": "Desktop",
     "resourceClass": "plasmashell", "frame": [0, 0, 1280, 1024], "auxiliary": true,
     "background": true}
  ],
  "screen": [1280, 1024]
})";

TEST(ParseWindowList, ReadsTheWindowsFrontToBackWithTheScreen) {
  const auto report = ParseWindowList(kReport);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->sequence, 12u);
  EXPECT_EQ(report->screenWidth, 1280);
  EXPECT_EQ(report->screenHeight, 1024);
  ASSERT_EQ(report->windows.size(), 4u);
  const KwinWindow& table = report->windows[0];
  EXPECT_EQ(table.uuid, "{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(table.caption, "TriPeaks practice | won 0");
  EXPECT_EQ(table.resourceClass, "chrome-_table_index.html-Default");
  EXPECT_EQ(table.pid, 4242);
  // Rounded to whole pixels, right and bottom exclusive.
  EXPECT_EQ(table.frame, (Rect{100, 50, 1000, 751}));
  EXPECT_EQ(table.client, (Rect{100, 80, 1000, 750}));
  EXPECT_TRUE(table.active);
  EXPECT_TRUE(table.shown);
  EXPECT_FALSE(table.auxiliary);

  // Fields left out take the harmless reading: not active, shown, a normal
  // window whose content is its frame.
  const KwinWindow& terminal = report->windows[1];
  EXPECT_EQ(terminal.client, terminal.frame);
  EXPECT_TRUE(terminal.minimised);
  EXPECT_FALSE(terminal.active);
  EXPECT_TRUE(terminal.shown);
  EXPECT_EQ(terminal.desktopFileName, "");

  EXPECT_TRUE(report->windows[2].auxiliary);
  EXPECT_FALSE(report->windows[2].background);
  EXPECT_TRUE(report->windows[3].background);
}

// This program's windows are known in the list by its process id: the
// window and its dialog, front to back, and never a window whose process
// KWin does not know.
TEST(ParseWindowList, FindsTheWindowsOfAProcessByItsPid) {
  const auto report = ParseWindowList(R"({"windows": [
      {"id": "dialog", "caption": "About Tallowin", "resourceClass": "tallowin", "pid": 900,
       "frame": [400, 300, 300, 200]},
      {"id": "table", "caption": "TriPeaks practice | won 0", "pid": 4242,
       "frame": [0, 0, 900, 1000]},
      {"id": "main", "caption": "Tallowin 6.4 - Pogo version", "resourceClass": "tallowin",
       "pid": 900, "frame": [200, 200, 227, 383]},
      {"id": "unknown", "caption": "no process told", "frame": [0, 0, 10, 10]}
    ], "screen": [1280, 1024]})");
  ASSERT_TRUE(report);
  struct Case {
    long pid;
    std::vector<std::string> ids;
  };
  const Case cases[] = {{900, {"dialog", "main"}}, {4242, {"table"}}, {17, {}}, {0, {}}, {-1, {}}};
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    for (const KwinWindow* window : WindowsOfProcess(*report, c.pid)) ids.push_back(window->uuid);
    EXPECT_EQ(ids, c.ids) << "pid " << c.pid;
  }
}

TEST(ParseWindowList, RefusesWhatIsNoReport) {
  const char* cases[] = {
      "",
      "not json",
      "[]",
      R"({"screen": [1280, 1024]})",                    // no windows
      R"({"windows": {}, "screen": [1280, 1024]})",     // windows not a list
      R"({"windows": []})",                             // no screen
      R"({"windows": [], "screen": [0, 1024]})",        // an empty screen
      R"({"windows": [], "screen": ["1280", 1024]})",   // not numbers
      R"({"windows": [], "screen": [1280]})",           // half a size
      R"({"windows": [], "screen": [1280, 1024, 1]})",  // not a size
      R"({"windows": [], "screen": [1e300, 1024]})",    // beyond any screen
      R"({"windows": [], "screen": [1280, 1024])",      // cut short
  };
  for (const char* text : cases) EXPECT_FALSE(ParseWindowList(text)) << text;
  const auto empty = ParseWindowList(R"({"windows": [], "screen": [1280, 1024]})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->windows.empty());
}

// One broken window leaves the others known.
TEST(ParseWindowList, LeavesOutBrokenWindowsAndKeepsTheRest) {
  const auto report = ParseWindowList(R"({"windows": [
      {"caption": "no id", "frame": [0, 0, 10, 10]},
      {"id": "a", "caption": "first", "frame": [0, 0, 10, 10]},
      {"id": "a", "caption": "the same id again", "frame": [5, 5, 10, 10]},
      {"id": "b", "caption": "no frame"},
      {"id": "c", "caption": "negative size", "frame": [0, 0, -10, 10]},
      {"id": "d", "caption": "a frame of text", "frame": "0 0 10 10"},
      {"id": "e", "caption": "three sides", "frame": [0, 0, 10]},
      7,
      {"id": "f", "caption": "last", "frame": [20, 20, 10, 10], "client": "broken",
       "pid": "12", "active": "yes"},
      {"id": "g", "caption": "shadows", "frame": [100, 100, 50, 40], "client": [90, 110, 70, 40]},
      {"id": "h", "caption": "off its frame", "frame": [0, 0, 10, 10], "client": [50, 50, 5, 5]}
    ], "screen": [100, 100]})");
  ASSERT_TRUE(report);
  ASSERT_EQ(report->windows.size(), 4u);
  EXPECT_EQ(report->windows[0].caption, "first");
  EXPECT_EQ(report->windows[1].caption, "last");
  EXPECT_EQ(report->windows[1].client, (Rect{20, 20, 30, 30}));  // the frame stands in
  EXPECT_EQ(report->windows[1].pid, 0);
  EXPECT_FALSE(report->windows[1].active);
  // A window's content never reaches past its frame (a surface with its own
  // shadows); content wholly off the frame is taken to be the frame.
  EXPECT_EQ(report->windows[2].client, (Rect{100, 110, 150, 140}));
  EXPECT_EQ(report->windows[3].client, (Rect{0, 0, 10, 10}));
}

// The scripts carry this program's bus name and a window's id into KWin's
// script engine: only a unique name and KWin's id format get in.
TEST(Scripts, TakeOnlyAUniqueBusNameAndAWellFormedWindowId) {
  const std::string listing = ListingScript(":1.42", 7);
  ASSERT_FALSE(listing.empty());
  EXPECT_NE(listing.find(R"(callDBus(":1.42", "/org/tallowin/KWinWindows", )"
                         R"("org.tallowin.KWinWindows", "Windows",)"),
            std::string::npos);
  EXPECT_NE(listing.find("tallowinReport();"), std::string::npos);
  EXPECT_NE(listing.find("{sequence: 7, windows: list"), std::string::npos);

  const char* badNames[] = {
      "", ":", "org.tallowin.Player", "1.42", R"(:1.42"); quit(); (")", ":1.42\n", ":1.4 2"};
  for (const char* name : badNames) {
    EXPECT_EQ(ListingScript(name, 1), "") << name;
    EXPECT_EQ(ActivationScript(name, 1, kUuid), "") << name;
  }

  const std::string activation = ActivationScript(":1.42", 8, kUuid);
  ASSERT_FALSE(activation.empty());
  EXPECT_NE(activation.find(std::string("=== \"") + kUuid + "\""), std::string::npos);
  EXPECT_NE(activation.find("workspace.activeClient = tallowinClients[i]"), std::string::npos);
  const char* badIds[] = {"",
                          "{0a1b2c3d-4e5f-6789-abcd-ef012345678}",    // one digit short
                          "0a1b2c3d-4e5f-6789-abcd-ef0123456789",     // no braces
                          "{0a1b2c3d-4e5f-6789-abcd-ef012345678\"}",  // a quote
                          "{0a1b2c3d-4e5f-6789-abcd_ef0123456789}",   // a dash out of place
                          "{0a1b2c3d-4e5f-6789-abcd-ef01234567zz}"};
  for (const char* id : badIds) EXPECT_EQ(ActivationScript(":1.42", 1, id), "") << id;
}

}  // namespace
}  // namespace tallowin::kwin
