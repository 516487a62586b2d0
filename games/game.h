#pragma once

#include <string>
#include <string_view>

#include "games/reading.h"
#include "games/screen_pictures.h"
#include "platform/platform.h"

namespace tallowin {

// What differs between the games the assistant plays, behind one seam: which
// windows are the game's, how a capture becomes a reading (the position for
// the engine, the game's own button between deals), where a move of the
// engine is clicked, and how the game's window is set up. The controller, the
// window and the tools work through it alone. User-interface thread only.
class Game {
 public:
  explicit Game(Desktop& desktop) : desktop_(desktop) {}
  virtual ~Game() = default;

  // "table" (the practice table and the browser game it stands for) or
  // "aisleriot" (Aisleriot's Triple Peaks); kept in the record of games.
  virtual std::string_view Name() const = 0;

  // One reading of the game's screen; while the user holds the primary
  // button down, the last reading again (not fresh).
  virtual Reading GetScreenState() = 0;
  // Finds the game's window and places the game in it; false when none shows.
  virtual bool Locate() = 0;
  virtual bool IsLocated() const = 0;
  virtual bool HasWindow() const = 0;
  // The window clicks go to: the game's, or the game's own dialog while one
  // shows.
  virtual WindowId GameWindow() const = 0;
  // A window of this game shows on the desktop now, located or not: the
  // chooser plays the first game that has one.
  virtual bool WindowShows() = 0;
  // Windows of this program's own, never to be taken for the game's.
  virtual void AddOwnWindow(WindowId window) = 0;
  // The window presses are judged against at this moment: GameWindow, or a
  // dialog of the game's that came up since the last locate pass.
  virtual WindowId PressWindow() { return GameWindow(); }

  // Puts the game's window into the state the game is read in (a browser's
  // zoom and page size) after a locate pass or a reading. A game that needs
  // nothing of the kind does nothing. What it did that the player should
  // hear of, in a status line; empty for nothing.
  virtual std::string SetUpWindow(bool autoPlay) {
    (void)autoPlay;
    return {};
  }
  // The window is being set up (a zoom reset is owed): the game will show
  // where it is expected once that is done.
  virtual bool SettingUpWindow() const { return false; }

  // Where the game stands, in one line for a problem report: where and on
  // what screen it was last found; empty before it was found.
  virtual std::string Describe() const = 0;
  // The point a move of the engine's clicks on a reading of this game, in
  // the game window's coordinates; kNoPoint when the reading shows no place
  // for it.
  virtual Point MovePoint(const Move& move, const Reading& reading) const = 0;
  // Whether a king and an ace are one apart in this game: a rule no capture
  // shows, handed to the move search with the position.
  virtual bool Wraps() const { return true; }
  // Keeps the pictures of a reading for the window's board display.
  virtual void KeepPictures(const Reading& reading) = 0;
  virtual const ScreenPictures& Pictures() const = 0;
  virtual ScreenPictures& Pictures() = 0;

  virtual bool IsGameForeground() const {
    return IsLocated() && desktop_.Windows().ForegroundWindow() == GameWindow();
  }
  void BringToFront() {
    if (GameWindow() != kNoWindow) desktop_.Windows().SetForegroundWindow(GameWindow());
  }

 protected:
  // The desktop the game's windows are on.
  Desktop& desktop_;
};

}  // namespace tallowin
