#include <gtest/gtest.h>

#include "platform/wayland/sway_ipc.h"

namespace tallowin::wayland {
namespace {

// A get_tree reply cut down to what the backend reads: one output, a tiled
// native Chromium app window beside a tiled XWayland terminal, a floating
// window over them, and the scratchpad's hidden window.
constexpr const char* kTree = R"({
  "id": 1, "type": "root", "rect": {"x": 0, "y": 0, "width": 1280, "height": 1024},
  "nodes": [
    {"id": 2147483647, "type": "output", "name": "__i3", "nodes": [
      {"id": 2147483646, "type": "workspace", "name": "__i3_scratch", "nodes": [],
       "floating_nodes": [
         {"id": 9, "type": "floating_con", "name": "hidden", "app_id": "foot", "pid": 40,
          "visible": false, "focused": false,
          "rect": {"x": 10, "y": 10, "width": 300, "height": 200},
          "window_rect": {"x": 0, "y": 0, "width": 300, "height": 200}}]}]},
    {"id": 3, "type": "output", "name": "HEADLESS-1", "nodes": [
      {"id": 4, "type": "workspace", "name": "1", "nodes": [
        {"id": 5, "type": "con", "name": "TriPeaks practice | won 0",
         "app_id": "chrome-__srv_table_index.html-Default", "pid": 27, "visible": true,
         "focused": false, "rect": {"x": 0, "y": 25, "width": 640, "height": 999},
         "window_rect": {"x": 2, "y": 0, "width": 636, "height": 997}},
        {"id": 6, "type": "con", "name": "xterm", "app_id": null, "pid": 31, "visible": true,
         "focused": true, "window_properties": {"class": "XTerm"},
         "rect": {"x": 640, "y": 25, "width": 640, "height": 999},
         "window_rect": {"x": 2, "y": 0, "width": 636, "height": 997}}],
       "floating_nodes": [
         {"id": 7, "type": "floating_con", "name": "first", "app_id": "a", "pid": 50,
          "visible": true, "focused": false,
          "rect": {"x": 100, "y": 100, "width": 200, "height": 100},
          "window_rect": {"x": 0, "y": 0, "width": 200, "height": 100}},
         {"id": 8, "type": "floating_con", "name": "second", "app_id": "b", "pid": 51,
          "visible": true, "focused": false,
          "rect": {"x": 150, "y": 150, "width": 200, "height": 100},
          "window_rect": {"x": 0, "y": 0, "width": 200, "height": 100}}]}]}]
})";

TEST(SwayTree, ViewsComeFrontToBackWithTheirContentRectangles) {
  const std::vector<SwayView> views = ViewsFromTree(kTree);
  std::vector<std::int64_t> ids;
  for (const SwayView& view : views) ids.push_back(view.id);
  // Floating over tiled, the last floating on top; the focused tiled window
  // before the other; the scratchpad's window last, as a hidden floating one.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{8, 7, 9, 6, 5}));

  const SwayView& chromium = views[4];
  EXPECT_EQ(chromium.title, "TriPeaks practice | won 0");
  EXPECT_EQ(chromium.appId, "chrome-__srv_table_index.html-Default");
  // The content, without the title bar and the border.
  EXPECT_EQ(chromium.rect, (Rect{2, 25, 638, 1022}));
  EXPECT_TRUE(chromium.visible);
  EXPECT_FALSE(chromium.floating);

  const SwayView& terminal = views[3];
  EXPECT_TRUE(terminal.focused);
  EXPECT_EQ(terminal.appId, "");
  EXPECT_EQ(terminal.xClass, "XTerm");
  EXPECT_FALSE(views[2].visible);
  EXPECT_TRUE(views[2].floating);
}

TEST(SwayTree, RepliesThatAreNoTreeGiveNoViews) {
  for (const char* reply : {"", "not json", "[]", "{\"nodes\": 5}", "{\"nodes\": [1, \"x\"]}",
                            R"({"type": "con", "pid": 1, "window_rect": 7, "id": "x"})"}) {
    SCOPED_TRACE(reply);
    EXPECT_TRUE(ViewsFromTree(reply).empty());
  }
}

}  // namespace
}  // namespace tallowin::wayland
