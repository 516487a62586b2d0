#pragma once

#include <vector>

#include "base/geometry.h"
#include "platform/platform.h"

namespace tallowin {

// A top-level window that may show the game: shown and not minimised, titled,
// larger than 450 x 400, not a dock, panel, menu or the like, and of no class
// or title known to belong to a shell, tool or utility window.
bool IsGameCandidate(WindowList& windows, WindowId window);

// The candidates among the top-level windows, front to back, into
// `candidates` (replaced). Returns their number.
int EnumerateCandidates(WindowList& windows, std::vector<WindowId>& candidates);

// Names the game window before each locate pass. A window once confirmed (the
// game origin on the screen shows it) is kept while it stays usable; until
// then the frontmost candidate is taken on trust.
class WindowFinder {
 public:
  explicit WindowFinder(WindowList& windows) : windows_(windows) {}

  // The assistant's own windows, never taken as the game window.
  void AddOwnWindow(WindowId window);

  // The game window for `origin` (the game origin in window coordinates,
  // (0, 0) while unknown) into `game`; kNoWindow and false when there is
  // none or the origin no longer shows the frontmost candidate.
  bool FindGameWindow(Point origin, WindowId& game);

  WindowId ConfirmedWindow() const { return confirmed_; }

 private:
  bool IsOwnWindow(WindowId window) const;

  WindowList& windows_;
  WindowId confirmed_ = kNoWindow;
  std::vector<WindowId> ownWindows_;
};

}  // namespace tallowin
