#pragma once

#include <array>
#include <string>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/frame.h>

#include "base/geometry.h"
#include "ui/picture_button.h"

namespace tallowin {

// Control ids of the main window's picture buttons and board display.
inline constexpr int IdAutoPlay = 1003;
inline constexpr int IdShowHint = 1004;
inline constexpr int IdPlayHint = 1005;
inline constexpr int IdCollapse = 1006;
inline constexpr int IdBoardDisplay = 1009;

inline constexpr int kStatusSlots = 5;

// Where the five status texts are drawn in a client area of width x height:
// the activity and the play clock on the bottom strip, the games and the
// screen information side by side and the tokens below them on the
// statistics panel. Right and bottom exclusive.
std::array<Rect, kStatusSlots> StatusTextRects(int width, int height);

// The looks of the picture buttons.
inline constexpr ButtonLooks kAutoPlayIdleLooks{150, 151, 152, 164};
inline constexpr ButtonLooks kAutoPlayStopLooks{153, 154, 155, 159};
inline constexpr ButtonLooks kPlayHintLooks{144, 145, 146, 162};
inline constexpr ButtonLooks kShowHintLooks{147, 148, 149, 163};
inline constexpr ButtonLooks kCollapseLooks{138, 139, 140, 160};
inline constexpr ButtonLooks kExpandLooks{141, 142, 143, 161};

// A window whose whole client area is a painted picture (the skin), with four
// picture buttons and five status texts drawn onto the skin. Collapsed, it
// paints the skin from a lower row, so that the buttons and the status strip
// stay in view.
class SkinWindow : public wxFrame {
 public:
  SkinWindow(const wxString& title, int skinId, long style);

  // Slot 0..4: stores the text and, with `redraw`, repaints that slot's
  // rectangle. Any other slot: false, nothing changes.
  bool SetStatusText(int slot, const std::string& text, bool redraw = true);
  std::string StatusText(int slot) const;
  const std::array<Rect, kStatusSlots>& StatusRects() const { return rects_; }

  // Playing: AutoPlay shows STOP, Show Hint and Play Hint are disabled. Not
  // playing: AutoPlay shows AUTOPLAY, Play Hint is enabled and Show Hint is
  // enabled while the window is expanded.
  virtual void ShowAutoPlayState(bool playing);
  // The Collapse button shows COLLAPSE while expanded, EXPAND otherwise.
  virtual void ShowExpandedState(bool expanded);

  bool IsExpanded() const { return expanded_; }
  void SetExpanded(bool expanded) { expanded_ = expanded; }
  int CollapseOffset() const { return collapseOffset_; }
  void SetCollapseOffset(int offset) { collapseOffset_ = offset; }
  const wxBitmap& Skin() const { return skin_; }

  PictureButton* Button(int id) const;

  // Paints the skin and the status texts as the window shows them.
  void RenderSkin(wxDC& dc);
  // The whole text of the status slot at a client point when the slot cuts
  // it (shown on hover); empty when it fits or no slot is there.
  std::string CutTextAt(Point client);

 protected:
  // The skin's initialisation: expanded, the client area measured, the
  // buttons' idle looks loaded.
  void InitSkin();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMotion(wxMouseEvent& event);
  void UpdateRects();
  const wxFont& StatusFont();

  PictureButton* autoPlay_;
  PictureButton* playHint_;
  PictureButton* showHint_;
  PictureButton* collapse_;
  std::array<std::string, kStatusSlots> texts_;
  std::array<Rect, kStatusSlots> rects_{};
  wxFont font_;
  std::string tip_;  // the tooltip shown: a cut status text, or none
  wxBitmap skin_;
  bool expanded_ = true;
  int collapseOffset_ = 0;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tallowin
