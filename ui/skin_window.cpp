/*
 * Paints a frame from one skin picture and draws five text slots over it, beside four child
 * buttons. The slots' rectangles hang on the client's right and bottom edges, so a resize
 * recomputes them before the repaint; painting, partial refreshes and the tooltip's hit test all
 * read the same rects_. The constructor creates the buttons without pictures, and InitSkin
 * supplies them afterwards.
 */
#include "ui/skin_window.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "ui/wx_picture.h"

namespace tallowin {

wxBEGIN_EVENT_TABLE(SkinWindow, wxFrame) EVT_PAINT(SkinWindow::OnPaint) EVT_SIZE(SkinWindow::OnSize)
    EVT_MOTION(SkinWindow::OnMotion) wxEND_EVENT_TABLE()

        std::array<Rect, kStatusSlots> StatusTextRects(int w, int h) {
  // Each entry is left, top, right, bottom. In a 700 x 500 client the first is {12, 481, 645, 498}
  // and the second {641, 481, 700, 496}; in the columns they share, CutTextAt tries the first slot
  // first.
  return {{
      {12, h - 19, w - 55, h - 2},
      {w - 59, h - 19, w, h - 4},
      {w - 210, h - 131, w - 116, h - 118},
      {w - 115, h - 131, w - 5, h - 118},
      {w - 210, h - 118, w - 5, h - 103},
  }};
}

SkinWindow::SkinWindow(const wxString& title, int skinId, long style)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style),
      skin_(LoadWxBitmap(skinId)) {
  // The skin covers the whole client area: no background to erase first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  const wxSize buttonSize(96, 28);
  // The frame owns its child windows and destroys them; these pointers only refer to them.
  autoPlay_ = new PictureButton(this, IdAutoPlay, wxDefaultPosition, buttonSize);
  playHint_ = new PictureButton(this, IdPlayHint, wxDefaultPosition, buttonSize);
  showHint_ = new PictureButton(this, IdShowHint, wxDefaultPosition, buttonSize);
  collapse_ = new PictureButton(this, IdCollapse, wxDefaultPosition, buttonSize);
}

void SkinWindow::InitSkin() {
  expanded_ = true;
  UpdateRects();
  autoPlay_->SetBitmaps(kAutoPlayIdleLooks);
  playHint_->SetBitmaps(kPlayHintLooks);
  showHint_->SetBitmaps(kShowHintLooks);
  collapse_->SetBitmaps(kCollapseLooks);
}

PictureButton* SkinWindow::Button(int id) const {
  switch (id) {
    case IdAutoPlay:
      return autoPlay_;
    case IdPlayHint:
      return playHint_;
    case IdShowHint:
      return showHint_;
    case IdCollapse:
      return collapse_;
    default:
      return nullptr;
  }
}

bool SkinWindow::SetStatusText(int slot, const std::string& text, bool redraw) {
  if (slot < 0 || slot >= kStatusSlots) return false;
  // Stored even without `redraw`; the text then appears at the next paint.
  texts_[slot] = text;
  if (redraw) {
    const Rect& r = rects_[slot];
    RefreshRect(wxRect(r.left, r.top, r.Width(), r.Height()), false);
  }
  return true;
}

std::string SkinWindow::StatusText(int slot) const {
  return slot >= 0 && slot < kStatusSlots ? texts_[slot] : std::string();
}

void SkinWindow::ShowAutoPlayState(bool playing) {
  autoPlay_->SetBitmaps(playing ? kAutoPlayStopLooks : kAutoPlayIdleLooks);
  showHint_->Enable(!playing && expanded_);
  playHint_->Enable(!playing);
  // SetBitmaps does not repaint, hence the refresh; Update paints what is pending at once instead
  // of waiting for the event loop.
  autoPlay_->Refresh(false);
  Update();
  Refresh(false);
}

void SkinWindow::ShowExpandedState(bool expanded) {
  // Changes the button's look only: expanded_, which picks the skin row and gates Show Hint, is
  // set through SetExpanded.
  collapse_->SetBitmaps(expanded ? kCollapseLooks : kExpandLooks);
  collapse_->Refresh(false);
  Update();
  Refresh(false);
}

void SkinWindow::RenderSkin(wxDC& dc) {
  const wxSize client = GetClientSize();
  if (skin_.IsOk()) {
    wxMemoryDC skinDc;
    skinDc.SelectObjectAsSource(skin_);
    // Collapsed with an offset of 300, a client 200 high shows skin rows 300 to 499.
    const int top = expanded_ ? 0 : collapseOffset_;
    dc.Blit(0, 0, client.x, client.y, &skinDc, 0, top);
  }
  dc.SetFont(StatusFont());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(*wxBLACK);
  for (int slot = 0; slot < kStatusSlots; ++slot) {
    if (texts_[slot].empty()) continue;
    const Rect& r = rects_[slot];
    // A narrow client can turn a slot inside out: at width 60 the first runs from 12 to 5.
    if (r.Width() <= 0 || r.Height() <= 0) continue;
    // One line, cut at the rectangle's edges.
    wxDCClipper clip(dc, wxRect(r.left, r.top, r.Width(), r.Height()));
    dc.DrawText(wxString::FromUTF8(texts_[slot]), r.left, r.top);
  }
}

const wxFont& SkinWindow::StatusFont() {
  // Created on first use, 13 pixels high with the width left to the font. Painting and CutTextAt
  // must share it, or the measured width would differ from the drawn one.
  if (!font_.IsOk()) font_ = wxFont(wxFontInfo(wxSize(0, 13)).FaceName("Arial").Bold());
  return font_;
}

std::string SkinWindow::CutTextAt(Point client) {
  for (int slot = 0; slot < kStatusSlots; ++slot) {
    const Rect& r = rects_[slot];
    if (texts_[slot].empty() || client.x < r.left || client.x >= r.right || client.y < r.top ||
        client.y >= r.bottom)
      continue;
    wxClientDC dc(this);
    dc.SetFont(StatusFont());
    const wxSize extent = dc.GetTextExtent(wxString::FromUTF8(texts_[slot]));
    // In a slot 633 wide, a text of 633 fits and gives nothing; one of 634 is returned whole.
    return extent.x > r.Width() ? texts_[slot] : std::string();
  }
  return {};
}

void SkinWindow::OnMotion(wxMouseEvent& event) {
  event.Skip();
  const std::string text = CutTextAt({event.GetX(), event.GetY()});
  // Motion events come in streams; the toolkit's tooltip is touched only when the text changes.
  if (text == tip_) return;
  tip_ = text;
  if (text.empty()) {
    UnsetToolTip();
  } else {
    SetToolTip(wxString::FromUTF8(text));
  }
}

void SkinWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  RenderSkin(dc);
}

void SkinWindow::OnSize(wxSizeEvent& event) {
  event.Skip();
  if (GetClientSize().y > 0) UpdateRects();
  // The whole window, because texts tied to the bottom and right edges move and would leave their
  // old copies behind.
  Refresh(false);
}

void SkinWindow::UpdateRects() {
  const wxSize client = GetClientSize();
  // Without a usable height the last good rectangles stay.
  if (client.y <= 0) return;
  rects_ = StatusTextRects(client.x, client.y);
}

}  // namespace tallowin
