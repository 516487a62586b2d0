/*
 * Builds a reading from one capture of the game window: locate, check the elements, read the
 * cards, then copy the kept board into the result. The live board and card points outlast a single
 * reading, so a pass that finds no game still returns the cards known so far. Each pass leaves its
 * verdict on the game's place in placed_, which SetUpWindow hands to the browser set-up
 * afterwards.
 */
#include "games/table/game_screen.h"

#include "games/table/element_checks.h"
#include "games/table/table_pictures.h"
#include "platform/input.h"

namespace tallowin {

GameScreen::GameScreen(Desktop& desktop)
    : Game(desktop), locator_(desktop, frame_), browser_(desktop) {
  ResetDeck(liveBoard_);
  // A reading repeated before the first full one then carries the reset deck too.
  last_.board = liveBoard_;
}

GameScreen::~GameScreen() = default;

void GameScreen::KeepPictures(const Reading& reading) {
  // A repeated reading made no capture of its own, so there is nothing new to keep.
  if (reading.fresh) KeepTablePictures(pictures_, frame_, reading);
}

bool GameScreen::Locate() {
  const bool located = locator_.Locate();
  // Finding the game does not tell whether its elements lie where expected, so success reports
  // nothing; only a failure counts as lost.
  placed_ = located ? std::nullopt : std::optional<bool>(false);
  return located;
}

bool GameScreen::WindowShows() {
  // A local window keeps this probe from changing the frame's window.
  WindowId window = kNoWindow;
  return locator_.Finder().FindGameWindow(Point{0, 0}, window) && window != kNoWindow;
}

std::string GameScreen::SetUpWindow(bool autoPlay) {
  if (!HasWindow()) return {};
  if (placed_) browser_.GamePlaced(*placed_);
  // Each verdict is used once. Otherwise a second call without a new pass would count the same
  // loss again.
  placed_.reset();
  return browser_.Update(GameWindow(), HouseSeen(), autoPlay) ? kZoomResetText : std::string();
}

std::string GameScreen::Describe() const {
  if (Kind() == ScreenKind::kNone) return {};
  const Point origin = GetOrigin();
  return std::to_string(static_cast<int>(Kind())) + ":" + std::to_string(origin.x) + "," +
         std::to_string(origin.y);
}

Reading GameScreen::GetScreenState() {
  if (!locator_.Locate()) {
    placed_ = false;
    Reading none;
    none.board = liveBoard_;
    none.cardPoints = livePoints_;
    none.fresh = true;
    return none;
  }
  // With the button down, Locate returns its earlier answer without a new capture, so the frame
  // may be out of date.
  if (IsPrimaryButtonDown(desktop_)) {
    placed_.reset();
    return Repeated(last_);
  }

  Reading reading;
  reading.fresh = true;
  reading.screen = locator_.Kind();
  reading.origin = locator_.Origin();
  reading.elementRects = ElementRectsAt(reading.origin);
  reading.points = FallbackPointsOf(reading.elementRects);
  reading.elements = CheckElements(frame_, reading.screen, reading.elementRects);
  // Has to follow CheckElements, which may have moved the button's rectangle.
  reading.button = TableButton(reading.elements, reading.elementRects);
  if (reading.OnGameTable()) {
    reading.tableArea = TableArea(reading.origin);
    reading.aligned = reading.elements.drawButton || reading.elements.eyeMarker;
    // The latch gets the board before this frame's cards are recorded on it.
    reading.newDeal = dealLatch_.Observe(reading.elements.dealMarker, liveBoard_);
    cards_.ReadCards(reading.origin, liveBoard_, livePoints_);
    // Comes after ReadCards, since it goes by the cards just recorded, and after aligned, which
    // needs the marker as it was seen.
    ClearEyeMarkerWhenTableauEmpty(liveBoard_, reading.elements);
    reading.position = TablePosition(liveBoard_, reading.elements, reading.newDeal);
  }
  reading.board = liveBoard_;
  reading.cardPoints = livePoints_;
  // Placed: a table or the between-games screen where the markers put them,
  // or a page with a button to press. A page with nothing on it where the
  // table was is the table at another scale: the page was zoomed.
  placed_ =
      reading.aligned && (reading.OnGameTable() || reading.screen == ScreenKind::kBetweenGames ||
                          reading.button.has_value());
  last_ = reading;
  return reading;
}

}  // namespace tallowin
