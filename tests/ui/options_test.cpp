/*
 * Drives the options dialog through its controls and handlers, then reads the settings file it
 * leaves behind. The fixture writes kStored into a temporary folder, loads it and opens the dialog
 * on the same path, with callbacks that record played sounds and answer the file chooser. Setting
 * a control's value from code sends no command event in wxWidgets, so a test that changes a
 * control calls the matching handler itself, such as OnSpeedMoved, before checking what depends on
 * it. Edits stay in the controls until OnOk writes them.
 */
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "platform/x11/x11_platform.h"
#include "temp_folder.h"
#include "ui/options_dialog.h"
#include "wx_session.h"

namespace tallowin {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// A settings file with lines of its own that saving must keep.
constexpr const char* kStored =
    "; my notes\r\n"
    "[SPEED]\r\n"
    "PlaySpeed:=1\r\n"
    "[OTHER]\r\n"
    "Colour=blue\r\n"
    "[AUTO-PLAY]\r\n"
    "PlayTime:=3\r\n"
    "AlwaysPlayAgain:=0\r\n";

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX();
    path = folder.File("Marrowick.ini");
    WriteFile(path, kStored);
    LoadSettings(CConfig(path), settings);
    OptionsServices services;
    // Both callbacks capture the fixture and look at its members when called, so a test can change
    // chosen after the dialog is open and the next OnBrowse gets the new answer.
    services.playSound = [this](const std::string& file) { played.push_back(file); };
    services.programFolder = folder.path();
    services.chooseSoundFile = [this](wxWindow*) { return chosen; };
    dialog = new OptionsDialog(nullptr, settings, CConfig(path), services);
  }
  void TearDown() override {
    // Null when a test has already destroyed the dialog itself, as the cancel test does; a second
    // Destroy would touch a window that is going away.
    if (dialog != nullptr) dialog->Destroy();
  }
  template <typename T>
  T* Control(int id) {
    // Gives null when the id is missing or belongs to another type of control. The tests use the
    // result unchecked, so T must be the control's real class.
    return dynamic_cast<T*>(dialog->FindWindow(id));
  }
  void Tick(int id, bool on) { Control<wxCheckBox>(id)->SetValue(on); }

  TempFolder folder;  // the program's folder, for relative sound files
  std::string path;
  Settings settings;
  std::vector<std::string> played;
  // Without a value it stands for a file chooser closed with nothing chosen.
  std::optional<std::string> chosen;
  OptionsDialog* dialog = nullptr;
};

TEST_F(OptionsTest, OpensWithTheLoadedSettings) {
  // The stored speed 1 was loaded as 2; play time 3 forced play-again on.
  EXPECT_EQ(Control<wxSlider>(IdSpeedSlider)->GetValue(), 2);
  EXPECT_EQ(Control<wxStaticBox>(IdSpeedGroup)->GetLabel(), "Play Speed        2  ");
  // The selection is the stored play time itself, counted from 0: 3 is "8 hours" and 6 is "Never
  // Stop".
  EXPECT_EQ(Control<wxChoice>(IdPlayTime)->GetSelection(), 3);
  EXPECT_TRUE(Control<wxCheckBox>(IdAlwaysPlayAgain)->GetValue());
  EXPECT_TRUE(Control<wxChoice>(IdPlayTime)->IsEnabled());
  // Sound off by default: its file field and buttons are greyed.
  EXPECT_FALSE(Control<wxTextCtrl>(IdSoundFile)->IsEnabled());
  EXPECT_FALSE(dialog->FindWindow(IdPlaySound)->IsEnabled());
  EXPECT_FALSE(dialog->FindWindow(IdBrowseSound)->IsEnabled());
  // kStored names no sound file, so this is the default; a greyed field still shows it.
  EXPECT_EQ(Control<wxTextCtrl>(IdSoundFile)->GetValue(), "Marrowick.wav");
}

TEST_F(OptionsTest, ThePlayTimeListSaysHoursInThePlural) {
  const wxChoice* list = Control<wxChoice>(IdPlayTime);
  const char* expected[] = {"1 hour",   "2 hours",  "4 hours",   "8 hours",
                            "16 hours", "24 hours", "Never Stop"};
  // Stops the test on a wrong count, as the loop would otherwise read past the end of expected.
  ASSERT_EQ(list->GetCount(), std::size(expected));
  for (unsigned i = 0; i < list->GetCount(); ++i) EXPECT_EQ(list->GetString(i), expected[i]) << i;
}

