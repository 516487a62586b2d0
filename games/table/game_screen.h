#pragma once

#include <optional>

#include "base/geometry.h"
#include "engine/card.h"
#include "games/board_recording.h"
#include "games/game.h"
#include "games/reading.h"
#include "games/screen_pictures.h"
#include "games/table/browser_setup.h"
#include "games/table/card_reader.h"
#include "games/table/game_locator.h"
#include "games/table/table_geometry.h"
#include "platform/platform.h"
#include "vision/image.h"
#include "vision/window_finder.h"

namespace tallowin {

// The board reader: turns captures of the game window into readings. Locates
// the game, checks the screen's elements, and on the game table reads every
// face-up card into the board it keeps from reading to reading. It only
// reads the screen. One per program; the user-interface thread only.
class GameScreen : public Game {
 public:
  explicit GameScreen(Desktop& desktop);
  ~GameScreen() override;
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  // One reading: locates, checks the elements of the screen shown, and on
  // the game table reads every face-up card. While the user holds the
  // primary button down, the last reading again (not fresh).
  std::string_view Name() const override { return "table"; }
  Reading GetScreenState() override;
  Point MovePoint(const Move& move, const Reading& reading) const override {
    return TableMovePoint(move, reading);
  }
  // Keeps the pictures of the reading just made for the window's board
  // display; the caller leaves out a reading whose game is covered, which
  // would show the covering window.
  void KeepPictures(const Reading& reading) override;

  // The locate pass alone.
  bool Locate() override;
  bool IsLocated() const override { return locator_.IsLocated(); }
  bool HasWindow() const override { return frame_.window != kNoWindow; }
  WindowId GameWindow() const override { return frame_.window; }
  // A browser window that may show the game.
  bool WindowShows() override;
  void AddOwnWindow(WindowId window) override { locator_.Finder().AddOwnWindow(window); }
  // The browser's zoom reset and page size (see BrowserSetup), by what the
  // last locate pass or reading found.
  std::string SetUpWindow(bool autoPlay) override;
  static constexpr const char* kZoomResetText = "The page's zoom was reset so the game can be read";
  bool SettingUpWindow() const override { return browser_.ZoomResetPending(); }
  // "KIND:X,Y": the screen kind and the game origin; empty when not found.
  std::string Describe() const override;
  Point GetOrigin() const { return locator_.Origin(); }
  ScreenKind Kind() const { return locator_.Kind(); }
  int ScanStep() const { return locator_.ScanStep(); }
  bool HouseSeen() const { return locator_.HouseSeen(); }
  WindowFinder& Finder() { return locator_.Finder(); }
  const BrowserSetup& Browser() const { return browser_; }

  // The cards as recorded so far (rebuilt when a new deal shows).
  const CardBoard& LiveBoard() const { return liveBoard_; }
  // The capture of the game window and the search tolerance.
  ImageState& Images() { return frame_.images; }
  CardReader& Cards() { return cards_; }
  const ScreenPictures& Pictures() const override { return pictures_; }
  ScreenPictures& Pictures() override { return pictures_; }

 private:
  Frame frame_;
  GameLocator locator_;
  CardReader cards_{frame_};
  ScreenPictures pictures_;
  CardBoard liveBoard_;
  CardPoints livePoints_;
  DealLatch dealLatch_;
  Reading last_;
  BrowserSetup browser_;
  // What the last pass found of the game's place, for the browser's set-up:
  // placed where its markers put it, lost, or nothing new (a repeated reading).
  std::optional<bool> placed_;
};

}  // namespace tallowin
