#pragma once

#include <optional>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "games/game.h"
#include "games/screen_state.h"
#include "settings/program_settings.h"
#include "ui/board_marker.h"
#include "ui/transparent_picture.h"

namespace tallowin {

// The board display: a small copy of the game table, or the picture of the
// button or dialog standing on the game screen, on the skin's parchment,
// with a red marker where the next click goes. It draws the pictures the
// board reader keeps; the controller feeds it the screen state and the hint.
class BoardDisplay : public wxWindow {
 public:
  // Where the display sits on the skin: its background is copied from there.
  static constexpr Point kSkinOffset{8, 11};
  // Where the shrunk table picture starts in the display.
  static constexpr Point kTableOffset{1, 2};

  BoardDisplay(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
               Game& screen, const Settings& settings);

  // What the reading to show shows: the game's button standing on its
  // screen (shown instead of the table), or none; and the hint with its point
  // in game-window coordinates.
  void ShowScreen(const std::optional<GameButton>& button);
  // No game: the display shows its parchment only.
  void Clear();
  void SetHint(const tallowin::GameAction& action, Point movePoint);

  // What the last reading showed; nothing before the first.
  const std::optional<std::optional<GameButton>>& Shown() const { return shown_; }
  const BoardMarker& Marker() const { return marker_; }

  // One paint of the display into `dc` (the paint handler's buffer): the
  // marker's blink and count advance as with a paint on the screen.
  void Render(wxDC& dc);

 private:
  void OnPaint(wxPaintEvent& event);

  Game& screen_;
  const Settings& settings_;
  std::optional<std::optional<GameButton>> shown_;  // none: nothing shown
  wxBitmap background_;
  TransparentPicture markerPicture_;
  BoardMarker marker_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tallowin
