/*
 * Picks the game window by filtering the top-level windows and taking the first candidate that is
 * not one of the assistant's own. Once the game origin is known, that candidate is confirmed by
 * checking which window the screen shows at that point. A confirmed window is returned directly on
 * later calls, without a new search or origin check, while it exists, is visible and is not
 * minimised.
 */
#include "vision/window_finder.h"

#include <algorithm>
#include <array>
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

// Keeps at most buffer - 1 characters, so a class name of 120 becomes 99 and an excluded name
// beyond that is not seen. The buffer size must be at least 1, or the subtraction wraps.
std::string Truncated(std::string text, std::size_t buffer) {
  if (text.size() >= buffer) text.resize(buffer - 1);
  return text;
}

}  // namespace

bool IsGameCandidate(WindowList& windows, WindowId window) {
  if (!windows.IsWindowVisible(window) || windows.IsMinimised(window)) return false;
  const std::string title = Truncated(windows.WindowTitle(window), kTitleBuffer);
  if (title.empty()) return false;
  const std::string className = Truncated(windows.WindowClass(window), kClassBuffer);
  for (std::string_view excluded : kExcludedClasses) {
    // A match anywhere in the name rejects the window, so "SysHeader" also covers "SysHeader32".
    if (className.find(excluded) != std::string::npos) return false;
  }
  if (title.find(kExcludedTitle) != std::string::npos) return false;
  if (windows.IsAuxiliaryWindow(window)) return false;
  Rect rect;
  if (!windows.GetWindowRect(window, rect)) return false;
  // Both limits are exclusive: 451 x 401 is the smallest size that passes.
  return rect.Width() > 450 && rect.Height() > 400;
}

int EnumerateCandidates(WindowList& windows, std::vector<WindowId>& candidates) {
  candidates.clear();
  for (WindowId window : windows.TopLevelWindows()) {
    if (IsGameCandidate(windows, window)) candidates.push_back(window);
  }
  return static_cast<int>(candidates.size());
}

void WindowFinder::AddOwnWindow(WindowId window) {
  if (window != kNoWindow && !IsOwnWindow(window)) ownWindows_.push_back(window);
}

bool WindowFinder::IsOwnWindow(WindowId window) const {
  return std::find(ownWindows_.begin(), ownWindows_.end(), window) != ownWindows_.end();
}

bool WindowFinder::FindGameWindow(Point origin, WindowId& game) {
  WindowList& windows = windows_;
  game = kNoWindow;
  if (confirmed_ != kNoWindow && windows.IsWindow(confirmed_) &&
      windows.IsWindowVisible(confirmed_) && !windows.IsMinimised(confirmed_)) {
    game = confirmed_;
    return true;
  }

  std::vector<WindowId> candidates;
  EnumerateCandidates(windows, candidates);
  const bool originKnown = origin != Point{0, 0};
  for (WindowId candidate : candidates) {
    if (IsOwnWindow(candidate)) continue;
    game = candidate;
    if (!originKnown) break;
    // The origin must show this very window on the screen.
    Rect rect;
    // The origin is relative to the window, so a window at (100, 50) with origin (8, 30) is tested
    // at screen point (108, 80). Another window covering that point prevents confirmation.
    if (confirmed_ == kNoWindow && windows.GetWindowRect(candidate, rect) &&
        windows.TopLevelAt(Point{rect.left + origin.x, rect.top + origin.y}) == candidate) {
      confirmed_ = candidate;
    }
    // This is reached when the screen test failed or when an older confirmed window is no longer
    // usable. Clearing confirmed_ makes this call fail but lets the next one confirm a candidate
    // afresh.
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
