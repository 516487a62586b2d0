/*
 * Builds an "About" dialog with fixed positions in dialog units, two of its texts being links
 * painted straight onto the dialog. The constructor places the controls, reserves websiteRect_ and
 * contactRect_ for the links, and binds the handlers last. OnPaint draws the link texts into those
 * rectangles, and LinkAt tests the same ones for both the hand cursor and the click. ClickAt then
 * passes the address to open_.
 */
#include "ui/about_dlg.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "ui/build_info.h"
#include "ui/wx_picture.h"

namespace tallowin {
namespace {

constexpr const char* kLegalWarning =
    "Tallowin plays by moving your mouse. Use it only where the game's rules allow "
    "assistants; you alone answer for your account.";
constexpr const char* kTrademarks =
    "Pogo is a trademark of Electronic Arts Inc. TriPeaks is a trademark of its owner. "
    "Tallowin is not made, approved or supported by either.";

}  // namespace

CAboutDlg::CAboutDlg(wxWindow* parent, std::function<bool(const std::string&)> open)
    : wxDialog(parent, wxID_ANY, "About Tallowin"), open_(std::move(open)) {
  // Gives open_ a target in every case, since ClickAt calls it untested and an empty std::function
  // would throw.
  if (!open_) open_ = [](const std::string& url) { return wxLaunchDefaultBrowser(url); };
  // These two helpers turn dialog units into pixels by the dialog's font, so the whole arrangement
  // scales with it.
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };

  // The controls are created with this dialog as parent, which destroys them along with itself;
  // nothing here has to delete them.
  new wxStaticBitmap(this, wxID_ANY, wxBitmap(LoadWxIcon(128, 32)), at(11, 17), size(20, 20));
  new wxStaticText(this, wxID_ANY, build::kProgramCaption, at(40, 10), size(119, 8));
  new wxButton(this, wxID_OK, "OK", at(180, 7), size(50, 14));
  new wxStaticText(this, wxID_ANY, "Contact", at(9, 51), size(88, 8), wxALIGN_CENTRE_HORIZONTAL);
  new wxStaticText(this, wxID_ANY, "Website", at(137, 51), size(88, 8), wxALIGN_CENTRE_HORIZONTAL);
  // The link areas lie side by side, x 141 to 230 and 7 to 117 in dialog units. They do not
  // overlap, so the order of the tests in LinkAt does not matter.
  websiteRect_ = wxRect(at(141, 61), size(89, 11));
  contactRect_ = wxRect(at(7, 61), size(110, 11));

  // This size is in pixels, unlike the positions around it, so the font does not scale with the
  // dialog units.
  smallPrint_ = wxFont(wxFontInfo(wxSize(5, 11)).Light());
  // Without wxST_NO_AUTORESIZE a control shrinks to its label when Wrap sets the broken lines, and
  // the text would no longer be centred in the width given.
  const long centred = wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE;
  auto* warning = new wxStaticText(this, 1000, kLegalWarning, at(7, 74), size(223, 24), centred);
  auto* marks = new wxStaticText(this, 999, kTrademarks, at(7, 99), size(223, 37), centred);
  for (wxStaticText* text : {warning, marks}) {
    // The font goes first because Wrap measures the words with it.
    text->SetFont(smallPrint_);
    text->Wrap(size(223, 0).x);
  }
  // Leaves room around the contents: the lowest text ends at 99 + 37 = 136 of 140, the rightmost
  // controls at 230 of 237.
  SetClientSize(size(237, 140));

  Bind(wxEVT_PAINT, &CAboutDlg::OnPaint, this);
  Bind(wxEVT_MOTION, &CAboutDlg::OnMotion, this);
  Bind(wxEVT_LEFT_DOWN, &CAboutDlg::OnLeftDown, this);
}

std::string CAboutDlg::LinkAt(const wxPoint& point) const {
  if (websiteRect_.Contains(point)) return build::kWebsiteUrl;
  if (contactRect_.Contains(point)) return build::kContactUrl;
  return {};
}

bool CAboutDlg::ClickAt(const wxPoint& point) {
  const std::string url = LinkAt(point);
  // Outside both links the address is empty and open_ is not called.
  return !url.empty() && open_(url);
}

void CAboutDlg::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetFont(GetFont());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(wxColour(0, 0, 255));
  dc.DrawLabel(build::kWebsiteName, websiteRect_, wxALIGN_CENTRE);
  dc.DrawLabel(build::kContact, contactRect_, wxALIGN_CENTRE);
}

void CAboutDlg::OnMotion(wxMouseEvent& event) {
  SetCursor(HandAt(event.GetPosition()) ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
  event.Skip();
}

void CAboutDlg::OnLeftDown(wxMouseEvent& event) {
  ClickAt(event.GetPosition());
  event.Skip();
}

}  // namespace tallowin
