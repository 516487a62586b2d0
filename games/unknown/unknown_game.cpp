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

UnknownGame::~UnknownGame() {
  SaveLearned();
}

std::string UnknownGame::LearnedPath(WindowId window) const {
  if (learnedFolder_.empty() || window == kNoWindow) return {};
  return learnedFolder_ + "/" + LearnedGameName(desktop_.Windows().WindowClass(window));
}

void UnknownGame::Switch(WindowId window) {
  if (window == window_) return;
  if (window != kNoWindow && window == lastWindow_) {
    // The same window showing three peaks again: the same game.
    window_ = window;
    return;
  }
  SaveLearned();
  lastWindow_ = window;
  reader_ = UnknownReader(rules_);
  located_ = false;
  window_ = window;
  LearnedGame learned;
  const std::string path = LearnedPath(window);
  if (!path.empty() && LoadLearnedGame(path, learned)) {
    if (learned.layout.found) reader_.SetLayout(learned.layout);
    reader_.Button() = learned.button;
    for (const LearnedCard& card : learned.cards)
      reader_.TakeCard(card.picture, card.rank, card.suit);
  }
  keptCards_ = reader_.SureCards().size();
  keptButton_ = reader_.Button().Known();
}

bool UnknownGame::SaveLearned() {
  const std::string path = LearnedPath(window_);
  if (path.empty()) return false;
  const std::vector<UnknownReader::SureCard> cards = reader_.SureCards();
  if (cards.size() == keptCards_ && reader_.Button().Known() == keptButton_) return true;
  LearnedGame learned;
  learned.layout = reader_.Layout();
  learned.button = reader_.Button();
  for (const auto& card : cards) learned.cards.push_back({card.rank, card.suit, card.picture});
  if (!SaveLearnedGame(path, learned)) return false;
  keptCards_ = cards.size();
  keptButton_ = learned.button.Known();
  return true;
}

void UnknownGame::PointAt(WindowId window) {
  if (window != kNoWindow && IsOwnWindow(window)) return;
  Switch(window);
  pointed_ = window;
}

bool UnknownGame::ShowsPeaks(WindowId window, Bitmap& capture) {
  return CaptureWindow(desktop_, window, capture) && FindPeaksLayout(capture).found;
}

bool UnknownGame::Locate() {
  if (IsPrimaryButtonDown(desktop_)) return located_;
  WindowList& windows = desktop_.Windows();
  if (pointed_ != kNoWindow) {
    if (!Usable(windows, pointed_)) return located_ = false;
  } else if (window_ == kNoWindow || !IsGameCandidate(windows, window_)) {
    const std::uint32_t now = desktop_.Host().TickCount();
    if (searched_ && now - lastSearch_ < kSearchMs) return located_ = false;
    searched_ = true;
    lastSearch_ = now;
    std::vector<WindowId> candidates;
    EnumerateCandidates(windows, candidates);
    WindowId found = kNoWindow;
    for (WindowId candidate : candidates) {
      Bitmap capture;
      if (IsOwnWindow(candidate) || !ShowsPeaks(candidate, capture)) continue;
      found = candidate;
      break;
    }
    if (found == kNoWindow) return located_ = false;
    Switch(found);
  }
  previous_ = std::move(capture_);
  if (!CaptureWindow(desktop_, window_, capture_)) return located_ = false;
  return located_ = true;
}

WindowId UnknownGame::Learn() {
  std::vector<WindowId> candidates;
  EnumerateCandidates(desktop_.Windows(), candidates);
  for (WindowId candidate : candidates) {
    if (IsOwnWindow(candidate)) continue;
    PointAt(candidate);
    AwaitNewDealButton();
    return candidate;
  }
  return kNoWindow;
}

Reading UnknownGame::GetScreenState() {
  if (awaitingButton_ && IsPrimaryButtonDown(desktop_) &&
      ShowNewDealButton(desktop_.Pointer().CursorPosition()))
    awaitingButton_ = false;
  if (IsPrimaryButtonDown(desktop_) && last_.Located()) return Repeated(last_);
  if (!Locate()) {
    Reading none = reader_.Live().AsRecorded();
    none.fresh = true;
    last_ = none;
    return none;
  }
  // A window still changing (cards flying, a deck being drawn) is not read:
  // a card half drawn would be learned as a picture of the deck.
  if (!(capture_ == previous_)) {
    Reading moving = Repeated(last_);
    moving.aligned = false;
    return moving;
  }
  Reading reading = reader_.Read(capture_);
  if (!reading.Located()) {
    // The window no longer shows three peaks: another is looked for, unless
    // the user named this one. The same window showing them again is the same
    // game, what was learned of it kept.
    if (pointed_ == kNoWindow) {
      SaveLearned();
      lastWindow_ = window_;
      window_ = kNoWindow;
    }
    located_ = false;
  } else {
    const int unsure = reader_.Table().unsure;
    if (unsure > 0)
      reading.cardsProblem = std::to_string(unsure) + (unsure == 1 ? " card was" : " cards were") +
                             " read with doubt: name them in the learning window";
    else
      reading.cardsProblem = "the game's cards show no rank and suit Tallowin can read";
  }
  // A deal's end is a moment to keep what was learned in it.
  if (reader_.DealOver() && !wasOver_) SaveLearned();
  wasOver_ = reader_.DealOver();
  last_ = reading;
  return reading;
}

std::string UnknownGame::SetUpWindow(bool autoPlay) {
  (void)autoPlay;
  if (!located_) return {};
  if (awaitingButton_) return kAwaitButtonText;
  if (!reader_.DealOver() || last_.button) return {};
  return kDealOverText;
}

bool UnknownGame::ShowNewDealButton(Point screen) {
  Rect rect;
  if (window_ == kNoWindow || !desktop_.Windows().GetWindowRect(window_, rect)) return false;
  const Point at{screen.x - rect.left, screen.y - rect.top};
  // The button as it showed before the press, which a game may answer at
  // once.
  Bitmap capture = capture_;
  if (capture.Empty() && !CaptureWindow(desktop_, window_, capture)) return false;
  Bitmap picture = ButtonPictureAt(capture, at);
  if (picture.Empty()) return false;
  reader_.Button() = NewDealButton{at, std::move(picture)};
  SaveLearned();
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
  return CardOrStockPoint(move, reading);
}

void UnknownGame::KeepPictures(const Reading& reading) {
  if (!reading.fresh || !reading.Located() || capture_.Empty()) return;
  const Rect& a = reading.tableArea;
  if (a.Width() > 0) pictures_.KeepTable(CropBitmap(capture_, a.left, a.top, a.right, a.bottom), a);
}

}  // namespace tallowin
