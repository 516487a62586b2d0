#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <cstdlib>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/taskbar.h>

#include "app/bug_report.h"
#include "app/layout.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/tray.h"
#include "child_process.h"
#include "games/unknown/unknown_game.h"
#include "history/game_history.h"
#include "platform/fake/fake_platform.h"
#include "platform/x11/x11_platform.h"
#include "temp_folder.h"
#include "ui/about_box.h"
#include "ui/build_info.h"
#include "ui/learning_window.h"
#include "wx_session.h"

namespace tallowin {
namespace {

using testing::ChildProcess;
using testing::TempFolder;

// The main window on the X display, with its settings in a folder of the
// test's own.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX();
    platform = OpenX11Platform();
    ASSERT_TRUE(platform);
  }
  void TearDown() override {
    if (window != nullptr) window->Destroy();
    tallowin::testing::Pump(50);
  }
  MainWindow* Open(int dpiSum = 192) {
    MainWindow::Options options;
    options.settingsPath = folder.File("Marrowick.ini");
    options.dpiSum = dpiSum;
    options.startupSound = false;
    options.historyPath = folder.File("history/history.jsonl");
    options.runtimeFolder = folder.File("run");
    window = new MainWindow(*platform, options);
    return window;
  }
  static wxRect Place(Point at) { return wxRect(at.x, at.y, kButtonSize.x, kButtonSize.y); }

  std::unique_ptr<Desktop> platform;
  TempFolder folder;
  MainWindow* window = nullptr;
};

TEST_F(MainWindowTest, OpensWithItsCaptionLayoutAndStatus) {
  Open();
  EXPECT_EQ(window->GetTitle(), "Tallowin 6.4 - Pogo version");
  EXPECT_EQ(window->GetClientSize(), wxSize(kSkinSize.x, kSkinSize.y));
  EXPECT_EQ(window->Button(IdShowHint)->GetRect(), Place(kShowHintPlace));
  EXPECT_EQ(window->Button(IdPlayHint)->GetRect(), Place(kPlayHintPlace));
  EXPECT_EQ(window->Button(IdAutoPlay)->GetRect(), Place(kAutoPlayPlace));
  EXPECT_EQ(window->Button(IdCollapse)->GetRect(), Place(kCollapsePlace));
  EXPECT_EQ(window->Display().GetRect(), wxRect(8, 11, 212, 177));
  EXPECT_EQ(window->StatusText(StatusGames), "Games: 0");
  EXPECT_EQ(window->StatusText(kSettingsNoteSlot), "");
  EXPECT_EQ(window->SettingsProblem(), "");
  EXPECT_TRUE(window->IsTimerRunning(TimerGameWatch));
  EXPECT_TRUE(window->IsTimerRunning(TimerElapsedEnable));
  EXPECT_TRUE(window->GetWindowStyleFlag() & wxSTAY_ON_TOP);
  EXPECT_TRUE(window->ProgramIcon().IsOk());
}

