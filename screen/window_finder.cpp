/*
 * Finds the window that holds the game among the top-level windows of the desktop. IsGameCandidate
 * filters them by visibility, title, class and size, and FindGameWindow takes the first one left
 * that is not the program's own. Once the game origin is known, the choice is confirmed by looking
 * at which window really shows at that point of the screen. A confirmed window is then reused by
 * later calls until it is gone, hidden or minimised.
 */
#include "screen/window_finder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace tallowin {

namespace {

// Classes of shell, tool and utility windows that are large and titled but
// never show the game; matched as substrings, with regard to case.
constexpr std::array<std::string_view, 40> kExcludedClasses = {
    "ThumbnailClass",
    "Button",
    "Shell_TrayWnd",
    "Progman",
    "SysListView32",
    "SHELLDLL_DefView",
    "SysHeader",
    "CabinetWClass",
    "Desktop User Picture",
    "DV2ControlHost",
    "SideBar",
    "tooltips_class",
    "WorkerW",
    "Internet Explorer_Hidden",
    "ComboLBox",
    "ThumbnailStackClass",
    "#32770",
    "libBRDlg",
    "TCallMonitorForm",
    "HwndWrapper",
    "WindowsForms",
    "ACMON",
    "YahooBuddyMain",
    "ROCKETDOCK",
    "wndclass NumLock OSD",
    "BasicWindow",
    "TStarForm",
    "RfFloatingBar",
    "TForm1",
    "Afx:0000000000400000:0",
    "CompatWindowDesktop",
    "StartMenuSearchPane",
    "MagnifierWindow",
    "SymHTMLDialog",
    "Windows.UI.Core.CoreWindow",
    "PokkiSimpleAppClass",
    "OSKMainClass",
    "CisMainWizard",
    "OtakuSoftware",
    "Qt5QWindow",
};
constexpr std::string_view kExcludedTitle = "Microsoft Store";

// Names are read into buffers of these sizes, terminator included.
constexpr std::size_t kClassBuffer = 100;
constexpr std::size_t kTitleBuffer = 250;
constexpr std::size_t kChildClassBuffer = 16768;

// Keeps at most buffer - 1 characters: with kClassBuffer at 100, a class name of 120 is cut to 99,
// and an excluded class beyond that is not seen. The buffer size must be at least 1.
std::string Truncated(std::string text, std::size_t buffer) {
  if (text.size() >= buffer) text.resize(buffer - 1);
  return text;
}

bool ContainsIgnoringCase(std::string_view haystack, std::string_view needle) {
  // std::tolower is undefined for negative values, which a plain char may hold, hence the cast.
  auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                     [&](char a, char b) { return lower(a) == lower(b); }) != haystack.end();
}

// The top-level window that shows at a screen point: the window under it,
// walked up to the last parent below the desktop.
WindowId TopLevelAt(Point screen) {
  Platform& platform = CurrentPlatform();
  WindowId window = platform.WindowFromPoint(screen);
  // The depth limit ends the walk even if the parent links should form a loop.
  for (int depth = 0; depth < 64 && window != kNoWindow; ++depth) {
    const WindowId parent = platform.ParentWindow(window);
    // Stops below the desktop; otherwise the walk could end at the desktop instead of the window
    // wanted.
    if (parent == kNoWindow || parent == platform.DesktopWindow()) break;
    window = parent;
  }
  return window;
}

}  // namespace

bool IsGameCandidate(WindowId window) {
  Platform& platform = CurrentPlatform();
  if (!platform.IsWindowVisible(window) || platform.IsMinimised(window)) return false;
  const std::string title = Truncated(platform.WindowTitle(window), kTitleBuffer);
  if (title.empty()) return false;
  const std::string className = Truncated(platform.WindowClass(window), kClassBuffer);
  for (std::string_view excluded : kExcludedClasses) {
    if (className.find(excluded) != std::string::npos) return false;
  }
  if (title.find(kExcludedTitle) != std::string::npos) return false;
  if (platform.IsAuxiliaryWindow(window)) return false;
  Rect rect;
  if (!platform.GetWindowRect(window, rect)) return false;
  // Both limits are exclusive: a window of 450 by 600 is refused, one of 451 by 401 passes.
  return rect.Width() > 450 && rect.Height() > 400;
}

// Keeps the order in which the platform lists the windows; FindGameWindow depends on it, as it
// takes the first that fits.
int EnumerateCandidates(std::vector<WindowId>& candidates) {
  candidates.clear();
  for (WindowId window : CurrentPlatform().TopLevelWindows()) {
    if (IsGameCandidate(window)) candidates.push_back(window);
  }
  return static_cast<int>(candidates.size());
}

// Gives the first match in the platform's order, where `text` may stand anywhere in the class
// name.
WindowId FindChildByClass(WindowId parent, std::string_view text, bool caseSensitive) {
  Platform& platform = CurrentPlatform();
  if (parent == kNoWindow) return kNoWindow;
  for (WindowId child : platform.Descendants(parent)) {
    const std::string className = Truncated(platform.WindowClass(child), kChildClassBuffer);
    if (className.empty()) continue;
    const bool found = caseSensitive ? className.find(text) != std::string::npos
                                     : ContainsIgnoringCase(className, text);
    if (found) return child;
  }
  return kNoWindow;
}

void WindowFinder::AddOwnWindow(WindowId window) {
  // Each window is held once, however often it is added.
  if (window != kNoWindow && !IsOwnWindow(window)) ownWindows_.push_back(window);
}

bool WindowFinder::IsOwnWindow(WindowId window) const {
  return std::find(ownWindows_.begin(), ownWindows_.end(), window) != ownWindows_.end();
}

bool WindowFinder::FindGameWindow(Point origin, WindowId& game) {
  Platform& platform = CurrentPlatform();
  game = kNoWindow;
  const WindowId desktop = platform.DesktopWindow();
  // A confirmed window is taken without a new listing, and its origin is not tested again.
  if (confirmed_ != kNoWindow && platform.IsWindow(confirmed_) &&
      platform.IsWindowVisible(confirmed_) && !platform.IsMinimised(confirmed_) &&
      confirmed_ != desktop) {
    game = confirmed_;
    return true;
  }

  std::vector<WindowId> candidates;
  EnumerateCandidates(candidates);
  // An origin of (0, 0) stands for not yet known.
  const bool originKnown = origin != Point{0, 0};
  for (WindowId candidate : candidates) {
    if (candidate == desktop || IsOwnWindow(candidate)) continue;
    game = candidate;
    // Without an origin the candidate is given but not confirmed, so the next call lists the
    // windows again.
    if (!originKnown) break;
    // The origin must show this very window on the screen.
    Rect rect;
    // The origin is relative to the window: with its corner at (200, 100) and the origin at (300,
    // 200), screen point (500, 300) must belong to the candidate. If another window covers that
    // point, the test fails.
    if (confirmed_ == kNoWindow && platform.GetWindowRect(candidate, rect) &&
        TopLevelAt(Point{rect.left + origin.x, rect.top + origin.y}) == candidate) {
      confirmed_ = candidate;
    }
    // Also reached when an earlier confirmed window is no longer usable and another one comes
    // first. Forgetting it here makes this call fail but lets the next one confirm a new window.
    if (confirmed_ != candidate) {
      confirmed_ = kNoWindow;
      game = kNoWindow;
      return false;
    }
    break;
  }
  return game != kNoWindow;
}

}  // namespace tallowin
