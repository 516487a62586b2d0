/*
 * Runs the generated KWin scripts in node and checks both what they report and what they do to the
 * windows. A test describes a desktop as JSON, RunInNode passes it to the harness together with
 * the script, and the output comes back as the DBus calls made and the state left behind. The
 * argument of the call then goes through ParseWindowList, so the scripts and the parser are tested
 * against each other. Tests that run a script skip themselves without node; the refusal of bad
 * arguments needs only the script text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/kwin/kwin_windows.h"

// The window scripts run in node against a made-up KWin workspace
// (script_harness.js): what they send back is read as the backend reads it.

namespace tallowin::kwin {
namespace {

struct ScriptRun {
  std::vector<nlohmann::json> calls;  // what callDBus was given
  nlohmann::json after;               // the active window after the script
};

// Gives nothing when the pipe cannot be opened or a line of output is not JSON; the second case
// also records a test failure with the whole output.
std::optional<ScriptRun> RunInNode(const std::string& script, const nlohmann::json& scenario) {
  // ctest runs the tests side by side: a file of this process's own.
  const std::string file =
      testing::TempDir() + "kwin_script_test_" + std::to_string(getpid()) + ".js";
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before node reads it.
  std::ofstream(file) << script;
  // Only this test's own file names and scenario go into the command line.
  std::string quoted = scenario.dump();
  std::string escaped = "'";
  // Inside single quotes the shell has no escape for a single quote, so each one closes the
  // string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : quoted) escaped += c == '\'' ? std::string("'\\''") : std::string(1, c);
  escaped += "'";
  // KWIN_SCRIPT_HARNESS has to be a string literal, as it is joined to its neighbours at compile
  // time. Error output is merged in, so a script error arrives as a line that is not JSON and
  // fails the test with its text.
  const std::string command = "node " KWIN_SCRIPT_HARNESS " " + escaped + " < '" + file + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string out;
  // A line longer than the buffer arrives in pieces, which are joined again in `out`; lines are
  // split only afterwards.
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  // Closing the pipe waits for node to end, so the script file is removed only after its last use.
  pipe.reset();
  std::remove(file.c_str());
  ScriptRun run;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    // Parsing without exceptions gives a discarded value for bad text. When the last line has no
    // newline, `end` is npos and substr takes the rest.
    const nlohmann::json line =
        nlohmann::json::parse(out.substr(start, end - start), nullptr, false);
    if (line.is_discarded()) {
      ADD_FAILURE() << "node said: " << out;
      return std::nullopt;
    }
    // A line with a "method" key is a DBus call; any other line is the final state, and a later
    // one replaces an earlier one.
    if (line.contains("method"))
      run.calls.push_back(line);
    else
      run.after = line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return run;
}

bool HaveNode() {
  return std::system("command -v node >/dev/null 2>&1") == 0;
}

// `frame` is x, y, width and height, unlike the Rect of a report, which holds right and bottom
// edges. The pid of 10 is what the move tests match against.
nlohmann::json Window(const char* id, int stacking, std::vector<int> frame) {
  return {{"internalId", id},          {"caption", std::string("window ") + id},
          {"resourceClass", "app"},    {"pid", 10},
          {"stackingOrder", stacking}, {"frameGeometry", frame},
          {"normalWindow", true},      {"desktop", 1}};
}

// Ids in KWin's full format, since the script generators return empty text for a malformed one.
constexpr const char* kA = "{00000000-0000-0000-0000-00000000000a}";
constexpr const char* kB = "{00000000-0000-0000-0000-00000000000b}";
constexpr const char* kC = "{00000000-0000-0000-0000-00000000000c}";
constexpr const char* kD = "{00000000-0000-0000-0000-00000000000d}";

// KWin 5.27: the list in the order the windows came, each window's place in
// the stacking its own property; a closing window left out; the content from
// the surface's buffer, cut to the frame.
nlohmann::json Kwin5Desktop() {
  // B is the active window but lies at the very back, so a script that took the front window for
  // the active one would be caught.
  nlohmann::json b = Window(kB, 0, {0, 0, 400, 300});
  b["bufferGeometry"] = {-10, 30, 420, 280};  // its own shadows past the frame's sides
  // D's place is between the panel and A, so it would show up second in the list if closing
  // windows were not left out.
  nlohmann::json d = Window(kD, 3, {0, 0, 10, 10});
  d["deleted"] = true;
  nlohmann::json panel = Window("{00000000-0000-0000-0000-0000000000ee}", 4, {0, 984, 1280, 40});
  panel["normalWindow"] = false;
  return {{"kwin", 5},
          {"active", kB},
          {"screen", {1280, 1024}},
          {"windows",
           {Window(kA, 2, {100, 100, 200, 200}), b, Window(kC, 1, {50, 50, 200, 200}), d, panel}}};
}

std::vector<std::string> Ids(const WindowReport& report) {
  std::vector<std::string> ids;
  for (const KwinWindow& window : report.windows) ids.push_back(window.uuid);
  return ids;
}

TEST(KwinScripts, ListFrontToBackByEachWindowsStacking) {
  if (!HaveNode()) GTEST_SKIP() << "no node";
  const auto run = RunInNode(ListingScript(":1.42", 5), Kwin5Desktop());
  ASSERT_TRUE(run);
  ASSERT_EQ(run->calls.size(), 1u);
  const nlohmann::json& call = run->calls[0];
  EXPECT_EQ(call["service"], ":1.42");
  EXPECT_EQ(call["path"], kCallbackPath);
  EXPECT_EQ(call["iface"], kCallbackInterface);
  EXPECT_EQ(call["method"], kCallbackMethod);
  // The argument is a string that itself holds JSON, so it is taken out as text and parsed a
  // second time.
  const auto report = ParseWindowList(call["args"][0].get<std::string>());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->sequence, 5u);
  EXPECT_EQ(report->screenWidth, 1280);
  EXPECT_EQ(report->screenHeight, 1024);
  // Stacking 4, 2, 1, 0 once D is gone. The scenario lists A, B, C, D and the panel, so passing
  // the windows on in their given order would fail here.
  ASSERT_EQ(Ids(*report),
            (std::vector<std::string>{"{00000000-0000-0000-0000-0000000000ee}", kA, kC, kB}));
  EXPECT_TRUE(report->windows[0].auxiliary);
  EXPECT_FALSE(report->windows[1].active);
  EXPECT_TRUE(report->windows[3].active);
  // The buffer spans -10 to 410 across and 30 to 310 down; cut to the 400 x 300 frame, that leaves
  // 0 to 400 and 30 to 300.
  EXPECT_EQ(report->windows[3].client, (Rect{0, 30, 400, 300}));
  EXPECT_EQ(report->windows[1].client, report->windows[1].frame);  // no buffer told
  for (const KwinWindow& window : report->windows) EXPECT_TRUE(window.shown) << window.uuid;
}

TEST(KwinScripts, ActivateTheWindowNamedAndReportItActive) {
  if (!HaveNode()) GTEST_SKIP() << "no node";
  nlohmann::json desktop = Kwin5Desktop();
  desktop["windows"][2]["minimized"] = true;  // C
  const auto run = RunInNode(ActivationScript(":1.42", 6, kC), desktop);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->after["active"], kC);
  EXPECT_EQ(run->after["minimized"], false);
  ASSERT_EQ(run->calls.size(), 1u);
  const auto report = ParseWindowList(run->calls[0]["args"][0].get<std::string>());
  ASSERT_TRUE(report);
  // B was active before, so a report taken before the activation would fail for both B and C.
  for (const KwinWindow& window : report->windows)
    EXPECT_EQ(window.active, window.uuid == kC) << window.uuid;

  // An id no window has activates nothing.
  const auto none = RunInNode(
      ActivationScript(":1.42", 7, "{00000000-0000-0000-0000-000000000999}"), Kwin5Desktop());
  // The id is well formed, so a script is generated and runs; it just finds no window to activate.
  ASSERT_TRUE(none);
  EXPECT_EQ(none->after["active"], kB);
}

// The move script moves the window named only when it is of the process
// named, keeps its size, and reports the windows after it.
TEST(KwinScripts, MoveOnlyTheNamedWindowOfTheProcessNamed) {
  if (!HaveNode()) GTEST_SKIP() << "no node";
  struct Case {
    const char* what;
    const char* uuid;
    long pid;
    std::vector<int> a;  // A's frame after the script
  };
  const Case cases[] = {
      {"its own window", kA, 10, {900, 32, 200, 200}},
      {"a window of another process", kA, 11, {100, 100, 200, 200}},
      {"an id no window has", "{00000000-0000-0000-0000-000000000999}", 10, {100, 100, 200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = RunInNode(MoveScript(":1.42", 8, c.uuid, c.pid, {900, 32}), Kwin5Desktop());
    ASSERT_TRUE(run);
    EXPECT_EQ(run->after["frames"][kA], c.a);
    // C has the same pid as A, so this catches a script that moves windows by process alone.
    EXPECT_EQ(run->after["frames"][kC], (std::vector<int>{50, 50, 200, 200}));
    // The report is sent even when no window was moved.
    ASSERT_EQ(run->calls.size(), 1u);
    const auto report = ParseWindowList(run->calls[0]["args"][0].get<std::string>());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->sequence, 8u);
    // A is second in the list, behind the panel. Its moved frame {900, 32, 200, 200} becomes the
    // edges {900, 32, 1100, 232}.
    EXPECT_EQ(report->windows[1].frame, (Rect{c.a[0], c.a[1], c.a[0] + c.a[2], c.a[1] + c.a[3]}));
  }
}

TEST(KwinScripts, NoMoveScriptForWhatCouldChangeItsText) {
  struct Case {
    const char* what;
    const char* service;
    const char* uuid;
    long pid;
    Point at;
  };
  // Each case spoils one argument of a call that is otherwise accepted, so the empty result can
  // only come from that argument.
  const Case cases[] = {
      {"a well-known name", "org.kde.KWin", kA, 10, {0, 0}},
      {"script text in the id", ":1.42", "{a\"); workspace.activeClient = null; (\"}", 10, {0, 0}},
      {"no process", ":1.42", kA, 0, {0, 0}},
      {"a negative process", ":1.42", kA, -4, {0, 0}},
      {"far off any screen", ":1.42", kA, 10, {1 << 20, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MoveScript(c.service, 1, c.uuid, c.pid, c.at), "") << c.what;
  // Shows that good arguments do give a script, and that a negative coordinate alone is no reason
  // to refuse.
  EXPECT_NE(MoveScript(":1.42", 1, kA, 10, {-20, 1000}), "");  // partly off the screen
}

// KWin 6's names: windowList, activeWindow, a window's list of desktops.
TEST(KwinScripts, TakeKwin6sNames) {
  if (!HaveNode()) GTEST_SKIP() << "no node";
  nlohmann::json here = Window(kA, 1, {0, 0, 100, 100});
  here["desktops"] = {1};
  nlohmann::json elsewhere = Window(kB, 0, {0, 0, 100, 100});
  elsewhere["desktops"] = {2};
  nlohmann::json everywhere = Window(kC, 2, {0, 0, 100, 100});
  // An empty list of desktops means the window is on all of them. array() is needed because plain
  // empty braces would not make an empty JSON list.
  everywhere["desktops"] = nlohmann::json::array();
  const nlohmann::json desktop = {{"kwin", 6},
                                  {"active", kA},
                                  {"current", 1},
                                  {"screen", {1920, 1080}},
                                  {"windows", {here, elsewhere, everywhere}}};
  const auto run = RunInNode(ActivationScript(":1.7", 9, kC), desktop);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->after["active"], kC);
  ASSERT_EQ(run->calls.size(), 1u);
  const auto report = ParseWindowList(run->calls[0]["args"][0].get<std::string>());
  ASSERT_TRUE(report);
  EXPECT_EQ(report->screenWidth, 1920);
  // Stacking 2, 1, 0. The window on the other desktop stays in the list and is only marked as not
  // shown.
  ASSERT_EQ(Ids(*report), (std::vector<std::string>{kC, kA, kB}));
  EXPECT_TRUE(report->windows[0].shown);
  EXPECT_TRUE(report->windows[0].active);
  EXPECT_TRUE(report->windows[1].shown);
  EXPECT_FALSE(report->windows[2].shown);  // on another desktop
}

}  // namespace
}  // namespace tallowin::kwin