// A broken settings file (here: 200 MB, where a few hundred bytes are usual)
// gives the default settings at once, a note in the window, and stays as it is.
// The window goes beside a game window that appears, and aside from one it
// covers; a game it does not cover leaves it where the player put it.
TEST_F(MainWindowTest, KeepsOffTheGameWindow) {
  Open();
  window->Show();
  window->Move(100, 100);
  tallowin::testing::Pump(200);
  auto outer = [&] {
    const wxRect r = window->GetScreenRect();
    return Rect{r.x, r.y, r.x + r.width, r.y + r.height};
  };
  auto overlaps = [](const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  const Rect far{700, 100, 1000, 500};
  window->KeepOffGame(far, false);
  tallowin::testing::Pump(200);
  EXPECT_EQ(outer().left, 100);

  const Rect under{50, 50, 600, 700};
  window->KeepOffGame(under, false);
  tallowin::testing::Pump(300);
  EXPECT_FALSE(overlaps(outer(), under)) << outer().left << "," << outer().top;

  window->KeepOffGame(far, true);
  tallowin::testing::Pump(300);
  EXPECT_FALSE(overlaps(outer(), far));
  EXPECT_TRUE(outer().left >= far.right || outer().right <= far.left);
}

// A desktop that lists this program's windows (a Wayland client cannot
// place itself) says where the window is and moves it: its dialogs, and the
// toolkit's own idea of the window, stay where they are.
TEST_F(MainWindowTest, KeepsOffTheGameThroughTheDesktopsListOfItsOwnWindows) {
  auto fake = std::make_unique<FakePlatform>(1280, 1024);
  FakePlatform& desktop = *fake;
  platform = std::move(fake);
  Open();
  window->Show();
  window->Move(40, 40);
  tallowin::testing::Pump(200);
  const wxRect toolkit = window->GetScreenRect();
  const std::string title = window->GetTitle().utf8_string();
  const Rect dialogAt{600, 400, 900, 600};
  const WindowId dialog =
      desktop.AddWindow({.className = "tallowin", .title = "About", .rect = dialogAt, .own = true});
  const WindowId own = desktop.AddWindow(
      {.className = "tallowin", .title = title, .rect = {500, 300, 727, 653}, .own = true});
  desktop.AddWindow({.className = "Chromium", .title = "other", .rect = {0, 0, 300, 300}});
  auto rect = [&](WindowId id) {
    Rect r;
    EXPECT_TRUE(desktop.Windows().GetWindowRect(id, r));
    return r;
  };
  auto overlaps = [](const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };

  struct Step {
    const char* what;
    Rect game;
    bool appeared;
    bool moves;
  };
  const Step steps[] = {
      {"a game it covers", {0, 32, 880, 1012}, false, true},
      {"the same game, now beside it", {0, 32, 880, 1012}, false, false},
      {"a game that appears away from it", {700, 100, 1200, 900}, true, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const Rect before = rect(own);
    window->KeepOffGame(step.game, step.appeared);
    tallowin::testing::Pump(100);
    const Rect after = rect(own);
    EXPECT_EQ(after != before, step.moves);
    EXPECT_FALSE(overlaps(after, step.game));
    EXPECT_EQ(after.Width(), 227);
    EXPECT_EQ(after.Height(), 353);
  }
  EXPECT_EQ(rect(dialog), dialogAt);
  EXPECT_EQ(window->GetScreenRect(), toolkit);
}

// Rooms > Learning window: opened with no game to learn it says so; once a
// game is pointed at, it goes beside the game and this window, never over
// the game, and the game never takes it for one to play.
TEST_F(MainWindowTest, TheLearningWindowOpensBesideTheGame) {
  auto fake = std::make_unique<FakePlatform>(1600, 1024);
  FakePlatform& desktop = *fake;
  platform = std::move(fake);
  Open();
  window->Show();
  tallowin::testing::Pump(100);
  const auto command = [&](int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    window->ProcessWindowEvent(event);
    tallowin::testing::Pump(100);
  };
  command(IdMenuLearningWindow);
  ASSERT_NE(window->Learning(), nullptr);
  EXPECT_TRUE(window->Learning()->IsShown());
  EXPECT_EQ(window->Learning()->SummaryText().rfind("No game window", 0), 0u);
  window->Learning()->Hide();

  const std::string title = window->GetTitle().utf8_string();
  desktop.AddWindow(
      {.className = "tallowin", .title = title, .rect = {700, 40, 927, 393}, .own = true});
  const Rect gameAt{0, 32, 700, 900};
  desktop.AddWindow({.className = "Solitaire", .title = "Solitaire", .rect = gameAt});
  const WindowId learning = desktop.AddWindow({.className = "tallowin",
                                               .title = "Learning window",
                                               .rect = {100, 100, 700, 800},
                                               .own = true});
  command(IdMenuLearnGame);
  command(IdMenuLearningWindow);
  EXPECT_TRUE(window->Learning()->IsShown());
  Rect at;
  ASSERT_TRUE(desktop.Windows().GetWindowRect(learning, at));
  EXPECT_TRUE(at.left >= gameAt.right || at.right <= gameAt.left) << at.left << "," << at.right;
  EXPECT_GE(at.left, 927);  // beside this window too
  EXPECT_EQ(window->Learning()->SummaryText(), "The game's window has not been captured yet.");
  window->Learning()->Hide();

  // A click on the status that asks for cards to be named opens it too;
  // one on another status, or beside this one, does not.
  const Rect status = window->StatusRects()[StatusActivity];
  const Point inside{(status.left + status.right) / 2, (status.top + status.bottom) / 2};
  const std::string doubted =
      std::string("Cards not read: 3 cards were read with doubt: ") + UnknownGame::kNameThemText;
  const struct {
    const char* text;
    Point at;
    bool opens;
  } clicks[] = {{"Game found", inside, false},
                {doubted.c_str(), {status.left - 5, inside.y}, false},
                {doubted.c_str(), inside, true}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.text);
    window->SetStatusText(StatusActivity, click.text);
    EXPECT_EQ(window->OnStatusClick(click.at), click.opens);
    tallowin::testing::Pump(50);
    EXPECT_EQ(window->Learning()->IsShown(), click.opens);
  }
}

TEST_F(MainWindowTest, ATooLargeSettingsFileGivesDefaultsAndANote) {
  const std::string path = folder.File("Marrowick.ini");
  tallowin::testing::WriteFile(path, "[SPEED]\nPlaySpeed:=7\n");
  const off_t size = off_t{200} << 20;
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
  Open();
  EXPECT_EQ(window->CurrentSettings().PlaySpeed, 4);
  EXPECT_NE(window->SettingsProblem().find(path + " is too large"), std::string::npos)
      << window->SettingsProblem();
  EXPECT_EQ(window->StatusText(kSettingsNoteSlot), kSettingsNotReadNote);
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(size));
}

