#include "games/table/browser_setup.h"

#include <utility>

#include "platform/browser_classes.h"
#include "platform/input.h"

namespace tallowin {

namespace {

constexpr std::uint32_t kZoomResetDelayMs = 3000;
// A game lost mid-play waits this long before the reset: a page between
// screens, or an animation, may hide its markers for a moment.
constexpr std::uint32_t kLostZoomDelayMs = 1000;
// ... and for a whole scan of the window: the locate pass looks for a marker
// it lost in one part of the window at a time, six parts in all.
constexpr int kLostPasses = 7;

}  // namespace

void BrowserSetup::GamePlaced(bool placed) {
  if (placed) {
    wasPlaced_ = true;
    lostSince_.reset();
    lostPasses_ = 0;
  } else if (wasPlaced_) {
    if (!lostSince_) lostSince_ = desktop_.Host().TickCount();
    ++lostPasses_;
  }
}

bool BrowserSetup::Update(WindowId window, bool houseSeen, bool autoPlay) {
  Desktop& desktop = desktop_;
  if (window == kNoWindow) return false;
  if (window != lastWindow_) {
    lastWindow_ = window;
    zoomResetPending_ = true;
    newWindowTime_ = desktop.Host().TickCount();
    houseSeenBefore_ = false;
    wasPlaced_ = false;
    lostSince_.reset();
    lostPasses_ = 0;
  }
  // The page is sized once the house icon was seen by an earlier pass: the
  // page the icon was seen on has had time to settle.
  const bool houseSeenBefore = std::exchange(houseSeenBefore_, houseSeen);
  const bool inFront = desktop.Windows().ForegroundWindow() == window;
  // A game lost mid-play: the reset is what lets play go on, so it comes
  // while auto-play runs too.
  if (lostSince_ && inFront && lostPasses_ >= kLostPasses &&
      desktop.Host().TickCount() - *lostSince_ >= kLostZoomDelayMs) {
    lostSince_.reset();
    lostPasses_ = 0;
    wasPlaced_ = false;
    zoomResetPending_ = false;
    return ResetZoom(window);
  }
  if (autoPlay) return false;
  if (zoomResetPending_ && inFront &&
      desktop.Host().TickCount() - newWindowTime_ >= kZoomResetDelayMs) {
    zoomResetPending_ = false;
    return ResetZoom(window);
  }
  if (houseSeenBefore) SizePage(window);
  return false;
}

bool BrowserSetup::ResetZoom(WindowId window) {
  if (!IsZoomResetBrowser(desktop_.Windows().WindowClass(window))) return false;
  SendZoomReset(desktop_);
  return true;
}

void BrowserSetup::SizePage(WindowId window) {
  // Only a browser window whose page has a window of its own can be sized
  // to its page.
  WindowList& windows = desktop_.Windows();
  Rect pageRect, windowRect;
  if (!windows.PageArea(window, pageRect) || !windows.GetWindowRect(window, windowRect)) return;
  const int target = windowRect.Width() - pageRect.Width() + kPageWidth;
  if (pageRect.Height() != kPageHeight) {
    windows.ResizeWindow(window, target - 5, windowRect.Height() - pageRect.Height() + kPageHeight);
  } else if (pageRect.Width() > kPageWidth) {
    windows.ResizeWindow(window, target - 5, windowRect.Height());
  } else if (pageRect.Width() < kPageWidth) {
    windows.ResizeWindow(window, target, windowRect.Height());
  }
}

}  // namespace tallowin
