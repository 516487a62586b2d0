#include "games/unknown/unknown_game.h"

#include <algorithm>
#include <string>

#include "platform/input.h"
#include "vision/image.h"
#include "vision/window_finder.h"

namespace tallowin {

namespace {

// How often the windows are looked into for three peaks while none shows
// them: a search captures every candidate window.
constexpr std::uint32_t kSearchMs = 1000;

bool Usable(WindowList& windows, WindowId window) {
  Rect rect;
  return window != kNoWindow && windows.IsWindowVisible(window) && !windows.IsMinimised(window) &&
         windows.GetWindowRect(window, rect);
}

}  // namespace

bool UnknownGame::IsOwnWindow(WindowId window) const {
  return std::find(ownWindows_.begin(), ownWindows_.end(), window) != ownWindows_.end();
}

bool UnknownGame::WindowShows() {
  return pointed_ != kNoWindow && Usable(desktop_.Windows(), pointed_);
}

void UnknownGame::PointAt(WindowId window) {
  if (window != kNoWindow && IsOwnWindow(window)) return;
  if (window != window_) {
    // Another window is another game: nothing of the last one holds there.
    reader_ = UnknownReader(rules_);
    located_ = false;
  }
  pointed_ = window;
  window_ = window;
}

bool UnknownGame::ShowsPeaks(WindowId window, Bitmap& capture) {
  return CaptureWindow(desktop_, window, capture) && FindPeaksLayout(capture).found;
}

bool UnknownGame::Locate() {
  if (IsPrimaryButtonDown(desktop_)) return located_;
  WindowList& windows = desktop_.Windows();
  if (pointed_ != kNoWindow) {
    window_ = pointed_;
    if (!Usable(windows, pointed_)) return located_ = false;
  } else if (window_ == kNoWindow || !IsGameCandidate(windows, window_)) {
    window_ = kNoWindow;
    const std::uint32_t now = desktop_.Host().TickCount();
    if (searched_ && now - lastSearch_ < kSearchMs) return located_ = false;
    searched_ = true;
    lastSearch_ = now;
    std::vector<WindowId> candidates;
    EnumerateCandidates(windows, candidates);
    for (WindowId candidate : candidates) {
      Bitmap capture;
      if (IsOwnWindow(candidate) || !ShowsPeaks(candidate, capture)) continue;
      window_ = candidate;
      break;
    }
    if (window_ == kNoWindow) return located_ = false;
  }
  previous_ = std::move(capture_);
  if (!CaptureWindow(desktop_, window_, capture_)) return located_ = false;
  return located_ = true;
}

Reading UnknownGame::GetScreenState() {
  if (IsPrimaryButtonDown(desktop_) && last_.Located()) return Repeated(last_);
  if (!Locate()) {
    Reading none = reader_.Live().AsRecorded();
    none.fresh = true;
    last_ = none;
    return none;
  }
  Reading reading = reader_.Read(capture_);
  if (!reading.Located()) {
    // The window no longer shows three peaks: another is looked for, unless
    // the user named this one.
    if (pointed_ == kNoWindow) window_ = kNoWindow;
    located_ = false;
  } else {
    // Cards still moving: the table is not where it will rest.
    if (!(capture_ == previous_)) reading.aligned = false;
    const int unsure = reader_.Table().unsure;
    if (unsure > 0)
      reading.cardsProblem = std::to_string(unsure) + (unsure == 1 ? " card was" : " cards were") +
                             " read with doubt: name them in the learning window";
    else
      reading.cardsProblem = "the game's cards show no rank and suit Tallowin can read";
  }
  last_ = reading;
  return reading;
}

std::string UnknownGame::SetUpWindow(bool autoPlay) {
  (void)autoPlay;
  if (!located_ || !reader_.DealOver() || last_.button) return {};
  return kDealOverText;
}

bool UnknownGame::ShowNewDealButton(Point screen) {
  Rect rect;
  if (window_ == kNoWindow || !desktop_.Windows().GetWindowRect(window_, rect)) return false;
  const Point at{screen.x - rect.left, screen.y - rect.top};
  Bitmap capture;
  if (!CaptureWindow(desktop_, window_, capture)) return false;
  Bitmap picture = ButtonPictureAt(capture, at);
  if (picture.Empty()) return false;
  reader_.Button() = NewDealButton{at, std::move(picture)};
  return true;
}

std::string UnknownGame::Describe() const {
  if (!located_ || !last_.Located()) return {};
  const PeaksLayout& layout = reader_.Layout();
  return "unknown game, cards " + std::to_string(layout.cardWidth) + "x" +
         std::to_string(layout.cardHeight) + " from " +
         std::to_string(static_cast<int>(layout.frontLeft)) + "," +
         std::to_string(static_cast<int>(layout.frontTop));
}

Point UnknownGame::MovePoint(const Move& move, const Reading& reading) const {
  switch (move.kind) {
    case MoveKind::kCard:
      return CardPoint(reading, move.slot);
    case MoveKind::kDraw:
      return reading.points.DrawPoint;
    default:
      return kNoPoint;
  }
}

void UnknownGame::KeepPictures(const Reading& reading) {
  if (!reading.fresh || !reading.Located() || capture_.Empty()) return;
  const Rect& a = reading.tableArea;
  if (a.Width() > 0) pictures_.KeepTable(CropBitmap(capture_, a.left, a.top, a.right, a.bottom), a);
}

}  // namespace tallowin
