#include "controller/browser_setup.h"

#include <utility>

#include "platform/browser_classes.h"
#include "platform/input.h"
#include "screen/window_finder.h"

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

BrowserSetup::BrowserSetup() : newWindowTime_(CurrentPlatform().TickCount()) {}

void BrowserSetup::GamePlaced(bool placed) {
  if (placed) {
    wasPlaced_ = true;
    lostSince_.reset();
    lostPasses_ = 0;
  } else if (wasPlaced_) {
    if (!lostSince_) lostSince_ = CurrentPlatform().TickCount();
    ++lostPasses_;
  }
}

void BrowserSetup::Update(WindowId window, bool houseSeen, bool autoPlay) {
  Platform& platform = CurrentPlatform();
  if (window == kNoWindow) return;
  if (window != lastWindow_) {
    lastWindow_ = window;
    pageArea_ = kNoWindow;
    zoomResetPending_ = true;
    newWindowTime_ = platform.TickCount();
    houseSeenBefore_ = false;
    wasPlaced_ = false;
    lostSince_.reset();
    lostPasses_ = 0;
  }
  // The page is sized once the house icon was seen by an earlier pass: the
  // page the icon was seen on has had time to settle.
  const bool houseSeenBefore = std::exchange(houseSeenBefore_, houseSeen);
  const bool inFront = platform.ForegroundWindow() == window;
  // A game lost mid-play: the reset is what lets play go on, so it comes
  // while auto-play runs too.
  if (lostSince_ && inFront && lostPasses_ >= kLostPasses &&
      platform.TickCount() - *lostSince_ >= kLostZoomDelayMs) {
    lostSince_.reset();
    lostPasses_ = 0;
    wasPlaced_ = false;
    zoomResetPending_ = false;
    if (IsZoomResetBrowser(platform.WindowClass(window))) SendZoomReset();
    return;
  }
  if (autoPlay) return;
  if (zoomResetPending_ && inFront && platform.TickCount() - newWindowTime_ >= kZoomResetDelayMs) {
    zoomResetPending_ = false;
    if (IsZoomResetBrowser(platform.WindowClass(window))) SendZoomReset();
  } else if (houseSeenBefore && platform.IsWindow(window) &&
             HasSizablePage(platform.WindowClass(window), platform.WindowRole(window))) {
    SizePage(window);
  }
}

void BrowserSetup::SizePage(WindowId window) {
  Platform& platform = CurrentPlatform();
  // The page area stays the same window for the browser window's life: it
  // is looked for again only when it is gone.
  if (pageArea_ == kNoWindow || !platform.IsWindow(pageArea_))
    pageArea_ = FindChildByClass(window, kChromePageClass, false);
  if (pageArea_ == kNoWindow) return;
  Rect pageRect, windowRect;
  if (!platform.GetWindowRect(pageArea_, pageRect) || !platform.GetWindowRect(window, windowRect))
    return;
  const int target = windowRect.Width() - pageRect.Width() + kPageWidth;
  if (pageRect.Height() != kPageHeight) {
    platform.ResizeWindow(window, target - 5,
                          windowRect.Height() - pageRect.Height() + kPageHeight);
  } else if (pageRect.Width() > kPageWidth) {
    platform.ResizeWindow(window, target - 5, windowRect.Height());
  } else if (pageRect.Width() < kPageWidth) {
    platform.ResizeWindow(window, target, windowRect.Height());
  }
}

}  // namespace tallowin
