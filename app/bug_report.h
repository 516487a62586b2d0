#pragma once

#include <string>

#include <wx/dialog.h>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "settings/program_settings.h"

class wxTextCtrl;
class wxStaticText;

namespace tallowin {

// The report window's class and title: the game watch rests while a window
// of this class and title is open.
inline constexpr const char* kBugReportClass = "libBRDlg";
inline constexpr const char* kBugReportTitle = "Send Bug Report";

// What a report holds besides the user's words.
struct ReportFacts {
  std::string kind;  // "feature" or "problem"
  std::string version;
  int screenId = 0;
  Point origin;
  Settings settings;
  Bitmap gameWindow;  // empty when no game window is known
};

// Writes the report into `folder` (made when missing): a text file, and the
// game window's picture beside it when there is one. The text file's path,
// or empty when it could not be written.
std::string WriteReport(const std::string& folder, const std::string& userText,
                        const ReportFacts& facts);

// The folder reports go to: the user's data folder for this program.
std::string ReportFolder();

// "Send Bug Report": the user describes the problem or the wish; Send writes
// the report to a file (nothing goes over the network) and says where.
class BugReportDialog : public wxDialog {
 public:
  BugReportDialog(wxWindow* parent, ReportFacts facts, std::string folder);

  // Send: writes the report; the path written, empty on failure.
  std::string Send();
  wxTextCtrl* Text() const { return text_; }

 private:
  ReportFacts facts_;
  std::string folder_;
  wxTextCtrl* text_;
  wxStaticText* where_;
};

}  // namespace tallowin
