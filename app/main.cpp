// tallowin: the desktop assistant's main window.
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <wx/app.h>
#include <wx/stdpaths.h>

#include "app/main_window.h"
#include "app/single_instance.h"
#include "base/command_line.h"
#include "base/geometry.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/platform.h"
#include "platform/user_folders.h"

namespace tallowin {
namespace {

constexpr std::string_view kUsage = "usage: tallowin [--position=X,Y]\n";

constexpr std::string_view kDetails =
    "\n"
    "The TriPeaks assistant's window: finds the game on the desktop, reads the cards,\n"
    "shows the best play as a hint or plays it. It plays TriPeaks in a browser window\n"
    "(the practice table that comes with it, or the web game it stands for) and\n"
    "Aisleriot's Triple Peaks: Aisleriot's while its window shows, else the browser's.\n"
    "One window runs per user: starting it again brings the running one to the front.\n"
    "In a Wayland session it takes the native Wayland backend when the compositor\n"
    "offers it (sway and other wlroots desktops), in GNOME and KDE the desktop\n"
    "portal, else XWayland's X display. TALLOWIN_PLATFORM=wayland forces the native\n"
    "backend, TALLOWIN_PLATFORM=portal the desktop portal, TALLOWIN_PLATFORM=x11 the\n"
    "X display (for a browser on XWayland it keeps hold-to-stop).\n"
    "\n"
    "  --position=X,Y  place the window at X, Y of the screen\n"
    "  --help          print this help and exit\n"
    "  --version       print the version and exit\n"
    "\n"
    "Exit status: 0 closed, 1 the window could not start (no X display, or no\n"
    "desktop backend), 2 a usage error (what was wrong, then the usage).\n";

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "--position=X,Y" -> the point; nothing for any other text.
std::optional<Point> ParsePosition(std::string_view arg) {
  constexpr std::string_view kPrefix = "--position=";
  if (!arg.starts_with(kPrefix)) return std::nullopt;
  arg.remove_prefix(kPrefix.size());
  const auto comma = arg.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const auto x = ParseInt(arg.substr(0, comma));
  const auto y = ParseInt(arg.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return Point{*x, *y};
}

// What is wrong with the argument `arg`, when it is not a place.
std::string ArgumentProblem(std::string_view arg) {
  if (arg == "--position" || arg.starts_with("--position="))
    return "--position takes X,Y, two whole numbers joined to it by \"=\" "
           "(--position=100,50), not \"" +
           std::string(arg) + "\"";
  return UnexpectedArgument(arg);
}

// The window's place from the command line, read before the toolkit starts.
std::optional<Point> StartPosition;
// This copy's claim to be the only window, taken before the toolkit starts.
SingleInstance* Instance = nullptr;

}  // namespace

class TallowinApp : public wxApp {
 public:
  bool OnInit() override {
    // The toolkit has connected to the display by now; the desktop's own
    // connection comes second, so the toolkit keeps its error handling. The
    // backend is chosen as tallowin-play chooses it; the toolkit itself may
    // run on XWayland inside a Wayland session.
    DesktopPlatform desktop = OpenDesktopPlatform();
    if (!desktop.note.empty()) std::fprintf(stderr, "tallowin: %s\n", desktop.note.c_str());
    if (!desktop.platform) return false;
    platform_ = std::move(desktop.platform);
    // Waits between clicks keep the window alive.
    platform_->Host().SetMessagePump([] { wxTheApp->Yield(true); });
    SetAppName("tallowin");
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // The toolkit owns and destroys its top-level windows.
    auto* window = new MainWindow(*platform_, MainWindow::Options{});
    if (StartPosition) {
      window->Move(StartPosition->x, StartPosition->y);
    } else {
      window->PlaceBesideGame();
    }
    window->Show();
    if (Instance != nullptr) {
      comeForward_ = std::make_unique<ComeForwardWatch>(*Instance, [] {
        if (auto* top = dynamic_cast<MainWindow*>(wxTheApp->GetTopWindow())) top->ComeForward();
      });
    }
    return true;
  }

  int OnExit() override {
    comeForward_.reset();
    platform_.reset();
    return wxApp::OnExit();
  }

 private:
  std::unique_ptr<Desktop> platform_;
  std::unique_ptr<ComeForwardWatch> comeForward_;
};

}  // namespace tallowin

wxIMPLEMENT_APP_NO_MAIN(tallowin::TallowinApp);

// The options are answered before the toolkit starts, so --help and
// --version work without a display.
int main(int argc, char** argv) {
  using namespace tallowin;
  if (const auto status = AnswerHelpOrVersion(argc, argv, "tallowin", kUsage, kDetails))
    return *status;
  for (int i = 1; i < argc; ++i) {
    StartPosition = ParsePosition(argv[i]);
    if (!StartPosition) return UsageError("tallowin", ArgumentProblem(argv[i]), kUsage);
  }
  // A second copy hands over to the first and goes.
  SingleInstance instance(UserRuntimeFolder());
  if (!instance.IsFirst()) {
    if (instance.AskFirstToComeForward()) return 0;
    std::fputs("tallowin: another copy is running but does not answer\n", stderr);
    return 1;
  }
  Instance = &instance;
  // The toolkit gives -1 when it cannot start (no display): status 1.
  return wxEntry(argc, argv) == 0 ? 0 : 1;
}
