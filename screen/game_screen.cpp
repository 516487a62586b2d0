/*
 * Turns one look at the game window into a Reading. The locator gives the kind of screen and the
 * origin, the origin gives the element rectangles, and these are checked; on the game table the
 * cards are then read into the live board, which lives on between calls.
 */
#include "screen/game_screen.h"

#include "platform/input.h"
#include "screen/element_checks.h"

namespace tallowin {

GameScreen::GameScreen() {
  ResetDeck(liveBoard_);
  last_.board = liveBoard_;
}

GameScreen::~GameScreen() = default;

void GameScreen::KeepPictures(const Reading& reading) {
  // A repeated reading has no new look behind it, so its pictures are not taken again.
  if (reading.fresh) pictures_.Keep(frame_, reading);
}

Reading GameScreen::GetScreenState() {
  if (!locator_.Locate()) {
    Reading none;
    none.board = liveBoard_;
    none.fresh = true;
    return none;
  }
  if (IsPrimaryButtonDown()) {
    Reading again = last_;
    again.fresh = false;
    // Keeps one deal from being reported again while the button is held.
    again.newDeal = false;
    return again;
  }

  Reading reading;
  reading.fresh = true;
  reading.screen = locator_.Kind();
  reading.origin = locator_.Origin();
  reading.elementRects = ElementRectsAt(reading.origin);
  reading.points = FallbackPointsOf(reading.elementRects);
  reading.elements = CheckElements(frame_, reading.screen, reading.elementRects);
  reading.button = TableButton(reading.elements, reading.elementRects);
  if (reading.OnGameTable()) {
    reading.tableArea = TableArea(reading.origin);
    reading.aligned = reading.elements.drawButton || reading.elements.eyeMarker;
    // Must precede ReadCards: the latch judges the board of the previous reading.
    reading.newDeal = dealLatch_.Observe(reading.elements.dealMarker, liveBoard_);
    cards_.ReadCards(reading.origin, liveBoard_);
    ClearEyeMarkerWhenTableauEmpty(liveBoard_, reading.elements);
    reading.position = TablePosition(liveBoard_, reading.elements, reading.newDeal);
  }
  reading.board = liveBoard_;
  last_ = reading;
  return reading;
}

}  // namespace tallowin