TEST_F(MainWindowTest, MenusHoldEveryCommand) {
  Open();
  const wxMenuBar* bar = window->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  struct Item {
    int id;
    const char* text;
  };
  const Item items[] = {
      {IdMenuOptions, "Program options"},          {IdMenuHistory, "Game history"},
      {IdMenuRequestFeature, "Request a feature"}, {IdMenuPogo, "Pogo"},
      {IdMenuPracticeTable, "Practice table"},     {IdMenuAbout, "About Tallowin"},
      {IdMenuInstructions, "Instructions"},        {IdMenuBugReport, "&Submit a bug report"},
      {IdMenuLearnGame, "Learn this game"},        {IdMenuLearningWindow, "Learning window"}};
  for (const Item& item : items) {
    const wxMenuItem* found = bar->FindItem(item.id);
    ASSERT_NE(found, nullptr) << item.text;
    EXPECT_EQ(found->GetItemLabel(), item.text);
  }
  // Help > Website leads to the build's website, and only to a real one.
  const wxMenuItem* website = bar->FindItem(IdMenuWebsite);
  EXPECT_EQ(website != nullptr, !IsPlaceholderAddress(build::kWebsiteUrl));
  if (website) {
    EXPECT_EQ(website->GetItemLabel(), "Website");
  }
  // Rooms offers the games installed here, and only those.
  const struct {
    int id;
    bool installed;
    const char* text;
  } rooms[] = {{IdMenuAisleriot, wxFileExists(kAisleriotProgram), "Aisleriot Triple Peaks"},
               {IdMenuPysol, !PysolProgram().empty(), "PySolFC Three Peaks"}};
  for (const auto& room : rooms) {
    const wxMenuItem* found = bar->FindItem(room.id);
    EXPECT_EQ(found != nullptr, room.installed) << room.text;
    if (found) {
      EXPECT_EQ(found->GetItemLabel(), room.text);
    }
  }
  EXPECT_EQ(bar->GetMenuLabelText(0), "Options");
  EXPECT_EQ(bar->GetMenuLabelText(1), "Rooms");
  EXPECT_EQ(bar->GetMenuLabelText(2), "Help");
}

// Every counted game is kept in the window's record of games, one line each.
TEST_F(MainWindowTest, CountedGamesGoToTheHistory) {
  Open();
  GameRecord won;
  won.won = true;
  won.clicks = 41;
  won.speed = 2;
  won.mode = GameMode::kAuto;
  won.finished = std::chrono::system_clock::now();
  GameRecord lost = won;
  lost.won = false;
  lost.cardsLeft = 7;
  window->OnGameCounted(1, won);
  window->OnGameCounted(2, lost);
  const HistoryFile history = LoadHistory(window->HistoryPath());
  ASSERT_EQ(history.games.size(), 2u);
  EXPECT_TRUE(history.games[0].won);
  EXPECT_EQ(history.games[1].cardsLeft, 7);
  EXPECT_EQ(history.skippedLines, 0);
}

