/*
 * Saves a user's problem report or feature request as a text file, with a picture of the game
 * window beside it when one was captured. The dialog collects the words; its save button runs
 * Send, which hands them with the stored facts and folder to WriteReport and shows the outcome in
 * the dialog. An empty path stands for failure throughout: ReportFolder gives one without a data
 * folder, and WriteReport refuses it and returns one in turn.
 */
#include "app/bug_report.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/native_window.h"
#include "platform/user_folders.h"
#include "resources/picture_file.h"

namespace tallowin {

std::string ReportFolder() {
  const std::string data = UserDataFolder();
  return data.empty() ? std::string() : data + "/reports";
}

const char* ReportTitle(const std::string& kind) {
  return kind == "feature" ? "Request a feature" : "Report a problem";
}

std::string WriteReport(const std::string& folder, const std::string& userText,
                        const ReportFacts& facts) {
  if (folder.empty()) return {};
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists sets no error, so only a real failure ends here.
  if (error) return {};
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string base = folder + "/report-" + stamp;
  // Two reports in one second get distinct names.
  for (int n = 2; std::filesystem::exists(base + ".txt", error); ++n) {
    // Built from the stamp again, not from the last try, so suffixes do not pile up: with "-2"
    // taken the next name ends in "-3".
    base = folder + "/report-" + stamp + "-" + std::to_string(n);
  }
  const std::string picture = base + "-game.png";
  // A picture that cannot be saved does not fail the report; the text then says "none".
  const bool havePicture = !facts.gameWindow.Empty() && SavePngFile(facts.gameWindow, picture);

  std::ofstream out(base + ".txt");
  const Settings& s = facts.settings;
  out << "Kind: " << facts.kind << "\n"
      << "Version: " << facts.version << "\n"
      << "Game: " << facts.game << "\n"
      << "Screen: " << (facts.screen.empty() ? std::string("not found") : facts.screen) << "\n"
      << "Settings: PlaySpeed=" << s.PlaySpeed << " AlwaysHint=" << s.AlwaysHint
      << " MinimizeToTray=" << s.MinimizeToTray << " AlwaysOnTop=" << s.AlwaysOnTop
      << " AlwaysPlayAgain=" << s.AlwaysPlayAgain << " PlayTime=" << s.PlayTime
      << " streak=" << s.streak << " win=" << s.win << " PlaySoundOnStart2=" << s.PlaySoundOnStart2
      << " SoundFile=" << s.SoundFile << " wildbadge=" << s.wildbadge << "\n"
      << "Game window picture: " << (havePicture ? picture : std::string("none")) << "\n\n"
      << userText << "\n";
  // Closing flushes the text, and the stream remembers a failed open, write or flush, so the one
  // test below covers them all.
  out.close();
  return out ? base + ".txt" : std::string();
}

// The title and the prompt read facts_.kind because the parameter has been moved from by then.
BugReportDialog::BugReportDialog(wxWindow* parent, ReportFacts facts, std::string folder)
    : facts_(std::move(facts)), folder_(std::move(folder)) {
  // The class must be set before the window is first shown.
  Create(parent, wxID_ANY, ReportTitle(facts_.kind), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  SetWindowClassName(this, kBugReportClass);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  const char* prompt =
      facts_.kind == "feature" ? "What would you like Tallowin to do?" : "What went wrong?";
  sizer->Add(new wxStaticText(this, wxID_ANY, prompt), 0, wxALL, 8);
  text_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(360, 140), wxTE_MULTILINE);
  sizer->Add(text_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  where_ =
      new wxStaticText(this, wxID_ANY, "The report is saved on this computer; nothing is sent.");
  sizer->Add(where_, 0, wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* send = new wxButton(this, wxID_SAVE, "Save report");
  buttons->Add(send, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Close"));
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(sizer);
  // After a saved report the button goes grey, so a second click writes no duplicate; after a
  // failure it stays enabled for another try.
  send->Bind(wxEVT_BUTTON, [this, send](wxCommandEvent&) {
    if (!Send().empty()) send->Disable();
  });
}

std::string BugReportDialog::Send() {
  const std::string path = WriteReport(folder_, text_->GetValue().utf8_string(), facts_);
  where_->SetLabel(path.empty() ? wxString("The report could not be saved in " + folder_)
                                : wxString::FromUTF8("Saved: " + path));
  // The new label can be longer than the one the dialog was sized for.
  Layout();
  Fit();
  return path;
}

}  // namespace tallowin
