#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <string>

#include <wx/defs.h>
#include <wx/icon.h>
#include <wx/timer.h>

#include "base/version.h"
#include "controller/controller.h"
#include "controller/controller_host.h"
#include "controller/session.h"
#include "engine/engine.h"
#include "games/chooser.h"
#include "platform/instance_lock.h"
#include "platform/random.h"
#include "settings/settings_file.h"
#include "ui/board_display.h"
#include "ui/options_dialog.h"
#include "ui/skin_window.h"
#include "ui/sound.h"

namespace tallowin {

class LearningWindow;
class TrayIcon;

// Menu ids of the main window, above the toolkit's own ids.
enum MainMenu : int {
  IdMenuOptions = wxID_HIGHEST + 1,
  IdMenuHistory,
  IdMenuRequestFeature,
  IdMenuPogo,
  IdMenuPracticeTable,
  IdMenuAisleriot,
  IdMenuPysol,
  IdMenuLearnGame,
  IdMenuLearningWindow,
  IdMenuAbout,
  IdMenuWebsite,
  IdMenuInstructions,
  IdMenuBugReport,
};

inline constexpr const char* kAisleriotProgram = "/usr/games/sol";
// Where distributions install PySolFC's launcher.
inline constexpr const char* kPysolPrograms[] = {"/usr/games/pysol", "/usr/bin/pysol",
                                                 "/usr/local/bin/pysol"};
// The first of kPysolPrograms that is installed; empty when none is.
std::string PysolProgram();

inline constexpr std::string_view kVersion = kTallowinVersion;

// The status slot under the games count: the games of this run won and lost,
// and the deals abandoned when there were any ("Won: 2  Lost: 1  Abandoned: 1").
inline constexpr int StatusWonLost = 4;
std::string WonLostText(int won, int lost, int abandoned = 0);
// The status slot that notes a settings file that was not read (the whole
// reason goes to standard error), and its note.
inline constexpr int kSettingsNoteSlot = 3;
inline constexpr const char* kSettingsNotReadNote = "Settings file not read: defaults";

// The program's main window: the skin with the board display, the four
// picture buttons and the status texts; the menus; the tray icon. It owns
// the engine, the screen reader and the display, and hosts the controller's
// timers and buttons.
class MainWindow : public SkinWindow, public ControllerHost {
 public:
  struct Options {
    // The settings file; default: Marrowick.ini beside the program.
    std::string settingsPath;
    // The dots per inch (horizontal plus vertical) for the large-font
    // adjustment and the scale of the history chart; 0: the screen's.
    int dpiSum = 0;
    // Tests leave the start-up sound out.
    bool startupSound = true;
    // The record of games played; default: the user's (DefaultHistoryPath).
    std::string historyPath;
    // Where the auto-play lock lives; default: UserRuntimeFolder().
    std::string runtimeFolder;
  };

  // A window that plays on `desktop`, which outlives it.
  MainWindow(Desktop& desktop, Options options);
  ~MainWindow() override;

  // ControllerHost.
  void SetTimer(int id, std::uint32_t periodMs) override;
  void KillTimer(int id) override;
  void SetStatusText(int slot, const std::string& text) override {
    SkinWindow::SetStatusText(slot, text, true);
  }
  void ShowReading(const Reading& reading) override { display_->ShowScreen(reading); }
  void ClearBoard() override { display_->Clear(); }
  void SetHint(const tallowin::GameAction& action, Point point, const Reading&) override {
    display_->SetHint(action, point);
  }
  // Auto-play holds the user's auto-play lock while it is on, so that no
  // other copy plays the same table.
  void ShowAutoPlayState(bool playing) override;
  bool IsCursorOverAutoPlayButton() override;
  void OnGameCounted(int gamesPlayed, const GameRecord& record) override;
  // Beside a game window that just appeared; aside from one it covers.
  void KeepOffGame(const Rect& gameWindow, bool appeared) override;