TEST_F(MainWindowTest, CollapseAndExpandWithScreenshots) {
  Open();
  const Bitmap expanded = tallowin::testing::CaptureWindow(window);
  ASSERT_FALSE(expanded.Empty());
  tallowin::testing::SaveScreenshot(expanded, "main-window-expanded");

  window->OnCollapse();
  EXPECT_FALSE(window->IsExpanded());
  EXPECT_EQ(window->GetClientSize(), wxSize(kSkinSize.x, kSkinSize.y - kCollapseOffset));
  EXPECT_FALSE(window->Display().IsShown());
  EXPECT_FALSE(window->Button(IdShowHint)->IsEnabled());
  EXPECT_EQ(window->Button(IdCollapse)->Looks().normal, kExpandLooks.normal);
  EXPECT_EQ(window->Button(IdShowHint)->GetPosition(),
            wxPoint(kShowHintPlace.x, kShowHintPlace.y - kCollapseOffset));
  const Bitmap collapsed = tallowin::testing::CaptureWindow(window);
  tallowin::testing::SaveScreenshot(collapsed, "main-window-collapsed");
  EXPECT_EQ(expanded.Height() - collapsed.Height(), kCollapseOffset);

  window->OnCollapse();
  EXPECT_TRUE(window->IsExpanded());
  EXPECT_EQ(window->GetClientSize(), wxSize(kSkinSize.x, kSkinSize.y));
  EXPECT_TRUE(window->Button(IdShowHint)->IsEnabled());
  EXPECT_EQ(window->Button(IdCollapse)->Looks().normal, kCollapseLooks.normal);
  EXPECT_EQ(window->Button(IdShowHint)->GetRect(), Place(kShowHintPlace));
}

TEST_F(MainWindowTest, ShowHintStaysOffWhileCollapsedWhenPlayStops) {
  Open();
  window->OnCollapse();
  window->ShowAutoPlayState(true);
  EXPECT_FALSE(window->Button(IdPlayHint)->IsEnabled());
  EXPECT_EQ(window->Button(IdAutoPlay)->Looks().normal, kAutoPlayStopLooks.normal);
  window->ShowAutoPlayState(false);
  EXPECT_TRUE(window->Button(IdPlayHint)->IsEnabled());
  EXPECT_FALSE(window->Button(IdShowHint)->IsEnabled());
  window->OnCollapse();
  EXPECT_TRUE(window->Button(IdShowHint)->IsEnabled());
}

TEST_F(MainWindowTest, LargeFontsGrowTheWindowAndTheDisplay) {
  Open(240);  // 120 dots per inch
  EXPECT_EQ(window->GetClientSize(), wxSize(233, 387));
  EXPECT_EQ(window->Display().GetRect(), wxRect(8, 11, 220, 180));
  // The status slots follow the bottom-right corner.
  EXPECT_EQ(window->StatusRects()[0], StatusTextRects(233, 387)[0]);
}

TEST_F(MainWindowTest, MinimisingWithoutATrayHostLeavesTheWindowOnTheTaskbar) {
  tallowin::testing::WriteFile(folder.File("Marrowick.ini"), "[GENERAL]\nMinimizeToTray:=1\n");
  Open();
  ASSERT_TRUE(window->CurrentSettings().MinimizeToTray);
  tallowin::testing::CaptureWindow(window);
  window->MinimizeWindow();
  tallowin::testing::Pump(400);
  EXPECT_FALSE(window->IsTimerRunning(TimerHideToTray));
  if (!wxTaskBarIcon::IsAvailable()) {
    EXPECT_FALSE(window->InTray());
    EXPECT_TRUE(window->IsShown());
  } else {
    EXPECT_TRUE(window->InTray());
    window->RestoreFromTray();
    EXPECT_TRUE(window->IsShown());
  }
  EXPECT_FALSE(window->InTray());
}

