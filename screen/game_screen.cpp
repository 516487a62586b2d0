#include "screen/game_screen.h"

#include "engine/card.h"
#include "platform/browser_classes.h"
#include "platform/input.h"
#include "screen/image.h"

namespace tallowin {

namespace {

// Marker pictures: the house icon of the game's page, and a piece of the
// game's artwork, dimmed between games and bright on the game table.
constexpr int kHouseIcon = 988;
constexpr int kDimmedMarker = 199;
constexpr int kBrightMarker = 171;

// The bright marker lies this far right of and below the table's origin.
constexpr Point kBrightMarkerOffset{297, 382};

constexpr std::uint32_t kZoomResetDelayMs = 3000;
constexpr int kTrackingMargin = 25;
constexpr int kScanSteps = 6;
constexpr int kTrackingStep = 7;

}  // namespace

GameScreen::GameScreen(std::atomic<int>& streakCount, std::function<bool()> autoPlayOn)
    : streakCount_(streakCount), autoPlayOn_(std::move(autoPlayOn)), state_(AllAbsentState()) {
  locate_.newWindowTime = CurrentPlatform().TickCount();
  ResetDeck(LiveBoard);
}

GameScreen::~GameScreen() = default;

void GameScreen::SetElementRects() {
  const int ox = origin_.x, oy = origin_.y;
  rects_.fill(Rect{0, 10, 0, 10});
  rects_[kUnusedArea0] = {ox - 130, oy + 324, ox - 84, oy + 365};
  rects_[kContinueButton] = {ox - 553, oy + 290, ox - 235, oy + 511};
  rects_[kStartButton] = {ox - 303, oy - 120, ox - 91, oy - 73};
  rects_[kPlayAgainThirdArea] = {ox - 301, oy - 131, ox - 90, oy - 85};
  rects_[kContinueGameButton] = {ox - 609, oy - 60, ox - 183, oy + 183};
  rects_[kPlayAgainSecondArea] = {ox - 302, oy - 128, ox - 90, oy - 81};
  rects_[kPlayAgainFirstArea] = {ox - 301, oy - 131, ox - 92, oy - 85};
  rects_[kUnusedArea7] = {ox + 90, oy + 117, ox + 310, oy + 209};
  rects_[kUnusedArea8] = {ox - 236, oy + 148, ox - 196, oy + 172};
  rects_[kUnusedArea9] = {ox - 325, oy + 234, ox - 214, oy + 303};
  rects_[kPlayAgainButton] = {ox - 113, oy - 100, ox + 217, oy + 135};
  rects_[kDrawButton] = {ox + 3, oy + 286, ox + 54, oy + 352};
  rects_[kWildCardAvailable] = {ox + 157, oy + 276, ox + 219, oy + 358};
  rects_[kDealMarker] = {ox - 234, oy + 271, ox - 222, oy + 354};
  rects_[kEyeMarker] = {ox + 4, oy + 302, ox + 36, oy + 328};
  fallbacks_.EyePoint = CentreOf(rects_[kEyeMarker]);
  fallbacks_.DrawPoint = CentreOf(rects_[kDrawButton]);
  fallbacks_.WildPoint = CentreOf(rects_[kWildCardAvailable]);
}

bool GameScreen::IsGameForeground() const {
  return IsLocated() && CurrentPlatform().ForegroundWindow() == window_;
}

void GameScreen::BringToFront() {
  if (window_ != kNoWindow) CurrentPlatform().SetForegroundWindow(window_);
}

bool GameScreen::Locate() {
  if (IsPrimaryButtonDown()) return locate_.located;
  Platform& platform = CurrentPlatform();
  if (!finder_.FindGameWindow(origin_, window_)) {
    locate_.pageWindow = kNoWindow;
    locate_.houseSeen = false;
    origin_ = {};
    locate_.located = false;
    return false;
  }

  Rect windowRect;
  platform.GetWindowRect(window_, windowRect);
  if (windowRect.Width() != locate_.lastWindowRect.Width() ||
      windowRect.Height() != locate_.lastWindowRect.Height()) {
    locate_.located = false;
  }
  locate_.lastWindowRect = windowRect;

  if (window_ != locate_.lastWindow) {
    locate_.pageWindow = kNoWindow;
    locate_.pageArea = kNoWindow;
    locate_.houseSeen = false;
    locate_.located = false;
    locate_.zoomResetPending = true;
    locate_.newWindowTime = platform.TickCount();
  }
  SetUpBrowser();
  locate_.lastWindow = window_;
  locate_.scanStep = locate_.scanStep % kScanSteps + 1;

  const int width = windowRect.Width(), height = windowRect.Height();
  const Rect area = MarkerSearchArea(width, height);
  CaptureWindow(window_, images_.WindowCapture);

  Point found;
  {
    ScopedMatchTolerance tolerance(images_, 45);
    locate_.houseSeen =
        FindTemplateFuzzy(images_, window_, kHouseIcon, found, width - 60, 70, width, 375, 15);
    if (locate_.houseSeen) locate_.housePoint = found;
  }
  {
    ScopedMatchTolerance tolerance(images_, 25);
    if (FindTemplateFuzzy(images_, window_, kDimmedMarker, found, area.left, area.top, area.right,
                          area.bottom, 10)) {
      return FoundMarker(found, found, kScreenBetweenGames);
    }
  }
  {
    ScopedMatchTolerance tolerance(images_, 35);
    if (FindTemplateFuzzy(images_, window_, kBrightMarker, found, area.left, area.top, area.right,
                          area.bottom, 10)) {
      return FoundMarker(found,
                         Point{found.x - kBrightMarkerOffset.x, found.y - kBrightMarkerOffset.y},
                         kScreenGameTable);
    }
  }
  // A page of the game's site without the game: placed by the house icon
  // once one was seen in this window.
  if (locate_.pageWindow != kNoWindow && platform.IsWindow(locate_.pageWindow) &&
      locate_.housePoint != Point{}) {
    origin_ = locate_.housePoint;
    SetElementRects();
    locate_.screenId = locate_.houseSeen ? kScreenPageWithHouse : kScreenPageWithoutHouse;
    locate_.located = true;
    return true;
  }
  origin_ = {};
  locate_.located = false;
  return false;
}

bool GameScreen::FoundMarker(Point found, Point origin, int screenId) {
  locate_.markerPoint = found;
  origin_ = origin;
  SetElementRects();
  locate_.located = true;
  locate_.screenId = screenId;
  return true;
}

Rect GameScreen::MarkerSearchArea(int width, int height) {
  if (locate_.located && locate_.screenId != kScreenPageWithHouse &&
      locate_.screenId != kScreenPageWithoutHouse) {
    locate_.scanStep = kTrackingStep;
    const Point m = locate_.markerPoint;
    return {m.x - kTrackingMargin, m.y - kTrackingMargin, m.x + kTrackingMargin,
            m.y + kTrackingMargin};
  }
  const int w = width, h = height;
  switch (locate_.scanStep) {
    case 1:
      return {0, 0, w / 2, h / 2};
    case 2:
      return {w / 2, 0, w, h / 2};
    case 3:
      return {0, h / 2, w / 2, h};
    case 4:
      return {w / 2, h / 2, w, h};
    case 5:
      return {w / 2 - 30, 0, w / 2 + 30, h};
    default:
      return {0, h / 2 - 30, w, h / 2 + 30};
  }
}

// Puts the browser into the state the fixed offsets assume: its zoom reset
// once per new window, its page area sized. One of the two per pass, and
// neither while auto-play runs.
void GameScreen::SetUpBrowser() {
  Platform& platform = CurrentPlatform();
  const bool autoPlay = autoPlayOn_();
  if (locate_.zoomResetPending && platform.ForegroundWindow() == window_ &&
      platform.TickCount() - locate_.newWindowTime >= kZoomResetDelayMs && !autoPlay) {
    locate_.zoomResetPending = false;
    if (IsZoomResetBrowser(platform.WindowClass(window_))) SendZoomReset();
  } else if (locate_.houseSeen && platform.IsWindow(window_) && !autoPlay &&
             HasSizablePage(platform.WindowClass(window_), platform.WindowRole(window_))) {
    SizePage();
  }
}

void GameScreen::SizePage() {
  Platform& platform = CurrentPlatform();
  // The page area stays the same window for the browser window's life: it
  // is looked for again only when it is gone.
  if (locate_.pageArea == kNoWindow || !platform.IsWindow(locate_.pageArea))
    locate_.pageArea = FindChildByClass(window_, kChromePageClass, false);
  const WindowId page = locate_.pageArea;
  if (page == kNoWindow) return;
  locate_.pageWindow = window_;
  Rect pageRect, windowRect;
  if (!platform.GetWindowRect(page, pageRect) || !platform.GetWindowRect(window_, windowRect))
    return;
  const int target = windowRect.Width() - pageRect.Width() + kPageWidth;
  if (pageRect.Height() != kPageHeight) {
    platform.ResizeWindow(window_, target - 5,
                          windowRect.Height() - pageRect.Height() + kPageHeight);
  } else if (pageRect.Width() > kPageWidth) {
    platform.ResizeWindow(window_, target - 5, windowRect.Height());
  } else if (pageRect.Width() < kPageWidth) {
    platform.ResizeWindow(window_, target, windowRect.Height());
  }
}

}  // namespace tallowin
