/*
 * Builds the options dialog at fixed places and moves settings between its controls and the
 * configuration. The constructor fills in missing services, creates the controls, binds the
 * handlers and then loads the settings, in that order, since the controls need the icons and the
 * handlers need the controls. ToControls and FromControls are the two directions of one mapping,
 * so a new option needs a line in both. Setting these controls from code runs no handler, so
 * ApplySoundEnable and OnAlwaysPlayAgain are called after ToControls to bring the dependent
 * controls into line. Only OnOk saves.
 */
#include "ui/options_dialog.h"

#include <cstdio>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/wx_picture.h"

namespace tallowin {
namespace {

// The index in the play time list that is selected when playing again is switched off.
constexpr int kNeverStop = 6;
constexpr int kSlowest = 10;
constexpr int kFastest = 1;
constexpr int kDefaultSpeed = 4;

// The dialog's layout, in dialog units (the toolkit scales them by the
// dialog's font).
struct Place {
  int x, y, w, h;
};

// Makes the dialog's controls at their places in dialog units.
class ControlMaker {
 public:
  // The dialog is the parent of the controls and deletes them, so the pointers returned here are
  // not owned.
  explicit ControlMaker(wxDialog& dialog) : dialog_(dialog) {}

  wxPoint Position(Place p) const { return dialog_.ConvertDialogToPixels(wxPoint(p.x, p.y)); }
  wxSize Size(Place p) const { return dialog_.ConvertDialogToPixels(wxSize(p.w, p.h)); }
  // Controls one line high: the toolkit gives them their height.
  wxSize Width(Place p) const { return wxSize(Size(p).x, -1); }

  wxStaticBox* Group(int id, const char* label, Place p) const {
    return new wxStaticBox(&dialog_, id, label, Position(p), Size(p));
  }
  // The box takes the width its label needs in the desktop's font.
  wxCheckBox* Check(int id, const char* label, Place p) const {
    return new wxCheckBox(&dialog_, id, label, Position(p));
  }
  void Label(const char* text, Place p) const {
    new wxStaticText(&dialog_, wxID_ANY, text, Position(p), Width(p));
  }
  wxButton* Button(int id, const char* text, Place p) const {
    return new wxButton(&dialog_, id, text, Position(p), Size(p));
  }

