/*
 * Runs the assistant's main window: it builds the skin, menus, tray icon and board display, and
 * passes button clicks and most timer ticks to the controller. Construction goes through
 * Initialise, whose order matters, with the controller made last. Placement beside the game goes
 * through KeepOff, which prefers the desktop's own list of windows and falls back on the toolkit.
 * A lock file, taken when playing starts and released when it stops, keeps two copies from playing
 * at once. Dialogs, history, reports and the launching of games hang off the menus.
 */
#include "app/main_window.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include <wx/dcscreen.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "app/bug_report.h"
#include "app/layout.h"
#include "app/native_window.h"
#include "app/program_files.h"
#include "app/tray.h"
#include "games/unknown/unknown_game.h"
#include "history/game_history.h"
#include "platform/random.h"
#include "platform/user_folders.h"
#include "ui/about_box.h"
#include "ui/build_info.h"
#include "ui/history_dialog.h"
#include "ui/learning_window.h"
#include "ui/sound.h"
#include "ui/wx_picture.h"

namespace tallowin {
namespace {

constexpr int kIconId = 128;
constexpr int kSkinId = 156;
constexpr const char* kNoGameToLearnText = "No game to learn: open the game's window first";

// A window with a caption, a system menu and a minimise box; no maximise
// box, no resizing frame.
constexpr long kMainStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX;

// A given settings path wins; an empty one leaves the choice to the program's own path.
CConfig ConfigFor(const std::string& path, const std::string& programFile) {
  return path.empty() ? CConfig::ForProgram(programFile) : CConfig(path);
}

wxRect ToWx(Point at, Point size) {
  return wxRect(at.x, at.y, size.x, size.y);
}

// Empty when no runtime folder is known either; ShowAutoPlayState and AnotherCopyPlays then do
// without the lock.
std::string AutoPlayLockPath(const std::string& runtimeFolder) {
  const std::string folder = runtimeFolder.empty() ? UserRuntimeFolder() : runtimeFolder;
  return folder.empty() ? std::string() : folder + "/" + kAutoPlayLockName;
}

// The files this program opens: the source tree's only for a program that
// is not installed.
ProgramFiles OwnFiles(const std::string& folder) {
  return FindProgramFiles(folder, IsInstalledProgram(folder), TALLOWIN_SOURCE_DIR);
}

// The screen rectangle of a top-level window, frame included.
Rect OuterRect(const wxWindow& window) {
  const wxRect r = window.GetScreenRect();
  // Right and bottom are exclusive, as PlaceBeside expects: x 100 and width 227 give a right edge
  // of 327.
  return Rect{r.x, r.y, r.x + r.width, r.y + r.height};
}

}  // namespace

// Abandoned games are named only once there is one: 3, 1 and 0 give "Won: 3  Lost: 1".
std::string WonLostText(int won, int lost, int abandoned) {
  std::string text = "Won: " + std::to_string(won) + "  Lost: " + std::to_string(lost);
  if (abandoned > 0) text += "  Abandoned: " + std::to_string(abandoned);
  return text;
}

// The later initialisers read options_, not the moved-from parameter. Members are initialised in
// the order of their declaration, so options_ has to stay declared ahead of config_, historyPath_
// and autoPlayLockPath_.
MainWindow::MainWindow(Desktop& desktop, Options options)
    : SkinWindow(build::kProgramCaption, kSkinId, kMainStyle),
      desktop_(desktop),
      options_(std::move(options)),
      programFolder_(GetProgramFolder(desktop.Host().ProgramPath())),
      config_(ConfigFor(options_.settingsPath, desktop.Host().ProgramPath())),
      historyPath_(options_.historyPath.empty() ? DefaultHistoryPath() : options_.historyPath),
      icon_(LoadWxIcon(kIconId, 32)),
      autoPlayLockPath_(AutoPlayLockPath(options_.runtimeFolder)) {
  Initialise();
}

MainWindow::~MainWindow() {
  // The timers have this window as their receiver, so they stop before anything is taken down.
  for (auto& [id, timer] : timers_) timer->Stop();
  if (tray_) tray_->Remove();
  // The display draws from the screen reader, a member that goes before the
  // base class would destroy the child windows.
  DestroyChildren();
}

// The steps depend on each other: the skin is laid out before the settings load, because a
// settings problem is shown in a status slot, and the always-on-top style and the startup sound
// need the loaded settings.
void MainWindow::Initialise() {
  // The menu bar first: it takes its height outside the client area.
  CreateMenus();
  LayOut();

  optionsServices_.playIcon = wxBitmap(LoadWxIcon(133, 16));
  optionsServices_.browseIcon = wxBitmap(LoadWxIcon(134, 16));
  optionsServices_.playSound = [this](const std::string& path) { PlaySound(path); };
  optionsServices_.programFolder = programFolder_;

  LoadProgramSettings();
  ApplyAlwaysOnTop(true);
  if (options_.startupSound && settings_.PlaySoundOnStart2 && !settings_.SoundFile.empty()) {
    PlaySound(FindProgramFile(programFolder_, settings_.SoundFile));
  }
  SkinWindow::SetStatusText(StatusGames, "Games: 0");
  SkinWindow::SetStatusText(StatusWonLost, WonLostText(0, 0));

  // Made before the events are bound, since OnClose and HideToTray use tray_ without testing it.
  tray_ = std::make_unique<TrayIcon>(
      icon_, TrayIcon::Commands{[this] { RestoreFromTray(); }, [this] { OnOptions(); },
                                [this] { Close(); }});
  BindEvents();

  // Last, when the window, settings and display are ready. The button handlers use controller_
  // without a test, unlike OnTimer, so it has to exist before the first click is handled.
  controller_ =
      std::make_unique<Controller>(*this, desktop_, session_, settings_, engine_, game_, random_);
  controller_->Start();
}

// Lays out the standard size first; a large-font screen then gets a larger display and client
// area, while the buttons keep their places.
void MainWindow::LayOut() {
  SetClientSize(kSkinSize.x, kSkinSize.y);
  InitSkin();

  wxIconBundle icons;
  for (int size : {16, 32, 48}) icons.AddIcon(LoadWxIcon(kIconId, size));
  SetIcons(icons);

  const Rect place = kDisplayPlace;
  display_ = new BoardDisplay(this, IdBoardDisplay, wxPoint(place.left, place.top),
                              wxSize(place.Width(), place.Height()), game_, settings_);

  Button(IdShowHint)->SetSize(ToWx(kShowHintPlace, kButtonSize));
  Button(IdPlayHint)->SetSize(ToWx(kPlayHintPlace, kButtonSize));
  Button(IdAutoPlay)->SetSize(ToWx(kAutoPlayPlace, kButtonSize));
  Button(IdCollapse)->SetSize(ToWx(kCollapsePlace, kButtonSize));

  int dpiSum = options_.dpiSum;
  // Zero means measure the screen. At 96 by 96 the sum is 192, under the 194 where
  // LargeFontWindowSize starts to answer, so the standard layout stays.
  if (dpiSum == 0) {
    const wxSize ppi = wxScreenDC().GetPPI();
    dpiSum = ppi.x + ppi.y;
  }
  if (const auto size = LargeFontWindowSize(dpiSum)) {
    const Rect large = kLargeFontDisplayPlace;
    display_->SetSize(large.left, large.top, large.Width(), large.Height());
    SetClientSize(size->x, size->y);
  }
}

void MainWindow::BindEvents() {
  Bind(wxEVT_TIMER, &MainWindow::OnTimerEvent, this);
  Bind(wxEVT_ICONIZE, &MainWindow::OnIconize, this);
  Bind(wxEVT_CLOSE_WINDOW, &MainWindow::OnClose, this);
  // Skip lets the click go on to the window's other handling, whether or not it hit the status
  // text.
  Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
    OnStatusClick(Point{e.GetX(), e.GetY()});
    e.Skip();
  });
  Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
    // Put off until the show event has been handled. It runs again when the window returns from
    // the tray, as that shows it anew.
    if (e.IsShown()) CallAfter([this] { RegisterOwnWindow(); });
    e.Skip();
  });
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        // A click while this copy plays is a request to stop and must get through, so the test for
        // another copy applies only to starting.
        if (session_.AutoPlayOn || !AnotherCopyPlays()) controller_->OnAutoPlay();
      },
      IdAutoPlay);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { controller_->OnShowHint(); }, IdShowHint);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        if (!AnotherCopyPlays()) controller_->OnPlayHint();
      },
      IdPlayHint);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCollapse(); }, IdCollapse);
}

