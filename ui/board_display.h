#pragma once

#include <optional>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "games/game.h"
#include "games/screen_state.h"
#include "settings/program_settings.h"
#include "ui/board_layout.h"
#include "ui/board_marker.h"
#include "ui/transparent_picture.h"

namespace tallowin {

// The board display, on the skin's parchment: what the last reading made of
// the game, with a red marker where the next click goes. On the game table
// it draws the cards as they were read (rank and suit, a card not read
// marked as such, the cards still face down, the stock, the waste and the
// wild card); the picture of the button or dialog standing on the game's
// screen is shown instead of the table. A click on the display switches to
// a small copy of the game table as it was captured, and back.
class BoardDisplay : public wxWindow {
 public:
  // What the display shows of a table.
  enum class View { kRead, kPicture };

  // Where the display sits on the skin: its background is copied from there.
  static constexpr Point kSkinOffset{8, 11};
  // Where the shrunk table picture starts in the display.
  static constexpr Point kTableOffset{1, 2};

  BoardDisplay(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
               Game& screen, const Settings& settings);

  // The reading to show.
  void ShowScreen(const Reading& reading);
  // No game: the display shows its parchment only.
  void Clear();
  // The hint with its point in game-window coordinates, on the reading
  // shown.
  void SetHint(const tallowin::GameAction& action, Point movePoint);
  void SetView(View view);
  View CurrentView() const { return view_; }

  // What the last reading showed; nothing before the first.
  const std::optional<Reading>& Shown() const { return shown_; }
  const BoardMarker& Marker() const { return marker_; }
  // The hint last given; none after Clear.
  const GameAction& Hint() const { return hint_; }
  BoardLayout Layout() const;

  // One paint of the display into `dc` (the paint handler's buffer): the
  // marker's blink and count advance as with a paint on the screen.
  void Render(wxDC& dc);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnClick(wxMouseEvent& event);
  // Where the marker goes for the hint last given, in the view shown.
  void PlaceMarker();
  void RenderRead(wxDC& dc, const Reading& reading);
  void UpdateToolTip();

  Game& screen_;
  const Settings& settings_;
  std::optional<Reading> shown_;  // none: nothing shown
  View view_ = View::kRead;
  GameAction hint_;
  Point hintPoint_{-1, -1};
  wxBitmap background_;
  TransparentPicture markerPicture_;
  BoardMarker marker_;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tallowin
