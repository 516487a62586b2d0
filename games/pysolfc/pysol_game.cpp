#include "games/pysolfc/pysol_game.h"

#include <string>

#include "platform/input.h"
#include "vision/image.h"

namespace tallowin {

namespace {

constexpr const char* kPysolClass = "Pysol";
constexpr const char* kDialogClass = "Toplevel";
constexpr int kMinMainSide = 200;
// How long a dialog must have shown before it is pressed: a press on one
// still being mapped would land on its bare frame.
constexpr std::uint32_t kDialogSettleMs = 400;
// How long the table is waited for while it shows the slot of a card not
// played blank (PySolFC, busy, may draw a card turned face up, or redraw one,
// seconds after; it does once it is left alone); after that it is played as
// it shows.
constexpr std::uint32_t kUndrawnWaitMs = 15000;
// The tool bar's first button, New game, from the table's top-left corner.
constexpr int kNewGameDx = 17;
constexpr int kNewGameDy = -22;

bool Shown(WindowList& windows, WindowId window, Rect& rect) {
  return window != kNoWindow && windows.IsWindowVisible(window) && !windows.IsMinimised(window) &&
         windows.GetWindowRect(window, rect);
}

bool IsGoDialogTitle(const std::string& title) {
  return title == "Game won" || title == "New game" || title == "Game finished" ||
         title == "You are Stuck";
}

}  // namespace

PysolWindows FindPysolWindows(WindowList& windows) {
  PysolWindows found;
  long mainArea = 0;
  WindowId dialog = kNoWindow;
  std::string dialogTitle;
  for (WindowId window : windows.TopLevelWindows()) {
    Rect rect;
    const std::string kind = windows.WindowClass(window);
    if (kind != kPysolClass && kind != kDialogClass) continue;
    if (!Shown(windows, window, rect)) continue;
    const std::string title = windows.WindowTitle(window);
    if (kind == kDialogClass) {
      if (dialog == kNoWindow && IsGoDialogTitle(title)) {
        dialog = window;
        dialogTitle = title;
      }
      continue;
    }
    if (title.rfind("PySol", 0) != 0 || rect.Width() < kMinMainSide || rect.Height() < kMinMainSide)
      continue;
    const long area = static_cast<long>(rect.Width()) * rect.Height();
    if (area > mainArea) {
      mainArea = area;
      found.main = window;
    }
  }
  // A dialog counts only beside a main window.
  if (found.main != kNoWindow) {
    found.dialog = dialog;
    found.dialogTitle = dialogTitle;
  }
  return found;
}

Rect DialogGoButtonRect(const Bitmap& dialog) {
  // The buttons' row lies about 27 pixels above the bottom edge; a button's
  // left edge is its dark outline.
  const int y = dialog.Height() - 27;
  if (y < 0) return {};
  for (int x = 8; x < dialog.Width() - 8; ++x) {
    const std::uint8_t* p = dialog.Row(y) + 3 * x;
    if (p[0] < 100 && p[1] < 100 && p[2] < 100) {
      const int cx = x + 20;
      return {cx - 3, y - 3, cx + 3, y + 3};
    }
  }
  return {};
}

bool PysolGame::Locate() {
  if (IsPrimaryButtonDown(desktop_)) return located_;
  windows_ = FindPysolWindows(desktop_.Windows());
  if (windows_.main == kNoWindow) return located_ = false;
  const std::uint32_t now = desktop_.Host().TickCount();
  if (windows_.dialog != dialogSeen_) {
    dialogSeen_ = windows_.dialog;
    dialogSince_ = now;
  }
  settling_ = windows_.dialog != kNoWindow && now - dialogSince_ < kDialogSettleMs;
  if (settling_) windows_.dialog = kNoWindow;
  if (settling_ || windows_.dialog != kNoWindow) return located_ = true;
  previous_ = std::move(capture_);
  if (!CaptureWindow(desktop_, windows_.main, capture_)) return located_ = false;
  return located_ = true;
}

bool PysolGame::IsGameForeground() const {
  const WindowId front = desktop_.Windows().ForegroundWindow();
  if (front == kNoWindow) return false;
  if (IsLocated() && (front == GameWindow() || front == windows_.main)) return true;
  return front == dialogSeen_;
}

WindowId PysolGame::PressWindow() {
  const PysolWindows windows = FindPysolWindows(desktop_.Windows());
  return windows.dialog != kNoWindow ? windows.dialog : windows.main;
}

std::string PysolGame::Describe() const {
  if (!located_ || !last_.Located()) return {};
  const Rect& a = last_.tableArea;
  return "pysolfc table " + std::to_string(a.left) + "," + std::to_string(a.top) + "-" +
         std::to_string(a.right) + "," + std::to_string(a.bottom);
}

Reading PysolGame::GetScreenState() {
  if (IsPrimaryButtonDown(desktop_) && last_.Located()) return Repeated(last_);
  if (!Locate()) {
    Reading none = reader_.Live().AsRecorded();
    none.fresh = true;
    return none;
  }
  Reading reading;
  if (settling_ || windows_.dialog != kNoWindow) {
    // A dialog between deals: its button that goes on is the one to press.
    reading = reader_.Live().BetweenDeals();
    Bitmap dialog;
    if (!settling_ && CaptureWindow(desktop_, windows_.dialog, dialog)) {
      const Rect button = DialogGoButtonRect(dialog);
      if (button.Width() > 0) reading.button = GameButton{button, true};
    }
  } else {
    reading = reader_.Read(capture_);
    reading.cardsProblem =
        reader_.CardsetLoaded()
            ? "PySolFC's cards are not those of the card set " + reader_.SetName()
            : "PySolFC's card set " + reader_.SetName() + " was not found";
    // Cards still flying: the table is not where it will rest.
    if (reading.OnGameTable() && !(capture_ == previous_)) reading.aligned = false;
    if (reading.OnGameTable() && reader_.Table().undrawn > 0) {
      const std::uint32_t now = desktop_.Host().TickCount();
      if (undrawnSince_ == 0) undrawnSince_ = now == 0 ? 1 : now;
      if (now - undrawnSince_ < kUndrawnWaitMs) reading.aligned = false;
    } else {
      undrawnSince_ = 0;
    }
    if (reading.OnGameTable() && reading.aligned && NoMoveLeft(reader_.Table())) {
      // The deal can go no further: New game on the tool bar starts the next.
      const Rect& table = reader_.Table().layout.canvas;
      const int x = table.left + kNewGameDx, y = table.top + kNewGameDy;
      reading.screen = ScreenKind::kBetweenGames;
      reading.button = GameButton{{x - 3, y - 3, x + 3, y + 3}, true};
    }
  }
  last_ = reading;
  return reading;
}

Point PysolGame::MovePoint(const Move& move, const Reading& reading) const {
  return CardOrStockPoint(move, reading);
}

void PysolGame::KeepPictures(const Reading& reading) {
  if (!reading.fresh) return;
  if (reading.Located() && reading.tableArea.Width() > 0 && !capture_.Empty()) {
    const Rect& a = reading.tableArea;
    pictures_.KeepTable(CropBitmap(capture_, a.left, a.top, a.right, a.bottom), a);
  } else if (reading.button && windows_.dialog != kNoWindow) {
    Bitmap dialog;
    if (CaptureWindow(desktop_, windows_.dialog, dialog)) pictures_.KeepButton(std::move(dialog));
  }
}

}  // namespace tallowin