// Entries whose program, page or guide is absent are left out. The look-up happens once, at start,
// so a game installed later shows up after a restart. The handlers are bound for all entries, also
// those left out, whose ids the menu then never sends.
void MainWindow::CreateMenus() {
  auto* options = new wxMenu;
  options->Append(IdMenuOptions, "Program options");
  options->Append(IdMenuHistory, "Game history");
  options->AppendSeparator();
  options->Append(IdMenuRequestFeature, "Request a feature");
  auto* rooms = new wxMenu;
  rooms->Append(IdMenuPogo, "Pogo");
  rooms->Append(IdMenuPracticeTable, "Practice table");
  // Aisleriot's Triple Peaks, when Aisleriot is installed.
  if (wxFileExists(kAisleriotProgram)) rooms->Append(IdMenuAisleriot, "Aisleriot Triple Peaks");
  // PySolFC's Three Peaks, when PySolFC is installed.
  if (!PysolProgram().empty()) rooms->Append(IdMenuPysol, "PySolFC Three Peaks");
  rooms->AppendSeparator();
  rooms->Append(IdMenuLearnGame, "Learn this game");
  rooms->Append(IdMenuLearningWindow, "Learning window");
  auto* help = new wxMenu;
  help->Append(IdMenuAbout, "About Tallowin");
  help->AppendSeparator();
  // Only links that lead somewhere: the website when the build names a real
  // one, the instructions when the user guide came with the program or the
  // build names a real page for them.
  if (!IsPlaceholderAddress(build::kWebsiteUrl)) help->Append(IdMenuWebsite, "Website");
  if (!OwnFiles(programFolder_).guide.empty() || !IsPlaceholderAddress(build::kHelpUrl))
    help->Append(IdMenuInstructions, "Instructions");
  help->AppendSeparator();
  help->Append(IdMenuBugReport, "&Submit a bug report");
  auto* bar = new wxMenuBar;
  bar->Append(options, "Options");
  bar->Append(rooms, "Rooms");
  bar->Append(help, "Help");
  // The frame takes ownership of the bar and, through it, of the menus, so none of them is deleted
  // here.
  SetMenuBar(bar);

  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OnOptions(); }, IdMenuOptions);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { ShowHistory(); }, IdMenuHistory);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { ReportProblem("feature"); }, IdMenuRequestFeature);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { wxLaunchDefaultBrowser(build::kRoomUrl); }, IdMenuPogo);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OpenPracticeTable(); }, IdMenuPracticeTable);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OpenAisleriot(); }, IdMenuAisleriot);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OpenPysol(); }, IdMenuPysol);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { LearnGame(); }, IdMenuLearnGame);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OpenLearningWindow(); }, IdMenuLearningWindow);
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        AboutBox(this, nullptr, OwnFiles(programFolder_).guide).ShowModal();
      },
      IdMenuAbout);
  Bind(
      wxEVT_MENU, [](wxCommandEvent&) { wxLaunchDefaultBrowser(build::kWebsiteUrl); },
      IdMenuWebsite);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { OpenInstructions(); }, IdMenuInstructions);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { ReportProblem("problem"); }, IdMenuBugReport);
}