  // The commands, as the buttons and menus run them.
  void OnCollapse();
  void OnOptions();
  void ShowHistory();
  void MinimizeWindow();
  void RestoreFromTray();
  // A later copy was started: this window comes to the front instead.
  void ComeForward();
  // Moves the window beside the game window when one is found.
  void PlaceBesideGame();
  // A timer's firing, as the toolkit delivers it.
  void OnTimer(int id);
  // Shows what the unknown game read and the cards it doubted, beside the
  // game and this window.
  void OpenLearningWindow();
  // A click at a client point: on a status that asks for cards to be named,
  // it opens the learning window. Whether it did.
  bool OnStatusClick(Point client);
  // The learning window once opened; null before.
  LearningWindow* Learning() const { return learning_; }
  bool InTray() const { return inTray_; }
  bool IsTimerRunning(int id) const;

  BoardDisplay& Display() { return *display_; }
  Controller& Control() { return *controller_; }
  Settings& CurrentSettings() { return settings_; }
  const std::string& SettingsPath() const { return config_.Path(); }
  // Why the settings file was not read (see LoadSettings); empty when it was.
  const std::string& SettingsProblem() const { return settingsProblem_; }
  const std::string& HistoryPath() const { return historyPath_; }
  const wxIcon& ProgramIcon() const { return icon_; }

 private:
  void Initialise();
  // The skin, icons, board display and buttons at their places, larger for
  // large fonts.
  void LayOut();
  // The toolkit's events and the buttons' clicks to their handlers.
  void BindEvents();
  void LoadProgramSettings();
  void CreateMenus();
  void ApplyAlwaysOnTop(bool raise);
  void RegisterOwnWindow();
  // This window in the desktop's list of this program's own windows, where
  // the desktop keeps one (a Wayland desktop); kNoWindow elsewhere.
  WindowId ListedOwnWindow();
  // This window's outer rectangle on the screen: the desktop's word for it
  // where it lists it, else the toolkit's.
  Rect ScreenRect();
  // KeepOffGame itself, which a Wayland client whose window the desktop
  // does not list yet tries again a few times.
  void KeepOff(const Rect& gameWindow, bool appeared);
  void OnTimerEvent(wxTimerEvent& event) { OnTimer(event.GetId()); }
  // Whether another copy holds the auto-play lock (says so in the status).
  bool AnotherCopyPlays();
  void OnIconize(wxIconizeEvent& event);
  void OnClose(wxCloseEvent& event);
  void HideToTray();
  void ReportProblem(const std::string& kind);
  void OpenPracticeTable();
  void OpenAisleriot();
  void OpenPysol();
  // Plays the game in the frontmost other window as one Tallowin has no
  // pictures of, and waits for the user's click on its new-deal button.
  void LearnGame();
  void OpenInstructions();
  // Plays a sound file in the background; the player is made on first use.
  void PlaySound(const std::string& path);

  Desktop& desktop_;
  Options options_;
  // The folder of the running program, where its own files are found.
  std::string programFolder_;
  CConfig config_;
  std::string settingsProblem_;
  std::string historyPath_;
  // The settings the window, its controller and its display read.
  Settings settings_;
  // Click points; a new sequence each start.
  RandomSource random_{static_cast<unsigned>(std::time(nullptr))};
  Session session_;
  Engine engine_;
  // The game played: the first whose window shows (Aisleriot), else the table.
  GameChooser game_{desktop_, AllGames(desktop_)};
  BoardDisplay* display_ = nullptr;
  std::unique_ptr<Controller> controller_;
  wxIcon icon_;
  OptionsServices optionsServices_;
  std::map<int, std::unique_ptr<wxTimer>> timers_;
  static constexpr int kBesideTries = 20;
  static constexpr std::uint32_t kBesideRetryMs = 250;
  int besideTries_ = 0;
  Rect pendingBeside_;  // the game window to go beside at the next try
  std::unique_ptr<TrayIcon> tray_;
  bool inTray_ = false;
  std::string autoPlayLockPath_;
  FileLock autoPlayLock_;
  // The game is left alone while the user writes a report.
  bool reportOpen_ = false;
  int gamesWon_ = 0;
  int gamesLost_ = 0;
  int gamesAbandoned_ = 0;
  std::unique_ptr<SoundPlayer> sounds_;
  LearningWindow* learning_ = nullptr;  // a child window, owned by this one
};

}  // namespace tallowin
