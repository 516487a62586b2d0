/*
 * Finds the game's windows on the desktop, tells a deal from an end dialog, and turns that into a
 * Reading with cards or a button to press. Locate does the looking: it refreshes windows_,
 * settling_ and located_, and fills capture_ only when no dialog is up. GetScreenState runs it and
 * then reads capture_, and KeepPictures crops that same capture, so it must come before the next
 * look. last_ keeps the latest completed reading, to be repeated while the primary button is held.
 */
#include "games/aisleriot/aisleriot_game.h"

#include <string>

#include "base/path.h"
#include "platform/input.h"
#include "vision/image.h"

namespace tallowin {

namespace {

constexpr const char* kAisleriotClass = "Sol";
// An end dialog is a line of text over a row of buttons.
constexpr int kMaxDialogWidth = 700;
constexpr int kMaxDialogHeight = 220;
constexpr int kMinMainSide = 200;

// A shown window of Aisleriot's, its outer rectangle and title.
bool ShownAisleriotWindow(WindowList& windows, WindowId window, Rect& rect, std::string& title) {
  // On false, title is left unwritten, so callers use the outputs only after a true return.
  if (window == kNoWindow || windows.WindowClass(window) != kAisleriotClass ||
      !windows.IsWindowVisible(window) || windows.IsMinimised(window) ||
      !windows.GetWindowRect(window, rect))
    return false;
  title = windows.WindowTitle(window);
  return true;
}

// Both limits are inclusive: an untitled 700 by 220 window passes, a 701 wide one does not.
bool IsDialogShape(const std::string& title, const Rect& rect) {
  return title.empty() && rect.Width() <= kMaxDialogWidth && rect.Height() <= kMaxDialogHeight;
}

}  // namespace

bool IsEndDialog(WindowList& windows, WindowId window) {
  Rect rect;
  std::string title;
  return ShownAisleriotWindow(windows, window, rect, title) && IsDialogShape(title, rect);
}

AisleriotWindows FindAisleriotWindows(WindowList& windows) {
  AisleriotWindows found;
  long mainArea = 0;
  WindowId dialog = kNoWindow;
  for (WindowId window : windows.TopLevelWindows()) {
    Rect rect;
    std::string title;
    if (!ShownAisleriotWindow(windows, window, rect, title)) continue;
    if (title.empty()) {
      // The first fitting window in list order wins. An untitled window never becomes the main
      // one, whatever its size.
      if (dialog == kNoWindow && IsDialogShape(title, rect)) dialog = window;
      continue;
    }
    if (title == "AisleRiot" || rect.Width() < kMinMainSide || rect.Height() < kMinMainSide)
      continue;
    const long area = static_cast<long>(rect.Width()) * rect.Height();
    // The strict test keeps the first listed of two windows with equal area.
    if (area > mainArea) {
      mainArea = area;
      found.main = window;
    }
  }
  // A dialog counts only beside a main window.
  if (found.main != kNoWindow) found.endDialog = dialog;
  return found;
}

// The result is relative to the dialog's own corner, since only its size goes in. A 400 by 120
// dialog gives x = 350 and y = 100, so the square 347,97 to 353,103.
Rect NewGameButtonRect(int dialogWidth, int dialogHeight) {
  const int x = dialogWidth - dialogWidth / 8;
  const int y = dialogHeight - 20;
  return {x - 3, y - 3, x + 3, y + 3};
}

bool AisleriotGame::Locate() {
  // While the button is held, the windows, the capture and the earlier answer all stay as they
  // were.
  if (IsPrimaryButtonDown(desktop_)) return located_;
  windows_ = FindAisleriotWindows(desktop_.Windows());
  if (windows_.main == kNoWindow) return located_ = false;
  const std::uint32_t now = desktop_.Host().TickCount();
  // Any change of dialog, also to none, restarts the settling time.
  if (windows_.endDialog != dialogSeen_) {
    dialogSeen_ = windows_.endDialog;
    dialogSince_ = now;
  }
  // A dialog just shown is not taken yet, nor is the board behind it: the
  // game is between deals, with nothing to press yet.
  settling_ = windows_.endDialog != kNoWindow && now - dialogSince_ < kDialogSettleMs;
  // dialogSeen_ still holds the window, so its time runs on and IsGameForeground still knows it.
  if (settling_) windows_.endDialog = kNoWindow;
  // This returns without a capture, so capture_ may be older than windows_ here.
  if (settling_ || windows_.endDialog != kNoWindow) return located_ = true;
  if (!CaptureWindow(desktop_, windows_.main, capture_)) return located_ = false;
  return located_ = FindLayout(capture_).Valid();
}

bool AisleriotGame::IsGameForeground() const {
  const WindowId front = desktop_.Windows().ForegroundWindow();
  if (front == kNoWindow) return false;
  if (IsLocated() && (front == GameWindow() || front == windows_.main)) return true;
  // Only the front window is asked: no list of every window each time.
  return front == dialogSeen_ ||
         (windows_.main != kNoWindow && IsEndDialog(desktop_.Windows(), front));
}

// Looks afresh instead of using windows_, so a dialog still settling is returned too.
WindowId AisleriotGame::PressWindow() {
  const AisleriotWindows windows = FindAisleriotWindows(desktop_.Windows());
  return windows.endDialog != kNoWindow ? windows.endDialog : windows.main;
}

std::string AisleriotGame::Describe() const {
  if (!located_ || !last_.Located()) return {};
  const Rect& a = last_.tableArea;
  return "aisleriot board " + std::to_string(a.left) + "," + std::to_string(a.top) + "-" +
         std::to_string(a.right) + "," + std::to_string(a.bottom);
}

Reading AisleriotGame::GetScreenState() {
  if (IsPrimaryButtonDown(desktop_) && last_.Located()) return Repeated(last_);
  // last_ is not replaced on this path.
  if (!Locate()) {
    Reading none = reader_.Live().AsRecorded();
    none.fresh = true;
    return none;
  }
  Reading reading;
  if (settling_ || windows_.endDialog != kNoWindow) {
    // Between games: the dialog's New Game is the one button to press, once
    // the dialog has settled. The board's cards are no longer to be played.
    reading = reader_.Live().BetweenDeals();
    Rect dialog;
    // The button stays unset if the dialog's rectangle cannot be had.
    if (!settling_ && desktop_.Windows().GetWindowRect(windows_.endDialog, dialog))
      reading.button = GameButton{NewGameButtonRect(dialog.Width(), dialog.Height()), true};
  } else {
    reading = reader_.Read(capture_);
    const std::string theme = FileNameOf(reader_.ThemePath());
    // Every board reading gets a text here, so its presence alone does not mean the cards failed.
    if (!reader_.ThemeLoaded())
      reading.cardsProblem = "Aisleriot's card theme " + theme + " could not be loaded";
    else if (reader_.Unsure() > 0)
      reading.cardsProblem = std::to_string(reader_.Unsure()) +
                             " of Aisleriot's cards could not be told for sure in the theme " +
                             theme;
    else
      reading.cardsProblem = "Aisleriot's cards are not those of the theme " + theme;
  }
  last_ = reading;
  return reading;
}

Point AisleriotGame::MovePoint(const Move& move, const Reading& reading) const {
  return CardOrStockPoint(move, reading);
}

void AisleriotGame::KeepPictures(const Reading& reading) {
  if (!reading.fresh) return;
  if (reading.OnGameTable()) {
    const Rect& a = reading.tableArea;
    pictures_.KeepTable(CropBitmap(capture_, a.left, a.top, a.right, a.bottom), a);
  } else if (reading.button && windows_.endDialog != kNoWindow) {
    Bitmap dialog;
    if (CaptureWindow(desktop_, windows_.endDialog, dialog))
      pictures_.KeepButton(std::move(dialog));
  }
}

}  // namespace tallowin