// Only the one style bit changes; the rest of the current style is kept. `raise` matters only when
// the setting is on: the start brings the window forward, a change in the options dialog does not.
void MainWindow::ApplyAlwaysOnTop(bool raise) {
  long style = GetWindowStyleFlag();
  if (settings_.AlwaysOnTop) {
    if (raise) Raise();
    style |= wxSTAY_ON_TOP;
  } else {
    style &= ~wxSTAY_ON_TOP;
  }
  SetWindowStyleFlag(style);
}

// Keeps the game search from taking this program's windows for a game. LearnGame calls it again to
// include windows that have appeared since the last show.
void MainWindow::RegisterOwnWindow() {
  for (WindowId window : TopLevelWindowsOf(desktop_.Windows(), this)) game_.AddOwnWindow(window);
}

// One timer object per id, made on first use. Starting a running timer restarts it with the new
// period. Timers repeat until killed, so a one-shot use has to kill its own, as OnTimer does.
void MainWindow::SetTimer(int id, std::uint32_t periodMs) {
  auto& timer = timers_[id];
  if (!timer) timer = std::make_unique<wxTimer>(this, id);
  timer->Start(static_cast<int>(periodMs), wxTIMER_CONTINUOUS);
}

// The timer object stays in the map for the next SetTimer; an id that was never started is
// ignored.
void MainWindow::KillTimer(int id) {
  const auto it = timers_.find(id);
  if (it != timers_.end()) it->second->Stop();
}

