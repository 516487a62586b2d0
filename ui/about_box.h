#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/font.h>

namespace tallowin {

// A link of the About box: the words shown and the address opened.
struct AboutLink {
  std::string label;
  std::string url;
  friend bool operator==(const AboutLink&, const AboutLink&) = default;
};

// Whether `url` leads nowhere real: empty, or on a name reserved for
// examples (example.org, .example, .invalid, .test, .localhost).
bool IsPlaceholderAddress(const std::string& url);

// The links the box shows: the website when its address is a real one, and
// the user guide `guide` (a file) when there is one.
std::vector<AboutLink> AboutLinks(const std::string& websiteName, const std::string& websiteUrl,
                                  const std::string& guide);

// "About Tallowin": the program's name and version, the links that the box
// paints itself (the hand cursor shows over them, a click opens them in the
// default browser) and the small print.
class AboutBox : public wxDialog {
 public:
  // `open` opens an address; default: the desktop's browser. `guide`: the
  // installed user guide, empty when there is none.
  explicit AboutBox(wxWindow* parent, std::function<bool(const std::string& url)> open = nullptr,
                    const std::string& guide = {});

  const std::vector<AboutLink>& Links() const { return links_; }
  // Where link `index` is painted and where the mouse reacts, in client
  // coordinates.
  wxRect LinkRect(std::size_t index) const { return linkRects_.at(index); }

  // The address a click at `point` opens: empty outside the links.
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
  std::vector<AboutLink> links_;
  std::vector<wxRect> linkRects_;
  wxFont smallPrint_;  // made once, for the box's lifetime
};

}  // namespace tallowin
