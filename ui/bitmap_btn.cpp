/*
 * A button drawn entirely from pictures, one for each look. The mouse handlers keep three flags,
 * hover_, pressed_ and pointerInside_, and ask for a repaint when they change what is seen;
 * OnPaint then draws the picture for the current look. A press captures the mouse, and the click
 * is reported as wxEVT_BUTTON on release, if the pointer is still over the button.
 */
#include "ui/bitmap_btn.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/utils.h>

#include "ui/wx_picture.h"

namespace tallowin {

// The second press of a quick pair arrives as a double-click event instead of a left-down. Sending
// both to OnLeftDown lets each press count.
wxBEGIN_EVENT_TABLE(CBitmapBtn, wxControl) EVT_PAINT(CBitmapBtn::OnPaint)
    EVT_ENTER_WINDOW(CBitmapBtn::OnEnter) EVT_LEAVE_WINDOW(CBitmapBtn::OnLeave)
        EVT_LEFT_DOWN(CBitmapBtn::OnLeftDown) EVT_LEFT_DCLICK(CBitmapBtn::OnLeftDown)
            EVT_LEFT_UP(CBitmapBtn::OnLeftUp) EVT_MOTION(CBitmapBtn::OnMotion)
                EVT_MOUSE_CAPTURE_LOST(CBitmapBtn::OnCaptureLost)
                    EVT_KILL_FOCUS(CBitmapBtn::OnKillFocus) wxEND_EVENT_TABLE()

                        ButtonLook ChooseLook(bool pressed, bool hover, bool enabled) {
  // The order is the priority: pressed beats hover, and hover beats disabled. ChooseLook(false,
  // true, false) gives kHover.
  if (pressed) return ButtonLook::kPressed;
  if (hover) return ButtonLook::kHover;
  if (!enabled) return ButtonLook::kDisabled;
  return ButtonLook::kNormal;
}

CBitmapBtn::CBitmapBtn(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE) {
  // Tells wxWidgets that OnPaint covers the whole background, which wxBufferedPaintDC relies on
  // and which avoids flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetCursor(wxCursor(wxCURSOR_HAND));
}

void CBitmapBtn::SetBitmaps(const ButtonLooks& looks) {
  looks_ = looks;
  // OnPaint indexes this list with the look's integer value, so the order must match ButtonLook.
  pictures_ = {LoadWxBitmap(looks.normal), LoadWxBitmap(looks.hover), LoadWxBitmap(looks.pressed),
               LoadWxBitmap(looks.disabled)};
  // New pictures start from rest: a press under way is dropped and its capture given back, so the
  // coming release makes no click.
  hover_ = false;
  pressed_ = false;
  if (HasCapture()) ReleaseMouse();
}

void CBitmapBtn::PointerEntered(bool leftButtonDown, bool applicationActive) {
  pointerInside_ = true;
  // The button went down somewhere else and was dragged in here; that must not light up this one.
  if (leftButtonDown && !hover_ && !pressed_) return;
  if (!applicationActive) return;
  if (!hover_) {
    hover_ = true;
    Refresh(false);
  }
}

void CBitmapBtn::PointerLeft() {
  pointerInside_ = false;
  if (hover_) {
    hover_ = false;
    Refresh(false);
  }
}

void CBitmapBtn::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  const wxBitmap& picture = pictures_[static_cast<int>(CurrentLook())];
  if (picture.IsOk()) {
    dc.DrawBitmap(picture, 0, 0, false);
  } else {
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
  }
}

void CBitmapBtn::OnEnter(wxMouseEvent& event) {
  PointerEntered(event.LeftIsDown(), wxTheApp != nullptr && wxTheApp->IsActive());
  event.Skip();
}

void CBitmapBtn::OnLeave(wxMouseEvent& event) {
  // While a click holds the mouse the pointer may leave and come back: the
  // pressed look follows it, the hover flag goes out.
  PointerLeft();
  // PointerLeft repaints only if the hover flag was set; a held press needs the repaint either
  // way.
  if (pressed_) Refresh(false);
  event.Skip();
}

void CBitmapBtn::OnLeftDown(wxMouseEvent& event) {
  if (!IsEnabled()) return;
  pressed_ = true;
  pointerInside_ = true;
  // With the capture, motion and release still arrive when the pointer is outside. The test avoids
  // capturing twice, which wxWidgets does not allow.
  if (!HasCapture()) CaptureMouse();
  Refresh(false);
  event.Skip();
}

void CBitmapBtn::OnMotion(wxMouseEvent& event) {
  if (pressed_) {
    // Captured positions can lie outside, such as x = -3. Only a crossing of the edge triggers a
    // repaint, not each move.
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    if (inside != pointerInside_) {
      pointerInside_ = inside;
      Refresh(false);
    }
  }
  event.Skip();
}

void CBitmapBtn::OnLeftUp(wxMouseEvent& event) {
  // Worked out before pressed_ is cleared below.
  const bool click = pressed_ && wxRect(GetClientSize()).Contains(event.GetPosition());
  pressed_ = false;
  // Released before the command is sent, so a handler that opens a dialog does not find the mouse
  // still held.
  if (HasCapture()) ReleaseMouse();
  Refresh(false);
  if (click && IsEnabled()) {
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    command.SetEventObject(this);
    ProcessWindowEvent(command);
  }
  event.Skip();
}

void CBitmapBtn::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The capture is already gone here, so there is nothing to release; the press just ends without
  // a click.
  pressed_ = false;
  Refresh(false);
}

void CBitmapBtn::OnKillFocus(wxFocusEvent& event) {
  hover_ = false;
  Refresh(false);
  event.Skip();
}

}  // namespace tallowin