bool MainWindow::IsTimerRunning(int id) const {
  const auto it = timers_.find(id);
  return it != timers_.end() && it->second->IsRunning();
}

void MainWindow::OnTimer(int id) {
  // The game watch rests while a report is written; its timer keeps running.
  if (id == TimerGameWatch && reportOpen_) return;
  if (id == TimerHideToTray) {
    KillTimer(id);
    HideToTray();
    return;
  }
  if (id == TimerPlaceBeside) {
    // Killed before the work, because KeepOff may start this same timer again for another try;
    // killing it afterwards would cancel that try.
    KillTimer(id);
    // KeepOff directly, not KeepOffGame, which would set the count of tries back to zero and so
    // let them go on without end.
    KeepOff(pendingBeside_, true);
    return;
  }
  if (controller_) controller_->OnTimer(id);
}

// Both the pointer and the rectangle are in screen coordinates. The visibility test keeps a window
// hidden in the tray from counting as under the pointer.
bool MainWindow::IsCursorOverAutoPlayButton() {
  PictureButton* button = Button(IdAutoPlay);
  return button->IsShownOnScreen() && button->GetScreenRect().Contains(wxGetMousePosition());
}

// Showing the state also drives the lock: taken when playing begins, released when it ends.
// Further calls during play find it held and return early.
void MainWindow::ShowAutoPlayState(bool playing) {
  SkinWindow::ShowAutoPlayState(playing);
  if (!playing) {
    autoPlayLock_.Release();
    return;
  }
  if (autoPlayLock_.Held() || autoPlayLockPath_.empty()) return;
  autoPlayLock_ = FileLock(autoPlayLockPath_);
  if (autoPlayLock_.Held()) return;
  // Another copy started playing in between: this one stops before its
  // first click.
  SkinWindow::SetStatusText(StatusActivity, "Another copy is playing", true);
  // The stop waits until the current call is over, since this one may come from within the
  // controller's own start. OnAutoPlay both starts and stops, so play that has ended by then must
  // not be toggled back on.
  CallAfter([this] {
    if (session_.AutoPlayOn) controller_->OnAutoPlay();
  });
}

bool MainWindow::AnotherCopyPlays() {
  // This copy's own lock is tested first, so that it is not mistaken for another's.
  if (autoPlayLock_.Held() || autoPlayLockPath_.empty()) return false;
  // Only a probe: the lock object is a temporary that ends with this statement. Another copy can
  // still start before the real claim, which is why ShowAutoPlayState checks once more.
  if (FileLock(autoPlayLockPath_).Held()) return false;
  SkinWindow::SetStatusText(StatusActivity, "Another copy is playing", true);
  return true;
}

void MainWindow::ComeForward() {
  // Coming back from the tray must also remove the icon and clear inTray_, which the plain steps
  // below do not do.
  if (inTray_) {
    RestoreFromTray();
    return;
  }
  Show();
  Iconize(false);
  Raise();
  // Some desktops do not let a program raise itself; the user then at least gets a signal.
  RequestUserAttention();
}

