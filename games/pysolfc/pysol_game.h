#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "games/game.h"
#include "games/pysolfc/pysol_reading.h"

namespace tallowin {

// The windows of a running PySolFC: its main window (WM_CLASS class "Pysol",
// titled "PySol - GAME"; a 1x1 leader window of the same class is never
// shown) and a dialog of its own in front of it (class "Toplevel"): "Game
// won" or "Game finished" after a win, "You are Stuck" when its settings ask
// for it, and "New game", the question whether to discard the game in play.
struct PysolWindows {
  WindowId main = kNoWindow;
  WindowId dialog = kNoWindow;
  std::string dialogTitle;
};
PysolWindows FindPysolWindows(WindowList& windows);

// Where the button that goes on lies in a capture of one of PySolFC's
// dialogs between deals (window coordinates): the leftmost of the row of
// buttons along its bottom, New game or OK in each of them. An empty
// rectangle when the capture shows no button there.
Rect DialogGoButtonRect(const Bitmap& dialog);

// PySolFC's Three Peaks as the assistant plays it: the board read from
// captures of the main window with the card set PySolFC shows, no wild card.
// Between deals, the tool bar's New game starts the next one once the deal
// shown can go no further, and the dialog that follows (Game won, or the
// question whether to discard the ended game) is answered to go on.
class PysolGame : public Game {
 public:
  explicit PysolGame(Desktop& desktop) : Game(desktop) {}
  PysolGame(Desktop& desktop, const std::string& cardsetFolder, const std::string& back)
      : Game(desktop), reader_(cardsetFolder, back) {}

  std::string_view Name() const override { return "pysolfc"; }
  Reading GetScreenState() override;
  Point MovePoint(const Move& move, const Reading& reading) const override;
  bool Locate() override;
  bool IsLocated() const override { return located_; }
  bool HasWindow() const override { return windows_.main != kNoWindow; }
  WindowId GameWindow() const override {
    return windows_.dialog != kNoWindow ? windows_.dialog : windows_.main;
  }
  bool WindowShows() override { return FindPysolWindows(desktop_.Windows()).main != kNoWindow; }
  void AddOwnWindow(WindowId) override {}
  WindowId PressWindow() override;
  std::string Describe() const override;
  bool IsGameForeground() const override;
  void KeepPictures(const Reading& reading) override;
  const ScreenPictures& Pictures() const override { return pictures_; }
  ScreenPictures& Pictures() override { return pictures_; }
  const PysolTable& Table() const { return reader_.Table(); }

 private:
  PysolReader reader_;
  PysolWindows windows_;
  Bitmap capture_;
  Bitmap previous_;  // the capture before, to see the board at rest
  ScreenPictures pictures_;
  bool located_ = false;
  bool settling_ = false;
  Reading last_;
  WindowId dialogSeen_ = kNoWindow;
  std::uint32_t dialogSince_ = 0;
  std::uint32_t undrawnSince_ = 0;  // 0: every uncovered card is drawn
};

}  // namespace tallowin
