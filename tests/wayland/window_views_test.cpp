#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wayland/window_views.h"

namespace tallowin::wayland {
namespace {

Toplevel Top(std::uint64_t id, std::string title, std::string appId, bool activated = false,
             bool minimised = false) {
  return {id, std::move(title), std::move(appId), activated, minimised};
}

SwayView Sway(std::int64_t id, std::string title, std::string appId, std::string xClass, Rect rect,
              bool focused = false, bool visible = true) {
  SwayView view;
  view.id = id;
  view.title = std::move(title);
  view.appId = std::move(appId);
  view.xClass = std::move(xClass);
  view.rect = rect;
  view.focused = focused;
  view.visible = visible;
  return view;
}

std::vector<std::uint64_t> Ids(const std::vector<WindowView>& views) {
  std::vector<std::uint64_t> ids;
  for (const WindowView& view : views) ids.push_back(view.id);
  return ids;
}

constexpr Rect kLeft{0, 25, 640, 1024};
constexpr Rect kRight{640, 25, 1280, 1024};
constexpr Rect kFloat{100, 100, 300, 200};

// The list names the windows, the tree orders and places them: a native
// Chromium app window, an XWayland terminal (the list says its class as
// app_id), a floating window on top, and a window the tree does not hold.
TEST(PlacedViews, TakeTheTreesOrderAndPlacesAndTheListsIdsAndActivation) {
  const std::vector<Toplevel> list = {
      Top(1, "TriPeaks practice | won 0", "chrome-_table_index.html-Default"),
      Top(2, "xterm", "XTerm", true), Top(3, "float", "foot"), Top(4, "gone", "mpv")};
  const std::vector<SwayView> tree = {
      Sway(70, "float", "foot", "", kFloat), Sway(60, "xterm", "", "XTerm", kRight, true),
      Sway(50, "TriPeaks practice | won 0", "chrome-_table_index.html-Default", "", kLeft)};
  const std::vector<WindowView> views = PlacedViews(list, tree);
  ASSERT_EQ(Ids(views), (std::vector<std::uint64_t>{3, 2, 1, 4}));
  EXPECT_EQ(views[0].rect, kFloat);
  EXPECT_EQ(views[1].rect, kRight);
  EXPECT_EQ(views[1].xClass, "XTerm");
  EXPECT_TRUE(views[1].focused);
  EXPECT_EQ(views[2].rect, kLeft);
  EXPECT_EQ(views[2].appId, "chrome-_table_index.html-Default");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(views[i].placed) << i;
    EXPECT_TRUE(views[i].visible) << i;
  }
  // Not in the tree: not placed, not shown.
  EXPECT_FALSE(views[3].placed);
  EXPECT_FALSE(views[3].visible);
  EXPECT_EQ(views[3].rect.Width(), 0);
}

// Matching a list's window to the tree's, case by case.
TEST(PlacedViews, FindEachWindowOfTheListInTheTree) {
  struct Case {
    const char* what;
    std::vector<Toplevel> list;
    std::vector<SwayView> tree;
    std::vector<std::uint64_t> ids;  // the placed ones in the tree's order, then the others
    std::vector<Rect> rects;         // of the placed ones
  };
  const std::vector<Case> cases = {
      {"two windows alike: the tree's focused one is the list's active one",
       {Top(1, "page", "chromium"), Top(2, "page", "chromium", true)},
       {Sway(10, "page", "chromium", "", kRight, true), Sway(11, "page", "chromium", "", kLeft)},
       {2, 1},
       {kRight, kLeft}},
      {"a title changed between the two readings: the app_id alone",
       {Top(1, "won 1", "chrome-x-Default")},
       {Sway(10, "won 0", "chrome-x-Default", "", kLeft)},
       {1},
       {kLeft}},
      {"a title match goes first, the app_id alone takes what is left",
       {Top(1, "b", "foot"), Top(2, "a2", "foot")},
       {Sway(10, "a", "foot", "", kLeft), Sway(11, "b", "foot", "", kRight)},
       {2, 1},
       {kLeft, kRight}},
      {"another program's window never stands for it",
       {Top(1, "page", "firefox")},
       {Sway(10, "page", "chromium", "", kLeft)},
       {1},
       {}},
      {"no tree: nothing placed", {Top(1, "page", "chromium")}, {}, {1}, {}},
      {"an empty list: no windows", {}, {Sway(10, "page", "chromium", "", kLeft)}, {}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<WindowView> views = PlacedViews(c.list, c.tree);
    EXPECT_EQ(Ids(views), c.ids) << c.what;
    for (std::size_t i = 0; i < views.size(); ++i) {
      EXPECT_EQ(views[i].placed, i < c.rects.size()) << c.what << " " << i;
      if (i < c.rects.size()) {
        EXPECT_EQ(views[i].rect, c.rects[i]) << c.what << " " << i;
      }
    }
  }
}

// Without the tree each window stands for the output: the active one first,
// then the newest; a minimised one is not shown.
TEST(UnplacedViews, PutTheActiveWindowFirstOnTheWholeOutput) {
  const Rect output{0, 0, 1280, 1024};
  const std::vector<WindowView> views =
      UnplacedViews({Top(1, "old", "foot"), Top(2, "page", "chrome-x-Default", true),
                     Top(3, "new", "foot"), Top(4, "hidden", "mpv", false, true)},
                    output);
  ASSERT_EQ(Ids(views), (std::vector<std::uint64_t>{2, 4, 3, 1}));
  EXPECT_TRUE(views[0].focused);
  for (const WindowView& view : views) {
    EXPECT_EQ(view.rect, output) << view.id;
    EXPECT_FALSE(view.placed) << view.id;
    EXPECT_EQ(view.visible, view.id != 4) << view.id;
  }
  EXPECT_TRUE(UnplacedViews({}, output).empty());
}

// A compositor without the list: sway's tree alone, its ids and focus.
TEST(TreeViews, KeepTheTreesIdsAndFocus) {
  const std::vector<WindowView> views =
      TreeViews({Sway(60, "xterm", "", "XTerm", kRight, true),
                 Sway(50, "page", "chrome-x-Default", "", kLeft, false, false)});
  ASSERT_EQ(Ids(views), (std::vector<std::uint64_t>{60, 50}));
  EXPECT_TRUE(views[0].focused && views[0].visible && views[0].placed);
  EXPECT_EQ(views[0].xClass, "XTerm");
  EXPECT_FALSE(views[1].focused || views[1].visible);
  EXPECT_EQ(views[1].rect, kLeft);
}

// Classes as the X11 backend would give them, and which of them may show the
// game.
TEST(ClassOf, NamesWindowsAsTheX11BackendDoes) {
  struct Case {
    const char* appId;
    const char* xClass;
    const char* className;
    bool mayShowGame;
  };
  const Case cases[] = {
      {"chrome-_srv_table_index.html-Default", "", "Chromium", true},
      {"chromium", "", "Chromium", true},
      {"google-chrome", "", "Google-chrome", true},
      {"brave-browser", "", "Brave-browser", true},
      {"firefox", "", "firefox", true},
      {"", "Chromium", "Chromium", true},
      {"", "Sol", "Sol", true},
      {"org.gnome.Aisleriot", "", "org.gnome.Aisleriot", true},
      {"foot", "", "foot", false},
      {"", "XTerm", "XTerm", false},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    WindowView view;
    view.appId = c.appId;
    view.xClass = c.xClass;
    EXPECT_EQ(ClassOf(view), c.className) << c.appId << "/" << c.xClass;
    EXPECT_EQ(MayShowGame(ClassOf(view)), c.mayShowGame) << c.appId << "/" << c.xClass;
  }
}

}  // namespace
}  // namespace tallowin::wayland