 private:
  wxDialog& dialog_;
};

std::optional<std::string> ChooseWithFileDialog(wxWindow* parent) {
  // No type filter: any file the sound service can play will do.
  wxFileDialog dialog(parent, "Sound file", "", "*.wav", "*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  // Empty on cancel, so OnBrowse leaves the typed name alone.
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetPath().utf8_string();
}

}  // namespace

std::string SpeedCaption(int speed) {
  char text[48];
  // The fixed text and an int of up to 11 characters fit within the 48 bytes, so nothing is cut.
  std::snprintf(text, sizeof text, "Play Speed        %d  ", speed);
  return text;
}

OptionsDialog::OptionsDialog(wxWindow* parent, Settings& settings, CConfig config,
                             OptionsServices services)
    : wxDialog(parent, wxID_ANY, "Program options"),
      settings_(settings),
      config_(std::move(config)),
      services_(std::move(services)) {
  // Filled in before CreateControls, which hands the icons to the buttons; a given icon or file
  // chooser is kept.
  if (!services_.playIcon.IsOk()) services_.playIcon = wxBitmap(LoadWxIcon(133, 16));
  if (!services_.browseIcon.IsOk()) services_.browseIcon = wxBitmap(LoadWxIcon(134, 16));
  if (!services_.chooseSoundFile) services_.chooseSoundFile = ChooseWithFileDialog;
  CreateControls();
  BindHandlers();

  // A play speed outside the slider's range is corrected in the running
  // settings too.
  if (settings_.PlaySpeed < kFastest || settings_.PlaySpeed > kSlowest) {
    // This changes the caller's settings as the dialog opens, so Cancel does not take it back. A
    // stored 0 or 11 becomes 4.
    settings_.PlaySpeed = kDefaultSpeed;
  }
  ToControls(settings_);
  ApplySoundEnable();
  OnAlwaysPlayAgain();
}

void OptionsDialog::CreateControls() {
  const ControlMaker make(*this);
  make.Group(wxID_ANY, "General", {7, 7, 83, 43});
  alwaysOnTop_ = make.Check(IdAlwaysOnTop, "Always on top", {13, 16, 66, 10});
  alwaysHint_ = make.Check(IdAlwaysHint, "Always hint", {13, 27, 66, 10});
  minimizeToTray_ = make.Check(IdMinimizeToTray, "Minimize to tray", {13, 38, 71, 8});

  make.Group(wxID_ANY, "Auto play", {93, 7, 112, 43});
  alwaysPlayAgainBox_ = make.Check(IdAlwaysPlayAgain, "Always play again", {99, 18, 79, 10});
  make.Label("Play Time", {100, 33, 33, 10});
  wxArrayString playTimes;
  // The list keeps the table's order, so a selection index is a PlayTime value.
  for (const auto& choice : PlayTimeChoice) playTimes.Add(choice.text);
  const Place playTime{139, 31, 57, 12};
  playTime_ =
      new wxChoice(this, IdPlayTime, make.Position(playTime), make.Width(playTime), playTimes);

  make.Group(wxID_ANY, "Sound", {7, 52, 198, 39});
  playSoundOnStart_ = make.Check(IdPlaySoundOnStart, "Play sound on startup", {18, 61, 88, 10});
  const Place soundFile{17, 74, 138, 12};
  soundFile_ = new wxTextCtrl(this, IdSoundFile, "", make.Position(soundFile),
                              make.Width(soundFile), wxTE_DONTWRAP);
  play_ =
      new wxBitmapButton(this, IdPlaySound, services_.playIcon, make.Position({162, 74, 15, 13}));
  browse_ = new wxBitmapButton(this, IdBrowseSound, services_.browseIcon,
                               make.Position({182, 74, 15, 13}));

  speedGroup_ = make.Group(IdSpeedGroup, "Play Speed", {7, 95, 198, 28});
  const Place speed{37, 104, 140, 14};
  // The value grows to the right: 1 at the fast end, 10 at the slow end.
  speed_ =
      new wxSlider(this, IdSpeedSlider, kDefaultSpeed, kFastest, kSlowest, make.Position(speed),
                   make.Size(speed), wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_BOTH);
  speed_->SetTickFreq(1);
  make.Label("fast", {21, 108, 14, 8});
  make.Label("slow", {177, 108, 14, 8});

  make.Group(IdWildGroup, "Wild Options", {7, 127, 198, 28});
  streak_ = make.Check(IdStreak, "Use wild for 10+ streaks", {19, 138, 92, 10});
  win_ = make.Check(IdWin, "Use wild to win", {132, 138, 60, 10});

  make.Group(wxID_ANY, "Badge options", {7, 161, 198, 31});
  wildBadge_ = make.Check(IdWildBadge, "Use wilds", {19, 175, 97, 10});
  expertPlay_ =
      make.Check(IdExpertPlay, "Expert play (weighs the unseen cards)", {13, 196, 190, 10});

  make.Button(wxID_OK, "OK", {23, 212, 50, 14})->SetDefault();
  make.Button(IdDefault, "Default", {83, 212, 50, 14});
  make.Button(wxID_CANCEL, "Cancel", {143, 212, 50, 14});
  // Without the note the client area is 234 units high; the note, 18 units from 232, needs the 254
  // set below.
  if (services_.holdToStop) {
    SetClientSize(ConvertDialogToPixels(wxSize(214, 234)));
    return;
  }
  const Place note{7, 232, 198, 18};
  new wxStaticText(this, IdHoldToStopNote,
                   "Holding the mouse button does not stop auto-play on this desktop: "
                   "use the Stop button.",
                   make.Position(note), make.Size(note));
  SetClientSize(ConvertDialogToPixels(wxSize(214, 254)));
}

void OptionsDialog::BindHandlers() {
  alwaysPlayAgainBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAlwaysPlayAgain(); });
  playTime_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnPlayTimeChosen(); });
  playSoundOnStart_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnPlaySoundOnStart(); });
  speed_->Bind(wxEVT_SLIDER, [this](wxCommandEvent& e) {
    OnSpeedMoved();
    e.Skip();
  });
  play_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPlay(); });
  browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
  // Bound on the dialog by id, as button events travel up to the parent. OnOk takes the place of
  // wxDialog's own OK handling because the event is not skipped; Cancel is left to wxDialog.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefault(); }, IdDefault);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void OptionsDialog::ToControls(const Settings& s) {
  alwaysHint_->SetValue(s.AlwaysHint);
  minimizeToTray_->SetValue(s.MinimizeToTray);
  alwaysOnTop_->SetValue(s.AlwaysOnTop);
  alwaysPlayAgainBox_->SetValue(s.AlwaysPlayAgain);
  // Set along with the box, so the OnAlwaysPlayAgain call that follows sees no switch from on to
  // off and keeps the play time just loaded. Settings with playing again off and PlayTime 2 still
  // show entry 2, disabled.
  alwaysPlayAgain_ = s.AlwaysPlayAgain;
  // A play time outside the list leaves it without a selection.
  playTime_->SetSelection(s.PlayTime >= 0 && s.PlayTime < kPlayTimeChoices ? s.PlayTime
                                                                           : wxNOT_FOUND);
  playSoundOnStart_->SetValue(s.PlaySoundOnStart2);
  soundFile_->ChangeValue(wxString::FromUTF8(s.SoundFile));
  wildBadge_->SetValue(s.wildbadge);
  expertPlay_->SetValue(s.ExpertPlay);
  win_->SetValue(s.win);
  streak_->SetValue(s.streak);
  speed_->SetValue(s.PlaySpeed);
  OnSpeedMoved();
}

