/*
 * Builds a modal-style "About" dialog whose links are not controls but text painted on the dialog
 * itself. The constructor settles which links exist, lets sizers lay out the box with blank
 * spacers in their places, and then records the spacers' rectangles. Painting and mouse handling
 * both work from those rectangles: entry i of links_ belongs to entry i of linkRects_. Motion and
 * clicks go through LinkAt, so the hand cursor and the click agree on where a link lies, and open_
 * receives the address.
 */
#include "ui/about_box.h"

#include <cctype>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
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

// The width the small print wraps at, in dialog units.
constexpr int kTextWidth = 230;

std::string HostOf(const std::string& url) {
  std::string rest = url;
  if (const auto scheme = rest.find("://"); scheme != std::string::npos) rest.erase(0, scheme + 3);
  if (const auto at = rest.find('@'); at != std::string::npos) rest.erase(0, at + 1);
  // With none of these characters present, find_first_of gives npos and substr keeps the whole
  // text.
  rest = rest.substr(0, rest.find_first_of("/:?#"));
  // std::tolower is undefined for negative values other than EOF, hence the cast through unsigned
  // char.
  for (char& c : rest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return rest;
}

}  // namespace

bool IsPlaceholderAddress(const std::string& url) {
  if (url.empty()) return true;
  if (url.starts_with("file://")) return false;
  const std::string host = HostOf(url);
  if (host.empty()) return true;
  // The leading dot makes the suffix test work on whole labels. "example.org" becomes
  // ".example.org" and matches, as does any subdomain, while "myexample.org" becomes
  // ".myexample.org" and does not.
  const std::string dotted = "." + host;
  for (const char* reserved : {".example.org", ".example.com", ".example.net", ".example",
                               ".invalid", ".test", ".localhost"}) {
    if (dotted.ends_with(reserved)) return true;
  }
  return false;
}

std::vector<AboutLink> AboutLinks(const std::string& websiteName, const std::string& websiteUrl,
                                  const std::string& guide) {
  std::vector<AboutLink> links;
  if (!IsPlaceholderAddress(websiteUrl)) links.push_back({websiteName, websiteUrl});
  if (!guide.empty()) links.push_back({"User guide", "file://" + guide});
  return links;
}

AboutBox::AboutBox(wxWindow* parent, std::function<bool(const std::string&)> open,
                   const std::string& guide)
    : wxDialog(parent, wxID_ANY, "About Tallowin"),
      open_(std::move(open)),
      links_(AboutLinks(build::kWebsiteName, build::kWebsiteUrl, guide)) {
  // ClickAt calls open_ without testing it, and calling an empty std::function throws.
  if (!open_) open_ = [](const std::string& url) { return wxLaunchDefaultBrowser(url); };
  // Dialog units grow with the dialog's font, so margins and wrap width keep their proportion to
  // the text.
  const int margin = ConvertDialogToPixels(wxSize(7, 0)).x;
  const int wrap = ConvertDialogToPixels(wxSize(kTextWidth, 0)).x;

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(LoadWxIcon(128, 32))), 0,
           wxALIGN_CENTRE_VERTICAL | wxRIGHT, margin);
  auto* caption = new wxStaticText(this, wxID_ANY, build::kProgramCaption);
  caption->SetFont(GetFont().Bold());
  top->Add(caption, 1, wxALIGN_CENTRE_VERTICAL);
  top->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_CENTRE_VERTICAL | wxLEFT, margin);

  // The links are painted over spacers of their text's size.
  auto* linkRow = new wxBoxSizer(wxHORIZONTAL);
  // Borrowed pointers: the sizer owns the items. They are kept because a spacer has no position
  // until the layout has run.
  std::vector<wxSizerItem*> spacers;
  for (const AboutLink& link : links_) {
    const wxSize text = GetTextExtent(wxString::FromUTF8(link.label));
    // Four spare pixels each way: a label of 60 x 15 gets a rectangle of 64 x 19, in which OnPaint
    // centres it.
    spacers.push_back(linkRow->Add(text.x + 4, text.y + 4));
    linkRow->AddSpacer(2 * margin);
  }

  // The small print in the dialog's own font and colour, so it stays
  // readable on any theme.
  smallPrint_ = GetFont();
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(top, 0, wxEXPAND | wxALL, margin);
  if (!links_.empty()) column->Add(linkRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, margin);
  for (const char* words : {kLegalWarning, kTrademarks}) {
    auto* text = new wxStaticText(this, wxID_ANY, words);
    text->SetFont(smallPrint_);
    // Wrap measures with the control's current font, so it has to follow SetFont.
    text->Wrap(wrap);
    column->Add(text, 0, wxLEFT | wxRIGHT | wxBOTTOM, margin);
  }
  SetSizerAndFit(column);
  Layout();
  // Only now do the spacers have their final positions. They are read in the order of links_,
  // which keeps the indexes paired.
  for (wxSizerItem* spacer : spacers) linkRects_.push_back(spacer->GetRect());

  Bind(wxEVT_PAINT, &AboutBox::OnPaint, this);
  Bind(wxEVT_MOTION, &AboutBox::OnMotion, this);
  Bind(wxEVT_LEFT_DOWN, &AboutBox::OnLeftDown, this);
}

std::string AboutBox::LinkAt(const wxPoint& point) const {
  // Checking both sizes keeps the index valid in either vector.
  for (std::size_t i = 0; i < links_.size() && i < linkRects_.size(); ++i) {
    if (linkRects_[i].Contains(point)) return links_[i].url;
  }
  return {};
}

// An empty address stops the expression early, so open_ is not called for a click beside the
// links.
bool AboutBox::ClickAt(const wxPoint& point) {
  const std::string url = LinkAt(point);
  return !url.empty() && open_(url);
}

void AboutBox::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // A changed copy: the dialog's own font, from which the spacers were measured, stays without the
  // underline.
  wxFont underlined = GetFont();
  underlined.SetUnderlined(true);
  dc.SetFont(underlined);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(wxColour(0, 0, 255));
  for (std::size_t i = 0; i < links_.size() && i < linkRects_.size(); ++i) {
    dc.DrawLabel(wxString::FromUTF8(links_[i].label), linkRects_[i], wxALIGN_CENTRE);
  }
}

void AboutBox::OnMotion(wxMouseEvent& event) {
  // wxNullCursor gives the window its default cursor back once the pointer is off the links.
  SetCursor(HandAt(event.GetPosition()) ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
  event.Skip();
}

void AboutBox::OnLeftDown(wxMouseEvent& event) {
  ClickAt(event.GetPosition());
  event.Skip();
}

}  // namespace tallowin
