#include "games/unknown/unknown_game.h"

#include <algorithm>
#include <string>
#include <string_view>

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
  doubtful_.clear();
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
  std::vector<UnknownReader::SureCard> cards = reader_.SureCards();
  // A picture once read for sure but doubted since (another picture was
  // read as the same card) is not kept: the next session would take it as
  // named by the user and never doubt it again.
  std::erase_if(cards, [&](const UnknownReader::SureCard& card) {
    const CardReading now = reader_.Memory().Read(card.picture);
    return now.doubtful || now.rank != card.rank || now.suit != card.suit;
  });
  if (!namedSinceKept_ && cards.size() == keptCards_ && reader_.Button().Known() == keptButton_)
    return true;
  LearnedGame learned;
  learned.layout = reader_.Layout();
  learned.button = reader_.Button();
  for (const auto& card : cards) learned.cards.push_back({card.rank, card.suit, card.picture});
  if (!SaveLearnedGame(path, learned)) return false;
  keptCards_ = cards.size();
  keptButton_ = learned.button.Known();
  namedSinceKept_ = false;
  return true;
}

void UnknownGame::NoteDoubtfulCards() {
  doubtful_.clear();
  const UnknownTable& table = reader_.Table();
  if (table.unsure == 0 || capture_.Empty()) return;
  const PeaksLayout& layout = reader_.Layout();
  const PeaksCheck check = CheckPeaksLayout(capture_, layout);
  const auto note = [&](const Rect& place, int slot) {
    doubtful_.push_back(
        {CropBitmap(capture_, place.left, place.top, place.right, place.bottom), place, slot});
  };
  // A face-up card read for sure has its rank; an uncovered one without it
  // was doubted.
  for (std::size_t s = 0; s < kTableauSlots; ++s) {
    const TableauPlace& p = kTableauShape[s];
    if (!check.occupied[s] || table.faceDown[p.row][p.col] || table.faceUp[p.row][p.col].rank != 0)
      continue;
    note(layout.slots[s], static_cast<int>(s));
  }
  const int waste = layout.waste;
  if (check.wasteShows && waste >= 0 && waste < static_cast<int>(layout.offTableau.size()) &&
      table.waste.rank == 0)
    note(layout.offTableau[static_cast<std::size_t>(waste)], -1);
}

bool UnknownGame::CardTaken(const Bitmap& picture, int rank, char suit) {
  const UnknownTable& table = reader_.Table();
  const auto is = [&](const UnknownTable::Seen& seen) {
    return seen.rank == rank && seen.suit == suit;
  };
  // Another place of the same capture read for sure as the card.
  if (is(table.waste)) return true;
  for (const TableauPlace& p : kTableauShape)
    if (is(table.faceUp[p.row][p.col])) return true;
  // A picture learned before that is still trusted as the card.
  for (const UnknownReader::SureCard& card : reader_.SureCards()) {
    if (card.rank != rank || card.suit != suit || card.picture == picture) continue;
    const CardReading now = reader_.Memory().Read(card.picture);
    if (!now.doubtful && now.rank == rank && now.suit == suit) return true;
  }
  return false;
}

UnknownGame::Naming UnknownGame::NameCard(std::size_t index, int rank, char suit) {
  if (index >= doubtful_.size()) return Naming::kNoSuchCard;
  if (rank < 1 || rank > 13 || std::string_view("SHDC").find(suit) == std::string_view::npos)
    return Naming::kNotACard;
  const Bitmap& picture = doubtful_[index].picture;
  if (CardTaken(picture, rank, suit)) return Naming::kTaken;
  if (!reader_.TakeCard(picture, rank, suit)) return Naming::kNoCorner;
  doubtful_.erase(doubtful_.begin() + static_cast<std::ptrdiff_t>(index));
  namedSinceKept_ = true;
  if (!learnedFolder_.empty() && window_ != kNoWindow && !SaveLearned())
    return Naming::kNamedNotSaved;
  return Naming::kNamed;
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
    doubtful_.clear();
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
    doubtful_.clear();
  } else {
    const int unsure = reader_.Table().unsure;
    if (unsure > 0)
      reading.cardsProblem = std::to_string(unsure) + (unsure == 1 ? " card was" : " cards were") +
                             " read with doubt: " + kNameThemText;
    else
      reading.cardsProblem = "the game's cards show no rank and suit Tallowin can read";
  }
  if (reading.Located()) NoteDoubtfulCards();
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
