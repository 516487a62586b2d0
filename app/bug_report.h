#pragma once

#include <string>

#include <wx/dialog.h>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "settings/program_settings.h"

class wxTextCtrl;
class wxStaticText;

namespace tallowin {

// The report window's class; its title says which report it is.
inline constexpr const char* kBugReportClass = "libBRDlg";
const char* ReportTitle(const std::string& kind);

// What a report holds besides the user's words.
struct ReportFacts {
  std::string kind;  // "feature" or "problem"
  std::string version;
  std::string game;    // the game's name: "table", "aisleriot", "pysolfc"
  std::string screen;  // where the game stands (Game::Describe); empty when not found
  Settings settings;
  Bitmap gameWindow;  // empty when no game window is known
};

// Writes the report into `folder` (made when missing): a text file, and the
// game window's picture beside it when there is one. The text file's path,
// or empty when it could not be written.
std::string WriteReport(const std::string& folder, const std::string& userText,
                        const ReportFacts& facts);

// The folder reports go to: $XDG_DATA_HOME/tallowin/reports (default
// ~/.local/share/tallowin/reports); empty without a home folder.
std::string ReportFolder();

// The report window: the user describes the problem or the wish; Send writes
// the report to a file (nothing goes over the network) and says where.
class BugReportDialog : public wxDialog {
 public:
  BugReportDialog(wxWindow* parent, ReportFacts facts, std::string folder);

  // Send: writes the report; the path written, empty on failure.
  std::string Send();
  wxTextCtrl* Text() const { return text_; }
  const std::string& Folder() const { return folder_; }
  const ReportFacts& Facts() const { return facts_; }

 private:
  ReportFacts facts_;
  std::string folder_;
  wxTextCtrl* text_;
  wxStaticText* where_;
};

}  // namespace tallowin
