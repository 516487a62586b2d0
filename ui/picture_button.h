#pragma once

#include <array>

#include <wx/bitmap.h>
#include <wx/control.h>

namespace tallowin {

// The four looks of a picture button, by the resource ids of their pictures.
struct ButtonLooks {
  int normal = 0;
  int hover = 0;
  int pressed = 0;
  int disabled = 0;
};

enum class ButtonLook { kNormal, kHover, kPressed, kDisabled };

// Which picture a button shows: pressed while it is being clicked, else
// hover while the hover flag is set, else disabled, else normal.
ButtonLook ChooseLook(bool pressed, bool hover, bool enabled);

// A push button drawn as one of four pictures, each carrying its caption.
// It lights up (hover) when the mouse enters it while the application is
// active and no drag is in progress, and sends wxEVT_BUTTON with its id when
// a left click is released over it. The Tab key skips it.
class PictureButton : public wxControl {
 public:
  PictureButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

  // Replaces the four pictures; the button leaves the hover state and gives
  // up the mouse. Does not repaint by itself.
  void SetBitmaps(const ButtonLooks& looks);
  const ButtonLooks& Looks() const { return looks_; }

  bool IsHovered() const { return hover_; }
  bool IsPressed() const { return pressed_ && pointerInside_; }
  ButtonLook CurrentLook() const { return ChooseLook(IsPressed(), hover_, IsEnabled()); }

  // The hover rules, called by the mouse handlers and by tests: entering
  // lights the button unless the left button is held from a drag that began
  // elsewhere or the application is inactive; leaving puts it out.
  void PointerEntered(bool leftButtonDown, bool applicationActive);
  void PointerLeft();

  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }

 protected:
  wxSize DoGetBestSize() const override { return wxSize(96, 28); }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEnter(wxMouseEvent& event);
  void OnLeave(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnKillFocus(wxFocusEvent& event);

  ButtonLooks looks_;
  std::array<wxBitmap, 4> pictures_;
  bool hover_ = false;
  bool pressed_ = false;  // a click began here and the button holds the mouse
  bool pointerInside_ = false;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace tallowin
