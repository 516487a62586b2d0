// The window takes its desktop backend as tallowin-play does: from
// TALLOWIN_PLATFORM and WAYLAND_DISPLAY, saying on standard error which one
// it took. Runs the built program on the test's X display.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace tallowin {
namespace {

using testing::TempFolder;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The window program with its own folders, the given desktop variables and
// standard error to a file; ended when the test is done with it.
class WindowRun {
 public:
  WindowRun(const TempFolder& folder, std::optional<std::string> platform,
            std::optional<std::string> waylandDisplay)
      : errFile_(folder.File("err")) {
    // The caller's environment without the variables this run sets.
    auto SetHere = [](const std::string& entry) {
      for (const char* name : {"TALLOWIN_PLATFORM=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=",
                               "XDG_STATE_HOME=", "XDG_DATA_HOME=", "DBUS_SESSION_BUS_ADDRESS="})
        if (entry.rfind(name, 0) == 0) return true;
      return false;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (!SetHere(*e)) env.emplace_back(*e);
    if (platform) env.push_back("TALLOWIN_PLATFORM=" + *platform);
    if (waylandDisplay) env.push_back("WAYLAND_DISPLAY=" + *waylandDisplay);
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_STATE_HOME", "XDG_DATA_HOME"})
      env.push_back(std::string(name) + "=" + folder.path());
    // A session bus that is not there: the portal cannot be reached.
    env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder.File("no-bus"));
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string program = std::string(BIN_DIR) + "/tallowin";
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~WindowRun() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  // Waits up to `seconds` for the program to end or, unless `text` is empty,
  // for its standard error to hold `text`; the exit status once it ended.
  std::optional<int> WaitFor(const std::string& text, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      if (exited_ || (!text.empty() && Err().find(text) != std::string::npos)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return exited_ ? std::optional<int>(status_) : std::nullopt;
  }
  std::string Err() const { return ReadFile(errFile_); }
  bool Started() const { return pid_ > 0; }

 private:
  std::string errFile_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

TEST(WindowBackendChoice, TheWindowTakesTheBackendAsThePlayerDoes) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  struct Case {
    const char* what;
    std::optional<std::string> platform;
    std::optional<std::string> waylandDisplay;
    const char* said;  // on standard error
    bool starts;       // the window stays up
  };
  const Case cases[] = {
      {"the native backend forced where it cannot start", "wayland", std::nullopt,
       "tallowin: TALLOWIN_PLATFORM=wayland, but the native Wayland backend cannot start", false},
      {"a Wayland session whose compositor is not there: XWayland's display", std::nullopt,
       "tallowin-test-no-compositor", "tallowin: X11 backend (the compositor", true},
      {"X11 forced in a Wayland session", "x11", "tallowin-test-no-compositor",
       "tallowin: X11 backend", true},
      {"the desktop portal forced where there is none", "portal", std::nullopt,
       "tallowin: TALLOWIN_PLATFORM=portal, but the desktop portal backend cannot start", false},
      {"a misspelt choice is said", "wayland1", std::nullopt,
       "TALLOWIN_PLATFORM is x11, wayland or portal, not wayland1", true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WindowRun run(folder, c.platform, c.waylandDisplay);
    ASSERT_TRUE(run.Started()) << c.what;
    const std::optional<int> status = run.WaitFor(c.starts ? c.said : "", 20);
    EXPECT_NE(run.Err().find(c.said), std::string::npos) << c.what << ": " << run.Err();
    if (c.starts) {
      EXPECT_FALSE(status) << c.what << " ended with " << status.value_or(-1);
    } else {
      EXPECT_EQ(status, std::optional<int>(1)) << c.what;
    }
  }
}

}  // namespace
}  // namespace tallowin
