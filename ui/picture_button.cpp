/*
 * Turns mouse events into three flags (hover, pressed, pointer inside) and paints whichever of
 * four pictures those flags and the enabled state select. A press captures the mouse, so moves and
 * the release arrive here even from outside the button; a release inside sends wxEVT_BUTTON. The
 * look is computed at paint time, so handlers change a flag first and then call Refresh.
 */
#include "ui/picture_button.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/utils.h>

#include "ui/wx_picture.h"

namespace tallowin {

wxBEGIN_EVENT_TABLE(PictureButton, wxControl) EVT_PAINT(PictureButton::OnPaint)
    EVT_ENTER_WINDOW(PictureButton::OnEnter) EVT_LEAVE_WINDOW(PictureButton::OnLeave)
        EVT_LEFT_DOWN(PictureButton::OnLeftDown) EVT_LEFT_DCLICK(PictureButton::OnLeftDown)
            EVT_LEFT_UP(PictureButton::OnLeftUp) EVT_MOTION(PictureButton::OnMotion)
                EVT_MOUSE_CAPTURE_LOST(PictureButton::OnCaptureLost)
                    EVT_KILL_FOCUS(PictureButton::OnKillFocus) wxEND_EVENT_TABLE()

                        ButtonLook ChooseLook(bool pressed, bool hover, bool enabled) {
  if (pressed) return ButtonLook::kPressed;
  if (hover) return ButtonLook::kHover;
  if (!enabled) return ButtonLook::kDisabled;
  return ButtonLook::kNormal;
}

PictureButton::PictureButton(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetCursor(wxCursor(wxCURSOR_HAND));
}

void PictureButton::SetBitmaps(const ButtonLooks& looks) {
  looks_ = looks;
  // The order must match ButtonLook, whose value indexes this array in OnPaint: kPressed is 2, so
  // its picture comes third.
  pictures_ = {LoadWxBitmap(looks.normal), LoadWxBitmap(looks.hover), LoadWxBitmap(looks.pressed),
               LoadWxBitmap(looks.disabled)};
  hover_ = false;
  pressed_ = false;
  // A click in progress is dropped: with pressed_ cleared, its release sends no command.
  // ReleaseMouse asserts without capture, hence the test.
  if (HasCapture()) ReleaseMouse();
}

void PictureButton::PointerEntered(bool leftButtonDown, bool applicationActive) {
  pointerInside_ = true;
  if (leftButtonDown && !hover_ && !pressed_) return;
  if (!applicationActive) return;
  if (!hover_) {
    hover_ = true;
    Refresh(false);
  }
}

void PictureButton::PointerLeft() {
  pointerInside_ = false;
  if (hover_) {
    hover_ = false;
    Refresh(false);
  }
}

void PictureButton::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  const wxBitmap& picture = pictures_[static_cast<int>(CurrentLook())];
  if (picture.IsOk()) {
    dc.DrawBitmap(picture, 0, 0, false);
  } else {
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
  }
}

void PictureButton::OnEnter(wxMouseEvent& event) {
  PointerEntered(event.LeftIsDown(), wxTheApp != nullptr && wxTheApp->IsActive());
  event.Skip();
}

void PictureButton::OnLeave(wxMouseEvent& event) {
  // While a click holds the mouse the pointer may leave and come back: the
  // pressed look follows it, the hover flag goes out.
  PointerLeft();
  // PointerLeft repaints only if the hover flag was set; a press without hover needs its own
  // repaint.
  if (pressed_) Refresh(false);
  event.Skip();
}

void PictureButton::OnLeftDown(wxMouseEvent& event) {
  if (!IsEnabled()) return;
  pressed_ = true;
  pointerInside_ = true;
  if (!HasCapture()) CaptureMouse();
  Refresh(false);
  event.Skip();
}

void PictureButton::OnMotion(wxMouseEvent& event) {
  if (pressed_) {
    // In a 96 x 28 client area x = 95 is inside and x = 96 is outside.
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    if (inside != pointerInside_) {
      pointerInside_ = inside;
      Refresh(false);
    }
  }
  event.Skip();
}

void PictureButton::OnLeftUp(wxMouseEvent& event) {
  const bool click = pressed_ && wxRect(GetClientSize()).Contains(event.GetPosition());
  pressed_ = false;
  // The mouse is given back before the command runs, so a handler that opens a dialog or swaps the
  // pictures finds it free.
  if (HasCapture()) ReleaseMouse();
  Refresh(false);
  if (click && IsEnabled()) {
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    command.SetEventObject(this);
    ProcessWindowEvent(command);
  }
  event.Skip();
}

// The capture is already gone, so nothing is released here.
void PictureButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
  pressed_ = false;
  Refresh(false);
}

void PictureButton::OnKillFocus(wxFocusEvent& event) {
  hover_ = false;
  Refresh(false);
  event.Skip();
}

}  // namespace tallowin