// Keys already in the file change where they stand, new keys go to the end of their section, and
// sections the file lacks follow at its end. Here streak and win join [AUTO-PLAY], while
// [GENERAL], [SOUND] and [GAME] are added. AlwaysPlayAgain turns from 0 to 1 though the test never
// ticks it, because loading play time 3 had already forced it on.
TEST_F(OptionsTest, OkWritesTheSettingsInOrderAndKeepsOtherLines) {
  Control<wxSlider>(IdSpeedSlider)->SetValue(7);
  dialog->OnSpeedMoved();
  EXPECT_EQ(Control<wxStaticBox>(IdSpeedGroup)->GetLabel(), "Play Speed        7  ");
  Tick(IdAlwaysHint, false);
  Tick(IdMinimizeToTray, true);
  Tick(IdWildBadge, true);
  Tick(IdWin, false);
  Tick(IdExpertPlay, true);
  dialog->OnOk();
  EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
  EXPECT_EQ(ReadFile(path),
            "; my notes\r\n"
            "[SPEED]\r\n"
            "PlaySpeed:=7\r\n"
            "[OTHER]\r\n"
            "Colour=blue\r\n"
            "[AUTO-PLAY]\r\n"
            "PlayTime:=3\r\n"
            "AlwaysPlayAgain:=1\r\n"
            "streak:=1\r\n"
            "win:=0\r\n"
            "[GENERAL]\r\n"
            "AlwaysHint:=0\r\n"
            "MinimizeToTray:=1\r\n"
            "AlwaysOnTop:=1\r\n"
            "[SOUND]\r\n"
            "PlaySoundOnStart2:=0\r\n"
            "SoundFile:=Marrowick.wav\r\n"
            "[GAME]\r\n"
            "wildbadge=1\r\n"
            "ExpertPlay:=1\r\n");
  // The dialog changes the file, not the running settings.
  EXPECT_TRUE(settings.AlwaysHint);
}

TEST_F(OptionsTest, CancelAndDefaultWithoutOkWriteNothing) {
  // Default only refills the controls, so the file must stay as it was, byte for byte, when the
  // dialog goes away without OnOk.
  dialog->OnDefault();
  Tick(IdAlwaysOnTop, false);
  dialog->Destroy();
  // Keeps TearDown from destroying the same dialog again.
  dialog = nullptr;
  EXPECT_EQ(ReadFile(path), kStored);
}

TEST_F(OptionsTest, DefaultThenOkWritesTheDefaults) {
  Tick(IdStreak, false);
  Control<wxSlider>(IdSpeedSlider)->SetValue(9);
  dialog->OnDefault();
  EXPECT_EQ(Control<wxStaticBox>(IdSpeedGroup)->GetLabel(), "Play Speed        4  ");
  dialog->OnOk();
  Settings reloaded;
  // These two start away from their defaults, so the checks below fail if loading leaves them
  // untouched.
  reloaded.PlaySpeed = 0;
  reloaded.AlwaysHint = false;
  LoadSettings(CConfig(path), reloaded);
  const Settings defaults;
  EXPECT_EQ(reloaded.PlaySpeed, defaults.PlaySpeed);
  EXPECT_EQ(reloaded.PlayTime, 6);
  EXPECT_TRUE(reloaded.AlwaysHint && reloaded.AlwaysOnTop && reloaded.AlwaysPlayAgain &&
              reloaded.streak && reloaded.win);
  EXPECT_FALSE(reloaded.MinimizeToTray || reloaded.PlaySoundOnStart2 || reloaded.wildbadge);
  EXPECT_EQ(reloaded.SoundFile, "Marrowick.wav");
}

// The two controls depend on each other. Unticking play-again greys the list and moves it to 6,
// "Never Stop"; ticking it again enables the list but does not bring back the earlier 3. Choosing
// a limited time ticks play-again by itself.
TEST_F(OptionsTest, PlayAgainAndPlayTimeRules) {
  auto* list = Control<wxChoice>(IdPlayTime);
  Tick(IdAlwaysPlayAgain, false);
  dialog->OnAlwaysPlayAgain();
  EXPECT_FALSE(list->IsEnabled());
  EXPECT_EQ(list->GetSelection(), 6);
  Tick(IdAlwaysPlayAgain, true);
  dialog->OnAlwaysPlayAgain();
  EXPECT_TRUE(list->IsEnabled());
  EXPECT_EQ(list->GetSelection(), 6);
  // Choosing "8 hours" ticks play-again; OK writes play time 3 with it.
  Tick(IdAlwaysPlayAgain, false);
  list->SetSelection(3);
  dialog->OnPlayTimeChosen();
  EXPECT_TRUE(Control<wxCheckBox>(IdAlwaysPlayAgain)->GetValue());
  dialog->OnOk();
  // Matches both keys as neighbours, which works because kStored already holds them in this order
  // and saving keeps their places.
  EXPECT_NE(ReadFile(path).find("PlayTime:=3\r\nAlwaysPlayAgain:=1"), std::string::npos);
}

