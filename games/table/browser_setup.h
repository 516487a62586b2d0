#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace tallowin {

// Puts the browser into the state the game's fixed offsets assume: its zoom
// reset once per new window (a few seconds after it was found, while it is in
// front), and its page area sized to the game's page. One of the two per
// pass, and neither while auto-play runs: both act on the user's browser.
class BrowserSetup {
 public:
  explicit BrowserSetup(Desktop& desktop) : desktop_(desktop) {}

  // The game's page as the fixed offsets assume it.
  static constexpr int kPageWidth = 848;
  static constexpr int kPageHeight = 600;

  // After a locate pass that found the game in `window`; `houseSeen` when the
  // game's page showed its house icon (the page of a browser with a sizable
  // page area).
  // True when it reset the zoom.
  bool Update(WindowId window, bool houseSeen, bool autoPlay);

  // After each reading of the game's window: whether the game was placed
  // (found where its markers put it). A game that stays lost for a moment
  // while its window stays (the page was zoomed) gets a zoom reset, also
  // while auto-play runs; a game placed again meanwhile (a page that hid its
  // buttons for a frame) gets none.
  void GamePlaced(bool placed);

  // A zoom reset is owed to the game window.
  bool ZoomResetPending() const { return zoomResetPending_; }

 private:
  void SizePage(WindowId window);
  bool ResetZoom(WindowId window);  // Ctrl+0 for a browser that takes it

  Desktop& desktop_;
  WindowId lastWindow_ = kNoWindow;
  std::uint32_t newWindowTime_ = 0;  // when lastWindow_ was first seen
  bool zoomResetPending_ = false;
  bool houseSeenBefore_ = false;  // the last pass in this window saw the house icon
  bool wasPlaced_ = false;
  std::optional<std::uint32_t> lostSince_;  // when a placed game was lost
  int lostPasses_ = 0;                      // readings since, none placing it
};

}  // namespace tallowin
