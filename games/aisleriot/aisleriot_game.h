#pragma once

#include <cstdint>

#include "base/bitmap.h"
#include "games/aisleriot/aisleriot_reading.h"
#include "games/game.h"

namespace tallowin {

// The windows of a running Aisleriot: its main window (WM_CLASS class
// "Sol", titled with the game's name; a hidden leader window titled
// "AisleRiot" is never shown) and, at the end of a game, its small untitled
// dialog ("Congratulations, you have won!" with Close and New Game, or
// "There are no more moves" with Undo Move, Close, Restart and New Game).
struct AisleriotWindows {
  WindowId main = kNoWindow;
  WindowId endDialog = kNoWindow;
};
AisleriotWindows FindAisleriotWindows(WindowList& windows);
// An end dialog of Aisleriot's: shown, untitled and small.
bool IsEndDialog(WindowList& windows, WindowId window);

// How long an end dialog must have shown before it is taken: a press on a
// dialog still being mapped would land on its bare frame.
inline constexpr std::uint32_t kDialogSettleMs = 400;

// Where New Game lies in an end dialog of this outer size, in the dialog's
// coordinates: New Game is the rightmost button of the row along the
// dialog's bottom, and Close (which would quit Aisleriot) is never further
// right than the middle.
Rect NewGameButtonRect(int dialogWidth, int dialogHeight);

// Aisleriot's Triple Peaks as the assistant plays it: the board read from
// captures of the main window, no wild card, and between games the end
// dialog's New Game as the button that starts the next deal.
class AisleriotGame : public Game {
 public:
  explicit AisleriotGame(Desktop& desktop) : Game(desktop) {}
  AisleriotGame(Desktop& desktop, const std::string& themePath)
      : Game(desktop), reader_(themePath) {}

  std::string_view Name() const override { return "aisleriot"; }
  Reading GetScreenState() override;
  // A card at its centre; a draw on the stock, also the draw on a spent
  // stock that ends the deal.
  Point MovePoint(const Move& move, const Reading& reading) const override;
  bool Locate() override;
  bool IsLocated() const override { return located_; }
  bool HasWindow() const override { return windows_.main != kNoWindow; }
  WindowId GameWindow() const override {
    return windows_.endDialog != kNoWindow ? windows_.endDialog : windows_.main;
  }
  bool WindowShows() override { return FindAisleriotWindows(desktop_.Windows()).main != kNoWindow; }
  // Aisleriot's windows are known by their class: none of this program's.
  void AddOwnWindow(WindowId) override {}
  // The end dialog takes the click on New Game: while one shows, presses
  // are judged against it, even before a locate pass has seen it.
  WindowId PressWindow() override;
  // "aisleriot board L,T-R,B", the board's place in the window; empty when
  // not found.
  std::string Describe() const override;
  // The end dialog in front is the game in front from the moment it shows,
  // before a locate pass has seen it: it is modal, so the main window cannot
  // be brought over it. So is the main window once the dialog has gone.
  bool IsGameForeground() const override;
  // The board as the table picture; the end dialog as the button's.
  void KeepPictures(const Reading& reading) override;
  const ScreenPictures& Pictures() const override { return pictures_; }
  ScreenPictures& Pictures() override { return pictures_; }
  // The table as last read.
  const AisleriotTable& Table() const { return reader_.Table(); }

 private:
  AisleriotReader reader_;
  AisleriotWindows windows_;
  Bitmap capture_;
  ScreenPictures pictures_;
  bool located_ = false;
  bool settling_ = false;  // an end dialog shows, not taken yet
  Reading last_;
  WindowId dialogSeen_ = kNoWindow;  // the end dialog, and since when
  std::uint32_t dialogSince_ = 0;
};

}  // namespace tallowin