TEST_F(MainWindowTest, MinimisingWithATrayHostHidesToTheTrayAndRestores) {
  tallowin::testing::WriteFile(folder.File("Marrowick.ini"), "[GENERAL]\nMinimizeToTray:=1\n");
  ChildProcess trayer({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel",
                       "--width", "60", "--height", "24"});
  ASSERT_TRUE(trayer.Running());
  for (int i = 0; i < 40 && !wxTaskBarIcon::IsAvailable(); ++i) tallowin::testing::Pump(50);
  ASSERT_TRUE(wxTaskBarIcon::IsAvailable());
  Open();
  tallowin::testing::CaptureWindow(window);
  window->MinimizeWindow();
  tallowin::testing::Pump(400);
  EXPECT_TRUE(window->InTray());
  EXPECT_FALSE(window->IsShown());
  EXPECT_STREQ(kTrayTip, "Tallowin");
  window->RestoreFromTray();
  tallowin::testing::Pump(100);
  EXPECT_TRUE(window->IsShown());
  EXPECT_FALSE(window->InTray());
}

// Both report windows, opened from their menus: titled for what they do,
// saving to the user's data folder, and the game watch rests while one is
// open (the activity text stays as it was) and works again afterwards.
TEST_F(MainWindowTest, ReportWindowsAreTitledForWhatTheyDoAndRestTheGameWatch) {
  ::setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
  Open();
  const struct {
    int menu;
    const char* title;
  } cases[] = {{IdMenuBugReport, "Report a problem"}, {IdMenuRequestFeature, "Request a feature"}};
  for (const auto& c : cases) {
    std::string title, savesTo, activityWhileOpen, windowClass;
    wxTheApp->CallAfter([&] {
      for (wxWindow* top : wxTopLevelWindows) {
        auto* report = dynamic_cast<BugReportDialog*>(top);
        if (report == nullptr) continue;
        title = report->GetTitle().utf8_string();
        savesTo = report->Folder();
        // The desktop lists the new window a moment after it shows.
        for (int i = 0; i < 60 && windowClass.empty(); ++i) {
          for (WindowId w : platform->Windows().TopLevelWindows())
            if (platform->Windows().WindowTitle(w) == c.title)
              windowClass = platform->Windows().WindowClass(w);
          if (windowClass.empty()) tallowin::testing::Pump(50);
        }
        window->SetStatusText(StatusActivity, "writing a report");
        window->OnTimer(TimerGameWatch);
        activityWhileOpen = window->StatusText(StatusActivity);
        report->EndModal(wxID_CANCEL);
      }
    });
    wxCommandEvent menu(wxEVT_MENU, c.menu);
    window->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(windowClass, "libBRDlg") << c.title;
    EXPECT_EQ(savesTo, folder.File("data") + "/tallowin/reports");
    EXPECT_EQ(activityWhileOpen, "writing a report") << c.title;
    // The desktop sees the closed window go a moment later.
    bool resumed = false;
    for (int i = 0; i < 40 && !resumed; ++i) {
      tallowin::testing::Pump(50);
      window->OnTimer(TimerGameWatch);
      resumed = window->StatusText(StatusActivity) != "writing a report";
    }
    EXPECT_TRUE(resumed) << c.title;
  }
  ::unsetenv("XDG_DATA_HOME");
}

// What a problem report holds from the window: its kind, the version, the
// settings in use, and no game picture or screen while no game is known. The
// report borrows the settings note's slot and gives the note back.
TEST_F(MainWindowTest, AProblemReportHoldsTheFactsAndKeepsTheSettingsNote) {
  ::setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);
  const std::string path = folder.File("Marrowick.ini");
  tallowin::testing::WriteFile(path, "[SPEED]\nPlaySpeed:=7\n");
  ASSERT_EQ(::truncate(path.c_str(), off_t{200} << 20), 0);
  Open();
  ASSERT_EQ(window->StatusText(kSettingsNoteSlot), kSettingsNotReadNote);
  window->CurrentSettings().PlaySpeed = 9;
  ReportFacts facts;
  bool opened = false;
  wxTheApp->CallAfter([&] {
    for (wxWindow* top : wxTopLevelWindows) {
      if (auto* report = dynamic_cast<BugReportDialog*>(top)) {
        opened = true;
        facts = report->Facts();
        report->EndModal(wxID_CANCEL);
      }
    }
  });
  wxCommandEvent menu(wxEVT_MENU, IdMenuBugReport);
  window->GetEventHandler()->ProcessEvent(menu);
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(opened);
  EXPECT_EQ(facts.kind, "problem");
  EXPECT_EQ(facts.version, kVersion);
  EXPECT_EQ(facts.settings.PlaySpeed, 9);
  EXPECT_EQ(facts.screen, "");  // no game found yet
  EXPECT_TRUE(facts.gameWindow.Empty());
  EXPECT_EQ(window->StatusText(kSettingsNoteSlot), kSettingsNotReadNote);
}