TEST_F(OptionsTest, SoundFieldGreysWithItsBoxAndKeepsItsFile) {
  Tick(IdPlaySoundOnStart, true);
  dialog->OnPlaySoundOnStart();
  EXPECT_TRUE(Control<wxTextCtrl>(IdSoundFile)->IsEnabled());
  Control<wxTextCtrl>(IdSoundFile)->ChangeValue("sounds/start.wav");
  dialog->OnPlay();
  ASSERT_EQ(played.size(), 1u);
  // A relative name is resolved against the program's folder, which the fixture sets to its
  // temporary folder.
  EXPECT_EQ(played[0], ResolveProgramPath(folder.path(), "sounds/start.wav"));

  // Browsing to a file stores its full path; play then uses it unchanged.
  chosen = "/media/other/ding.wav";
  dialog->OnBrowse();
  EXPECT_EQ(Control<wxTextCtrl>(IdSoundFile)->GetValue(), "/media/other/ding.wav");
  dialog->OnPlay();
  EXPECT_EQ(played.back(), "/media/other/ding.wav");
  // A chooser closed without a choice must leave the field as it is.
  chosen.reset();
  dialog->OnBrowse();
  EXPECT_EQ(Control<wxTextCtrl>(IdSoundFile)->GetValue(), "/media/other/ding.wav");

  // Greying the field must not lose its text: OnOk still writes the file name while the sound is
  // off.
  Tick(IdPlaySoundOnStart, false);
  dialog->OnPlaySoundOnStart();
  EXPECT_FALSE(Control<wxTextCtrl>(IdSoundFile)->IsEnabled());
  dialog->OnOk();
  EXPECT_NE(ReadFile(path).find("SoundFile:=/media/other/ding.wav"), std::string::npos);

  // An empty file name plays nothing.
  Control<wxTextCtrl>(IdSoundFile)->ChangeValue("");
  dialog->OnPlay();
  // Still the two sounds from before, the relative one and the browsed one.
  EXPECT_EQ(played.size(), 2u);
}

TEST_F(OptionsTest, AFailedWriteStillClosesTheDialog) {
  // The folders missing/dir are never created, so the file cannot be written; the dialog must end
  // with wxID_OK all the same.
  OptionsDialog unwritable(nullptr, settings, CConfig(folder.File("missing/dir/x.ini")), {});
  unwritable.OnOk();
  EXPECT_EQ(unwritable.GetReturnCode(), wxID_OK);
}

// Where the desktop cannot tell that the mouse button is held, the dialog
// says that holding it does not stop auto-play; elsewhere it says nothing.
TEST_F(OptionsTest, SaysWhenHoldingTheButtonCannotStopAutoPlay) {
  // The fixture leaves holdToStop at its default, and that dialog has no note. Its client height
  // is the measure for the taller dialog below.
  EXPECT_EQ(dialog->FindWindow(IdHoldToStopNote), nullptr);
  const wxSize usual = dialog->GetClientSize();

  OptionsServices services;
  services.holdToStop = false;
  auto* without = new OptionsDialog(nullptr, settings, CConfig(path), services);
  const wxWindow* note = without->FindWindow(IdHoldToStopNote);
  ASSERT_NE(note, nullptr);
  EXPECT_NE(note->GetLabel().Find("does not stop auto-play"), wxNOT_FOUND);
  // Below the buttons, inside the dialog.
  EXPECT_GT(without->GetClientSize().y, usual.y);
  // The note's top must lie below the last row of the OK button, and its own last row must not
  // pass the client height.
  EXPECT_GT(note->GetPosition().y, without->FindWindow(wxID_OK)->GetRect().GetBottom());
  EXPECT_LE(note->GetRect().GetBottom(), without->GetClientSize().y);
  const Bitmap shot = testing::CaptureWindow(without);
  EXPECT_FALSE(testing::SaveScreenshot(shot, "options-dialog-no-hold-to-stop").empty());
  without->Destroy();
}

TEST_F(OptionsTest, Screenshot) {
  const Bitmap shot = testing::CaptureWindow(dialog);
  ASSERT_FALSE(shot.Empty());
  EXPECT_FALSE(testing::SaveScreenshot(shot, "options-dialog").empty());
}

}  // namespace
}  // namespace tallowin
