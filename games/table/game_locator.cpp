#include "games/table/game_locator.h"

#include "platform/input.h"

namespace tallowin {

namespace {

// Marker pictures: the house icon of the game's page, and a piece of the
// game's artwork, dimmed between games and bright on the game table.
constexpr int kHouseIcon = 988;
constexpr int kDimmedMarker = 199;
constexpr int kBrightMarker = 171;

// The bright marker lies this far right of and below the table's origin.
constexpr Point kBrightMarkerOffset{297, 382};

constexpr int kTrackingMargin = 25;
constexpr int kScanSteps = 6;
constexpr int kTrackingStep = 7;

}  // namespace

bool GameLocator::NotFound() {
  origin_ = {};
  located_ = false;
  kind_ = ScreenKind::kNone;
  return false;
}

bool GameLocator::Locate() {
  if (IsPrimaryButtonDown(desktop_)) return located_;
  Desktop& desktop = desktop_;
  if (!finder_.FindGameWindow(origin_, frame_.window)) {
    pageWindow_ = kNoWindow;
    houseSeen_ = false;
    return NotFound();
  }
  const WindowId window = frame_.window;

  Rect windowRect;
  desktop.Windows().GetWindowRect(window, windowRect);
  if (windowRect.Width() != lastWindowRect_.Width() ||
      windowRect.Height() != lastWindowRect_.Height()) {
    located_ = false;
  }
  lastWindowRect_ = windowRect;
  frame_.windowRect = windowRect;

  if (window != lastWindow_) {
    pageWindow_ = kNoWindow;
    located_ = false;
  }
  // The page area is known from the house icon of an earlier pass.
  if (houseSeen_ && window == lastWindow_) NotePageArea();
  if (window != lastWindow_) houseSeen_ = false;
  lastWindow_ = window;
  scanStep_ = scanStep_ % kScanSteps + 1;

  const int width = windowRect.Width(), height = windowRect.Height();
  const Rect area = MarkerSearchArea(width, height);
  ImageState& images = frame_.images;
  CaptureWindow(desktop, window, images.WindowCapture);

  Point found;
  houseSeen_ =
      FindTemplateFuzzy(images, window, kHouseIcon, found, width - 60, 70, width, 375, 15, 45);
  if (houseSeen_) housePoint_ = found;
  if (FindTemplateFuzzy(images, window, kDimmedMarker, found, area.left, area.top, area.right,
                        area.bottom, 10, 25)) {
    return Found(found, found, ScreenKind::kBetweenGames);
  }
  if (FindTemplateFuzzy(images, window, kBrightMarker, found, area.left, area.top, area.right,
                        area.bottom, 10, 35)) {
    return Found(found, Point{found.x - kBrightMarkerOffset.x, found.y - kBrightMarkerOffset.y},
                 ScreenKind::kGameTable);
  }
  // A page of the game's site without the game: placed by the house icon
  // once one was seen in this window.
  if (pageWindow_ != kNoWindow && desktop.Windows().IsWindow(pageWindow_) &&
      housePoint_ != Point{}) {
    origin_ = housePoint_;
    kind_ = houseSeen_ ? ScreenKind::kPageWithHouse : ScreenKind::kPageWithoutHouse;
    located_ = true;
    return true;
  }
  return NotFound();
}

// A browser window with a page area of its own shows the game's site: its
// pages are placed by the house icon.
void GameLocator::NotePageArea() {
  const WindowId window = frame_.window;
  Rect page;
  if (pageWindow_ != window && desktop_.Windows().PageArea(window, page)) pageWindow_ = window;
}

bool GameLocator::Found(Point marker, Point origin, ScreenKind kind) {
  markerPoint_ = marker;
  origin_ = origin;
  located_ = true;
  kind_ = kind;
  return true;
}

Rect GameLocator::MarkerSearchArea(int width, int height) {
  if (located_ && kind_ != ScreenKind::kPageWithHouse && kind_ != ScreenKind::kPageWithoutHouse) {
    scanStep_ = kTrackingStep;
    const Point m = markerPoint_;
    return {m.x - kTrackingMargin, m.y - kTrackingMargin, m.x + kTrackingMargin,
            m.y + kTrackingMargin};
  }
  const int w = width, h = height;
  switch (scanStep_) {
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

}  // namespace tallowin