// Looks for the game once if it is not located yet. Without a game window, or without its
// rectangle, the window stays where the toolkit put it.
void MainWindow::PlaceBesideGame() {
  Rect gameRect;
  if (!game_.IsLocated()) game_.Locate();
  if (!game_.HasWindow() || !desktop_.Windows().GetWindowRect(game_.GameWindow(), gameRect)) return;
  KeepOffGame(gameRect, true);
}

// kNoWindow means that the desktop lists none of this program's windows; ScreenRect then asks the
// toolkit, and KeepOff does so too or, on Wayland, tries again later. If no title matches, the
// first listed window stands in.
WindowId MainWindow::ListedOwnWindow() {
  WindowList& windows = desktop_.Windows();
  const std::vector<WindowId> own = windows.OwnWindows();
  if (own.empty()) return kNoWindow;
  // Its dialogs are this program's too: the main window has its title.
  const std::string title = GetTitle().utf8_string();
  for (WindowId window : own)
    if (windows.WindowTitle(window) == title) return window;
  return own.front();
}

// The desktop's answer comes first, because on Wayland the toolkit does not know where the window
// is.
Rect MainWindow::ScreenRect() {
  Rect rect;
  const WindowId listed = ListedOwnWindow();
  if (listed != kNoWindow && desktop_.Windows().GetWindowRect(listed, rect)) return rect;
  return OuterRect(*this);
}

void MainWindow::KeepOffGame(const Rect& gameWindow, bool appeared) {
  // A newly appeared game window gets the full number of tries again.
  if (appeared) besideTries_ = 0;
  KeepOff(gameWindow, appeared);
}

void MainWindow::KeepOff(const Rect& gameWindow, bool appeared) {
  // A Wayland client knows neither where its window is nor how to move it:
  // a desktop that lists this program's windows tells and moves them.
  const WindowId listed = ListedOwnWindow();
  if (listed == kNoWindow && IsWaylandClient()) {
    // The desktop lists a window a moment after it shows: tried again.
    if (appeared && besideTries_ < kBesideTries) {
      // Each try stores the rectangle for the timer, which comes back here through OnTimer. After
      // kBesideTries the window is left where it is.
      ++besideTries_;
      pendingBeside_ = gameWindow;
      SetTimer(TimerPlaceBeside, kBesideRetryMs);
    }
    return;
  }
  Rect own = OuterRect(*this);
  if (listed != kNoWindow) desktop_.Windows().GetWindowRect(listed, own);
  // Edges that only touch do not overlap: with this window's right and the game's left both at
  // 227, the test 227 < 227 fails.
  const bool overlaps = own.left < gameWindow.right && gameWindow.left < own.right &&
                        own.top < gameWindow.bottom && gameWindow.top < own.bottom;
  // A game that has just appeared gets this window beside it in any case; one already there moves
  // it only when covered.
  if (!appeared && !overlaps) return;
  const Rect screen{0, 0, desktop_.Capture().ScreenWidth(), desktop_.Capture().ScreenHeight()};
  const auto place = PlaceBeside(gameWindow, Point{own.Width(), own.Height()}, screen);
  if (!place) return;
  // The toolkit moves the window when the desktop does not list it or its move fails.
  if (listed == kNoWindow || !desktop_.Windows().MoveOwnWindow(listed, *place))
    Move(place->x, place->y);
}