// A field not assigned here holds its default, not the value in settings_.
Settings OptionsDialog::FromControls() const {
  Settings s;
  s.PlaySpeed = speed_->GetValue();
  s.AlwaysHint = alwaysHint_->GetValue();
  s.MinimizeToTray = minimizeToTray_->GetValue();
  s.AlwaysOnTop = alwaysOnTop_->GetValue();
  s.AlwaysPlayAgain = alwaysPlayAgainBox_->GetValue();
  s.PlayTime = playTime_->GetSelection();  // -1 without a selection
  s.PlaySoundOnStart2 = playSoundOnStart_->GetValue();
  s.SoundFile = soundFile_->GetValue().utf8_string();
  s.wildbadge = wildBadge_->GetValue();
  s.ExpertPlay = expertPlay_->GetValue();
  s.streak = streak_->GetValue();
  s.win = win_->GetValue();
  return s;
}

void OptionsDialog::OnAlwaysPlayAgain() {
  const bool was = alwaysPlayAgain_;
  alwaysPlayAgain_ = alwaysPlayAgainBox_->GetValue();
  playTime_->Enable(alwaysPlayAgain_);
  // Only the step from on to off resets the play time; was holds the state before the click.
  if (was && !alwaysPlayAgain_) playTime_->SetSelection(kNeverStop);
}

void OptionsDialog::OnPlayTimeChosen() {
  // Choosing a play time means playing again until it is up.
  alwaysPlayAgainBox_->SetValue(true);
  // Kept equal to the box, which sends no event when set from code; otherwise the next click to
  // off would not count as a switch.
  alwaysPlayAgain_ = true;
}

void OptionsDialog::OnPlaySoundOnStart() {
  ApplySoundEnable();
}

void OptionsDialog::ApplySoundEnable() {
  const bool on = playSoundOnStart_->GetValue();
  soundFile_->Enable(on);
  play_->Enable(on);
  browse_->Enable(on);
}

void OptionsDialog::OnSpeedMoved() {
  speedGroup_->SetLabel(SpeedCaption(speed_->GetValue()));
}

void OptionsDialog::OnPlay() {
  // The name in the box now, saved or not; when it is empty or no sound service was given, the
  // button does nothing.
  const std::string file = soundFile_->GetValue().utf8_string();
  if (file.empty() || !services_.playSound) return;
  services_.playSound(FindProgramFile(services_.programFolder, file));
}

void OptionsDialog::OnBrowse() {
  const auto chosen = services_.chooseSoundFile(this);
  if (chosen) soundFile_->ChangeValue(wxString::FromUTF8(*chosen));
}

void OptionsDialog::OnDefault() {
  // The defaults reach only the controls: OK saves them and Cancel drops them.
  const Settings defaults;
  ToControls(defaults);
  ApplySoundEnable();
  OnAlwaysPlayAgain();
}

void OptionsDialog::OnOk() {
  // The choices are written through config_; settings_ is not assigned here.
  SaveSettings(config_, FromControls());
  SetReturnCode(wxID_OK);
  // EndModal may be called only for a dialog run with ShowModal; a modeless one is hidden, with
  // its return code set above.
  if (IsModal()) {
    EndModal(wxID_OK);
  } else {
    Hide();
  }
}

}  // namespace tallowin
