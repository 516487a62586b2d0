/*
 * Merges what the foreign-toplevel list and sway's tree say into one list of WindowView, and
 * judges from a window's class whether it can show the game. PlacedViews joins both sources,
 * UnplacedViews does with the list alone and TreeViews with the tree alone. The order of the
 * result matters, since a caller looking for the window at a point takes the first that fits.
 */
#include "platform/wayland/window_views.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "platform/browser_classes.h"

namespace tallowin::wayland {

namespace {

// A toplevel without an app_id fits any view. XWayland windows are compared by class.
bool SameApp(const Toplevel& toplevel, const SwayView& view) {
  return toplevel.appId.empty() || toplevel.appId == view.appId || toplevel.appId == view.xClass;
}

// The caller fills in what the list cannot tell: place, visibility and X class.
WindowView ViewOf(const Toplevel& toplevel) {
  WindowView view;
  view.id = toplevel.id;
  view.title = toplevel.title;
  view.appId = toplevel.appId;
  view.focused = toplevel.activated;
  view.minimised = toplevel.minimised;
  return view;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast is needed because tolower is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

bool IsChromiumAppId(const std::string& appId) {
  return tallowin::IsChromiumAppId(appId);
}

std::string ClassOf(const WindowView& view) {
  if (IsChromiumAppId(view.appId)) return "Chromium";
  if (!view.xClass.empty()) return view.xClass;
  return ClassOfAppId(view.appId);
}

bool MayShowGame(const std::string& className) {
  const std::string lower = Lower(className);
  // "sol" must be the whole name, or "console" would pass; "aisleriot" may stand anywhere in it.
  return IsZoomResetBrowser(className) || lower == "sol" ||
         lower.find("aisleriot") != std::string::npos;
}

std::vector<WindowView> PlacedViews(const std::vector<Toplevel>& toplevels,
                                    const std::vector<SwayView>& tree) {
  // For each view of the tree, the toplevel found for it.
  std::vector<std::optional<std::size_t>> match(tree.size());
  std::vector<bool> used(toplevels.size(), false);
  // Gives each view still unmatched at most one unused toplevel. With two alike, the first
  // inactive and the second active, the focused view takes the second and leaves the first for the
  // other view.
  auto pair = [&](auto fits) {
    for (std::size_t v = 0; v < tree.size(); ++v) {
      if (match[v]) continue;
      std::optional<std::size_t> best;
      for (std::size_t t = 0; t < toplevels.size(); ++t) {
        if (used[t] || !fits(toplevels[t], tree[v])) continue;
        // Of two alike, the one whose activation agrees with sway's focus.
        if (!best || (toplevels[t].activated == tree[v].focused &&
                      toplevels[*best].activated != tree[v].focused))
          best = t;
      }
      if (best) {
        match[v] = best;
        used[*best] = true;
      }
    }
  };
  // Exact titles are paired over the whole tree first, so that the looser second pass, for titles
  // that differ between the sources, cannot take a toplevel another view fits exactly.
  pair([](const Toplevel& t, const SwayView& v) { return SameApp(t, v) && t.title == v.title; });
  pair([](const Toplevel& t, const SwayView& v) { return SameApp(t, v); });

  std::vector<WindowView> views;
  for (std::size_t v = 0; v < tree.size(); ++v) {
    // Views without a toplevel are left out, because the ids given out here are the list's.
    if (!match[v]) continue;
    const Toplevel& toplevel = toplevels[*match[v]];
    WindowView view = ViewOf(toplevel);
    view.xClass = tree[v].xClass;
    view.rect = tree[v].rect;
    view.placed = true;
    view.visible = tree[v].visible && !toplevel.minimised;
    views.push_back(std::move(view));
  }
  // Windows the tree did not match still count as existing, but get no place.
  for (std::size_t t = 0; t < toplevels.size(); ++t)
    if (!used[t]) views.push_back(ViewOf(toplevels[t]));
  return views;
}

std::vector<WindowView> UnplacedViews(const std::vector<Toplevel>& toplevels, const Rect& output) {
  std::vector<WindowView> views;
  // The list tells no stacking, so the newest window is put in front.
  for (auto it = toplevels.rbegin(); it != toplevels.rend(); ++it) {
    WindowView view = ViewOf(*it);
    view.rect = output;
    view.visible = !it->minimised;
    views.push_back(std::move(view));
  }
  // Toplevels A, B (active), C are reversed to C, B, A and end as B, C, A.
  std::stable_partition(views.begin(), views.end(),
                        [](const WindowView& view) { return view.focused; });
  return views;
}

std::vector<WindowView> TreeViews(const std::vector<SwayView>& tree) {
  std::vector<WindowView> views;
  for (const SwayView& sway : tree) {
    WindowView view;
    // Here the id is sway's container id, which a focus command can name.
    view.id = static_cast<std::uint64_t>(sway.id);
    view.title = sway.title;
    view.appId = sway.appId;
    view.xClass = sway.xClass;
    view.rect = sway.rect;
    view.placed = true;
    view.focused = sway.focused;
    view.visible = sway.visible;
    views.push_back(std::move(view));
  }
  return views;
}

}  // namespace tallowin::wayland