// Folds the board display away or brings it back by shifting the buttons and changing the height
// by the same 232 pixels, so a round trip restores the layout. At the standard size the height
// goes from 328 to 96 and the upper buttons from y 242 to 10.
void MainWindow::OnCollapse() {
  SetCollapseOffset(kCollapseOffset);
  const int d = kCollapseOffset;
  // Holds the state before the click; it is used to the end of the method, so the calls after the
  // resize pass its opposite.
  const bool expanded = IsExpanded();
  const wxSize client = GetClientSize();
  for (int id : {IdShowHint, IdPlayHint, IdAutoPlay, IdCollapse}) {
    PictureButton* button = Button(id);
    const wxPoint at = button->GetPosition();
    button->Move(at.x, expanded ? at.y - d : at.y + d);
    button->Refresh(false);
  }
  if (expanded) {
    display_->Hide();
    SetClientSize(client.x, client.y - d);
    Button(IdShowHint)->Disable();
  } else {
    display_->Show();
    SetClientSize(client.x, client.y + d);
    // Unfolding must not enable the hint button in the middle of automatic play.
    Button(IdShowHint)->Enable(!session_.AutoPlayOn);
  }
  SetExpanded(!expanded);
  Refresh(false);
  ShowExpandedState(!expanded);
}

void MainWindow::OnOptions() {
  // Asked at each opening, so the dialog gets the current answer.
  optionsServices_.holdToStop = controller_->HoldToStopAvailable();
  OptionsDialog dialog(this, settings_, config_, optionsServices_);
  if (dialog.ShowModal() != wxID_OK) return;
  // Reached only after OK; a cancelled dialog reloads nothing. The settings are then read back
  // from config_.
  session_.OptionsChanged = true;
  LoadProgramSettings();
  ApplyAlwaysOnTop(false);
}

void MainWindow::LoadProgramSettings() {
  const std::string problem = LoadSettings(config_, settings_);
  // A problem is reported only when it changes, so the same one found at every reload is printed
  // once. When it goes away, the empty text clears the note.
  if (problem != settingsProblem_) {
    settingsProblem_ = problem;
    // The whole line on the terminal (or the session's log), a note in the window.
    if (!problem.empty()) std::cerr << "tallowin: " << problem << std::endl;
    SkinWindow::SetStatusText(kSettingsNoteSlot, problem.empty() ? "" : kSettingsNotReadNote);
  }
}

void MainWindow::OnIconize(wxIconizeEvent& event) {
  // Iconize events come for restoring too, hence the test. Hiding is left to a timer, 100 ms
  // later, and not done inside the event.
  if (event.IsIconized() && settings_.MinimizeToTray) SetTimer(TimerHideToTray, 100);
  event.Skip();
}

void MainWindow::MinimizeWindow() {
  Iconize(true);
}

void MainWindow::HideToTray() {
  // Without a tray to come back from, the window stays on the taskbar.
  if (!TrayIcon::TrayAvailable() || !tray_->Add()) return;
  // Hidden only once the icon is in place. ComeForward reads inTray_ to choose the way back.
  Hide();
  inTray_ = true;
}

// The window was minimised first and hidden after, so both states have to be undone before raising
// it.
void MainWindow::RestoreFromTray() {
  Show();
  Iconize(false);
  Raise();
  tray_->Remove();
  inTray_ = false;
}

void MainWindow::OnClose(wxCloseEvent& event) {
  tray_->Remove();
  // The toolkit deletes a closed frame later, from the event loop, so the timers stop now and not
  // only in the destructor.
  for (auto& [id, timer] : timers_) timer->Stop();
  event.Skip();  // the frame destroys itself; the program ends with it
}

void MainWindow::ReportProblem(const std::string& kind) {
  // The screen information borrows the settings note's slot while the report
  // is written; whatever the slot said comes back afterwards.
  const std::string slotText = StatusText(kSettingsNoteSlot);
  const std::string where = game_.Describe();
  if (!where.empty()) SkinWindow::SetStatusText(kSettingsNoteSlot, "Screen: " + where);
  ReportFacts facts;
  facts.kind = kind;
  facts.version = std::string(kVersion);
  facts.game = std::string(game_.Name());
  facts.screen = where;
  facts.settings = settings_;
  Rect rect;
  if (game_.HasWindow() && desktop_.Windows().GetWindowRect(game_.GameWindow(), rect)) {
    // Taken before the dialog opens, so the dialog cannot cover the game in the picture. The
    // capture takes inclusive edges: a window from 100 to 900, end exclusive, is passed as 100 to
    // 899.
    desktop_.Capture().CaptureScreen(Rect{rect.left, rect.top, rect.right - 1, rect.bottom - 1},
                                     facts.gameWindow);
  }
  BugReportDialog dialog(this, std::move(facts), ReportFolder());
  // Timers still fire inside ShowModal; with this flag set, OnTimer skips the game watch until the
  // dialog closes.
  reportOpen_ = true;
  dialog.ShowModal();
  reportOpen_ = false;
  SkinWindow::SetStatusText(kSettingsNoteSlot, slotText.empty() ? " " : slotText);
}

