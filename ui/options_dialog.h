#pragma once

#include <functional>
#include <optional>
#include <string>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "settings/program_settings.h"
#include "settings/settings_file.h"

class wxCheckBox;
class wxChoice;
class wxSlider;
class wxStaticBox;
class wxTextCtrl;
class wxBitmapButton;

namespace tallowin {

// Control ids of the options dialog.
enum OptionsControl : int {
  IdSpeedGroup = 1001,
  IdWildGroup = 1002,
  IdStreak = 1012,
  IdWin = 1013,
  IdWildBadge = 1014,
  IdPlaySound = 1036,
  IdBrowseSound = 1037,
  IdSoundFile = 1040,
  IdPlayTime = 1041,
  IdAlwaysPlayAgain = 1042,
  IdAlwaysOnTop = 1043,
  IdAlwaysHint = 1044,
  IdSpeedSlider = 1045,
  IdPlaySoundOnStart = 1047,
  IdDefault = 1161,
  IdMinimizeToTray = 1263,
  IdExpertPlay = 1264,
  IdHoldToStopNote = 1265,
};

// The caption of the speed group for a slider position.
std::string SpeedCaption(int speed);

// What the options dialog needs from its owner.
struct OptionsServices {
  // The play and browse buttons' 16 x 16 pictures (the main window loads
  // them once); empty ones are loaded from the program's pictures.
  wxBitmap playIcon;
  wxBitmap browseIcon;
  // Plays a sound file now, in the background.
  std::function<void(const std::string& path)> playSound;
  // Where a sound file named by a relative path is looked for first.
  std::string programFolder;
  // Asks the user for a sound file; nothing when cancelled. Default: the
  // toolkit's file dialog.
  std::function<std::optional<std::string>(wxWindow* parent)> chooseSoundFile;
  // Whether holding the mouse button still stops auto-play on this desktop;
  // when it does not, the dialog says so under its buttons.
  bool holdToStop = true;
};

// "Program options": every setting, written to the settings file on OK
// (eleven keys, always in the same order); Cancel or closing writes nothing.
// The dialog reads `settings` and only corrects an out-of-range play speed
// in it; the owner reloads the settings after OK.
class OptionsDialog : public wxDialog {
 public:
  OptionsDialog(wxWindow* parent, Settings& settings, CConfig config, OptionsServices services);

  // The settings as the controls show them now (what OK writes).
  Settings FromControls() const;

  // The handlers, public so that tests can drive them as clicks do.
  void OnAlwaysPlayAgain();
  void OnPlayTimeChosen();
  void OnPlaySoundOnStart();
  void OnSpeedMoved();
  void OnPlay();
  void OnBrowse();
  void OnDefault();
  void OnOk();

 private:
  void CreateControls();
  void BindHandlers();
  void ToControls(const Settings& s);
  void ApplySoundEnable();

  Settings& settings_;
  CConfig config_;
  OptionsServices services_;
  bool alwaysPlayAgain_ = false;  // the box's value as last taken in

  wxCheckBox* alwaysOnTop_ = nullptr;
  wxCheckBox* alwaysHint_ = nullptr;
  wxCheckBox* minimizeToTray_ = nullptr;
  wxCheckBox* alwaysPlayAgainBox_ = nullptr;
  wxChoice* playTime_ = nullptr;
  wxCheckBox* playSoundOnStart_ = nullptr;
  wxTextCtrl* soundFile_ = nullptr;
  wxBitmapButton* play_ = nullptr;
  wxBitmapButton* browse_ = nullptr;
  wxStaticBox* speedGroup_ = nullptr;
  wxSlider* speed_ = nullptr;
  wxCheckBox* streak_ = nullptr;
  wxCheckBox* win_ = nullptr;
  wxCheckBox* wildBadge_ = nullptr;
  wxCheckBox* expertPlay_ = nullptr;
};

}  // namespace tallowin
