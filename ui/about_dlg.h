#pragma once

#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/font.h>

namespace tallowin {

// "About Tallowin": the program's name and version, two links that the box
// paints itself (the website and the support contact; the hand cursor shows
// over them, a click opens them in the default browser) and the small print.
class CAboutDlg : public wxDialog {
 public:
  // `open` opens an address; default: the desktop's browser.
  explicit CAboutDlg(wxWindow* parent, std::function<bool(const std::string& url)> open = nullptr);

  // Where the links are painted and where the mouse reacts, in client
  // coordinates.
  wxRect WebsiteRect() const { return websiteRect_; }
  wxRect ContactRect() const { return contactRect_; }

  // The address a click at `point` opens: empty outside both links.
  std::string LinkAt(const wxPoint& point) const;
  // A left click at `point`: opens the link there; whether one was opened.
  bool ClickAt(const wxPoint& point);
  // Whether the cursor over `point` is the hand.
  bool HandAt(const wxPoint& point) const { return !LinkAt(point).empty(); }

  const wxFont& SmallPrintFont() const { return smallPrint_; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  std::function<bool(const std::string&)> open_;
  wxRect websiteRect_;
  wxRect contactRect_;
  wxFont smallPrint_;  // made once, for the box's lifetime
};

}  // namespace tallowin