void MainWindow::OnGameCounted(int, const GameRecord& record) {
  // A game that cannot be recorded (no home folder, a full disk) is still
  // counted; the history just misses it, and the terminal says why.
  const FileWriteResult recorded = AppendGameRecord(historyPath_, record);
  if (!recorded)
    std::cerr << "tallowin: the game could not be recorded: " << recorded.message << "\n";
  // Abandoned is tested before won, so an abandoned game counts only as that, whatever its won
  // flag says.
  ++(record.abandoned ? gamesAbandoned_ : record.won ? gamesWon_ : gamesLost_);
  SkinWindow::SetStatusText(StatusWonLost, WonLostText(gamesWon_, gamesLost_, gamesAbandoned_),
                            true);
}

// Reads the history file afresh at each opening. dpiSum adds both directions, so half of it is the
// value for one: 240 gives 120, and 0 stays 0.
void MainWindow::ShowHistory() {
  // The same dots per inch as the window's own layout.
  HistoryDialog(this, LoadHistory(historyPath_), historyPath_, std::chrono::system_clock::now(),
                options_.dpiSum / 2)
      .ShowModal();
}

void MainWindow::PlaySound(const std::string& path) {
  // The player is made with the first sound, so a run without sounds never creates it.
  if (!sounds_) sounds_ = std::make_unique<SoundPlayer>();
  sounds_->Play(path);
}

void MainWindow::OpenAisleriot() {
  // The window plays it as soon as its window shows.
  wxExecute(wxString(kAisleriotProgram) + " -v triple_peaks", wxEXEC_ASYNC);
}

// The first program in the list that exists wins. An empty result leaves out the menu entry and
// makes OpenPysol do nothing.
std::string PysolProgram() {
  for (const char* program : kPysolPrograms) {
    if (wxFileExists(program)) return program;
  }
  return {};
}

void MainWindow::OpenPysol() {
  // The window plays it as soon as its window shows.
  const std::string program = PysolProgram();
  // Looked up again here, as the program may have gone since the menu was built.
  if (!program.empty()) wxExecute(wxString(program) + " --game \"Three Peaks\"", wxEXEC_ASYNC);
}

// Tries the source tree's script first, then the command PracticeTableCommand builds for the page,
// and last the default browser.
void MainWindow::OpenPracticeTable() {
  const ProgramFiles files = OwnFiles(programFolder_);
  const Rect screen{0, 0, desktop_.Capture().ScreenWidth(), desktop_.Capture().ScreenHeight()};
  const std::optional<Point> place = PlaceBeside(ScreenRect(), kTableWindowSize, screen);
  // In the source tree the table's own launcher sizes the page.
  if (!files.tableScript.empty()) {
    wxExecuteEnv env;
    // A non-empty map replaces the child's whole environment, so the current one is copied before
    // the position is added.
    wxGetEnvMap(&env.env);
    if (place) {
      env.env["TABLE_WINDOW_POSITION"] = wxString::Format("%d,%d", place->x, place->y);
    }
    wxExecute(wxString::FromUTF8(files.tableScript + " seed=1"), wxEXEC_ASYNC, nullptr, &env);
    return;
  }
  if (files.tablePage.empty()) return;
  std::vector<wxString> args;
  for (const std::string& arg : PracticeTableCommand(files.tablePage, kTableWindowSize, place))
    args.push_back(wxString::FromUTF8(arg));
  // These pointers lead into the strings of `args`, which is therefore filled completely first and
  // must outlive the call. The null at the end marks the end of the list.
  std::vector<const wchar_t*> argv;
  for (const wxString& arg : args) argv.push_back(arg.wc_str());
  argv.push_back(nullptr);
  // An asynchronous start returns the process id, so zero or less means that nothing started. The
  // default browser then opens the page without the chosen place.
  if (wxExecute(argv.data(), wxEXEC_ASYNC) <= 0)
    wxLaunchDefaultBrowser(wxString::FromUTF8("file://" + files.tablePage + "?seed=1"));
}