// The games of this run won and lost, under the games count.
TEST_F(MainWindowTest, TheStatusShowsGamesWonAndLost) {
  Open();
  EXPECT_EQ(window->StatusText(StatusWonLost), "Won: 0  Lost: 0");
  GameRecord won;
  won.won = true;
  GameRecord lost;
  for (const GameRecord& record : {won, won, lost}) window->OnGameCounted(1, record);
  EXPECT_EQ(window->StatusText(StatusWonLost), "Won: 2  Lost: 1");
  // An abandoned deal is neither won nor lost, here as in the history.
  GameRecord abandoned;
  abandoned.abandoned = true;
  abandoned.cardsLeft = 8;
  window->OnGameCounted(3, abandoned);
  EXPECT_EQ(window->StatusText(StatusWonLost), "Won: 2  Lost: 1  Abandoned: 1");
  const HistoryFile history = LoadHistory(window->HistoryPath());
  const HistorySummary summary = SummarizeHistory(history, std::chrono::system_clock::now());
  EXPECT_EQ(WonLostText(static_cast<int>(summary.allWon), static_cast<int>(summary.allLost),
                        static_cast<int>(summary.allAbandoned)),
            window->StatusText(StatusWonLost));
  tallowin::testing::SaveScreenshot(tallowin::testing::CaptureWindow(window),
                                    "main-window-won-lost");
}

// Auto-play holds the user's auto-play lock while on; while another copy
// holds it, neither AutoPlay nor Play Hint starts and the status says why.
TEST_F(MainWindowTest, AutoPlayHoldsTheLockAndYieldsToACopyThatPlays) {
  Open();
  const std::string lock = folder.File("run/autoplay.lock");
  window->ShowAutoPlayState(true);
  EXPECT_FALSE(FileLock(lock).Held());
  window->ShowAutoPlayState(false);
  EXPECT_TRUE(FileLock(lock).Held());

  FileLock other(lock);
  ASSERT_TRUE(other.Held());
  for (int button : {IdAutoPlay, IdPlayHint}) {
    window->SetStatusText(StatusActivity, "idle");
    wxCommandEvent press(wxEVT_BUTTON, button);
    window->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(window->StatusText(StatusActivity), "Another copy is playing") << button;
  }
  EXPECT_FALSE(window->IsTimerRunning(TimerPlayTick));
}

// A later copy rings the first one's bell; the first comes forward.
TEST_F(MainWindowTest, ALaterCopyBringsTheFirstForward) {
  Open();
  window->Show();
  tallowin::testing::CaptureWindow(window);
  SingleInstance first(folder.File("run"));
  ASSERT_TRUE(first.IsFirst());
  int calls = 0;
  ComeForwardWatch watch(first, [&] {
    ++calls;
    window->ComeForward();
  });
  window->Iconize(true);
  tallowin::testing::Pump(300);

  SingleInstance later(folder.File("run"));
  EXPECT_FALSE(later.IsFirst());
  ASSERT_TRUE(later.AskFirstToComeForward());
  for (int i = 0; i < 40 && calls == 0; ++i) tallowin::testing::Pump(50);
  EXPECT_EQ(calls, 1);
  tallowin::testing::Pump(300);
  EXPECT_TRUE(window->IsShown());
  EXPECT_FALSE(window->IsIconized());
}

}  // namespace
}  // namespace tallowin