void MainWindow::LearnGame() {
  // First, so that a window of this program cannot be learned as the game.
  RegisterOwnWindow();
  auto* unknown = dynamic_cast<UnknownGame*>(game_.Find("unknown"));
  if (unknown == nullptr) return;
  const WindowId window = unknown->Learn();
  SkinWindow::SetStatusText(
      StatusActivity, window == kNoWindow ? kNoGameToLearnText : UnknownGame::kAwaitButtonText);
}

bool MainWindow::OnStatusClick(Point client) {
  const Rect& r = StatusRects()[StatusActivity];
  // Right and bottom are exclusive: a click exactly on r.right is outside.
  if (client.x < r.left || client.x >= r.right || client.y < r.top || client.y >= r.bottom)
    return false;
  // The status text itself is the state: a click counts only while it contains the request to name
  // the cards' pictures.
  if (StatusText(StatusActivity).find(UnknownGame::kNameThemText) == std::string::npos)
    return false;
  OpenLearningWindow();
  return learning_ != nullptr;
}

void MainWindow::OpenLearningWindow() {
  auto* unknown = dynamic_cast<UnknownGame*>(game_.Find("unknown"));
  if (unknown == nullptr) return;
  // Made on first use and kept for later openings; this window is its parent.
  if (learning_ == nullptr) learning_ = new LearningWindow(this, *unknown);
  learning_->ShowReading();
  learning_->Show();
  learning_->Raise();
  // The game never takes the window for one to play.
  for (WindowId window : TopLevelWindowsOf(desktop_.Windows(), learning_))
    game_.AddOwnWindow(window);
  // Beside the game and this window, never over the game.
  Rect gameRect;
  if (!unknown->HasWindow() || !desktop_.Windows().GetWindowRect(unknown->GameWindow(), gameRect))
    return;
  const Rect own = ScreenRect();
  // The smallest rectangle around both windows. A game from 0 to 800 and this window from 808 to
  // 1035 give 0 to 1035, so the first spot tried is at 1043.
  const Rect both{std::min(gameRect.left, own.left), std::min(gameRect.top, own.top),
                  std::max(gameRect.right, own.right), std::max(gameRect.bottom, own.bottom)};
  const Rect screen{0, 0, desktop_.Capture().ScreenWidth(), desktop_.Capture().ScreenHeight()};
  const Rect mine = OuterRect(*learning_);
  const Point size{mine.Width(), mine.Height()};
  std::optional<Point> place = PlaceBeside(both, size, screen);
  // Without room beside both, only the game is kept clear and this window may be covered.
  if (!place) place = PlaceBeside(gameRect, size, screen);
  if (!place) return;
  // A desktop that lists this program's windows moves them itself.
  WindowList& windows = desktop_.Windows();
  const std::string title = learning_->GetTitle().utf8_string();
  // Found by title, as in ListedOwnWindow. A move that fails goes on to the toolkit's Move below.
  for (WindowId window : windows.OwnWindows())
    if (windows.WindowTitle(window) == title && windows.MoveOwnWindow(window, *place)) return;
  learning_->Move(place->x, place->y);
}

void MainWindow::OpenInstructions() {
  // The user guide that came with the program; the build's help page without
  // one, when it has a real one.
  const std::string guide = OwnFiles(programFolder_).guide;
  // A guide that no browser would open does not end the attempt; the help page is tried next.
  if (!guide.empty() && wxLaunchDefaultBrowser(wxString::FromUTF8("file://" + guide))) return;
  if (!IsPlaceholderAddress(build::kHelpUrl)) wxLaunchDefaultBrowser(build::kHelpUrl);
}

}  // namespace tallowin
