/*
 * Checks, on a fake desktop, which windows may be the game's and how a finder chooses among them.
 * The finder reads the window list of the same `fake` that the tests fill, where a window added
 * later lies in front of earlier ones. The origin {0, 0} means unknown and takes the frontmost
 * candidate unconfirmed; a known origin must be shown by the window before it is confirmed. The
 * confirmed window is remembered between calls, so the order of searches and window changes
 * matters.
 */
#include "vision/window_finder.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace tallowin {
namespace {

// Edges are left, top, right, bottom: the default is 900 wide and 700 high and contains the point
// (300, 200) that the confirmation tests use as origin.
FakeWindow Browser(Rect rect = {100, 50, 1000, 750}) {
  return FakeWindow{"Chromium", "TriPeaks - Chromium", rect};
}

class WindowFinderTest : public ::testing::Test {
 protected:
  FakePlatform fake;
  WindowFinder finder{fake.Windows()};
  // Starts as a value that is not kNoWindow, so a failed search passes only if it overwrites the
  // result.
  WindowId game = 12345;
};

struct CandidateCase {
  const char* what;
  FakeWindow window;
  bool candidate;
};

// A row changes one property of a window that otherwise passes, so a failure names the rule. Width
// must exceed 450 and height 400: 451 x 401 passes, while 450 x 800 and 800 x 400 each fail on one
// side alone.
TEST_F(WindowFinderTest, CandidateTest) {
  auto with = [](auto change) {
    FakeWindow w = Browser();
    change(w);
    return w;
  };
  const CandidateCase cases[] = {
      {"a browser", Browser(), true},
      {"a Firefox window", with([](FakeWindow& w) { w.className = "MozillaWindowClass"; }), true},
      {"451 x 401 is large enough", Browser({0, 0, 451, 401}), true},
      {"450 wide is too narrow", Browser({0, 0, 450, 800}), false},
      {"400 high is too low", Browser({0, 0, 800, 400}), false},
      {"hidden", with([](FakeWindow& w) { w.visible = false; }), false},
      {"minimised", with([](FakeWindow& w) { w.minimised = true; }), false},
      {"untitled", with([](FakeWindow& w) { w.title.clear(); }), false},
      {"a class that contains an excluded one",
       with([](FakeWindow& w) { w.className = "SysHeader32"; }), false},
      {"the support library's report window", with([](FakeWindow& w) { w.className = "libBRDlg"; }),
       false},
      {"class texts are matched with regard to case",
       with([](FakeWindow& w) { w.className = "sysheader32"; }), true},
      {"a store title with more words",
       with([](FakeWindow& w) { w.title = "Microsoft Store - Games"; }), false},
      {"a dock or panel", with([](FakeWindow& w) { w.auxiliary = true; }), false},
  };
  for (const CandidateCase& c : cases) {
    const WindowId id = fake.AddWindow(c.window);
    EXPECT_EQ(IsGameCandidate(fake.Windows(), id), c.candidate) << c.what;
    fake.DestroyWindow(id);
  }
}

TEST_F(WindowFinderTest, CandidatesKeepTheOrderFrontToBack) {
  const WindowId back = fake.AddWindow(Browser());
  fake.AddWindow(FakeWindow{"Panel", "panel", {0, 0, 1920, 30}});
  const WindowId front = fake.AddWindow(FakeWindow{"firefox", "Mozilla Firefox", {0, 0, 800, 600}});
  // The stale 99 must be gone afterwards: the list is replaced, not appended to.
  std::vector<WindowId> candidates{99};
  EXPECT_EQ(EnumerateCandidates(fake.Windows(), candidates), 2);
  EXPECT_EQ(candidates, (std::vector<WindowId>{front, back}));
}

TEST_F(WindowFinderTest, NoCandidateNoGameWindow) {
  fake.AddWindow(FakeWindow{"Shell_TrayWnd", "Taskbar", {0, 1040, 1920, 1080}});
  fake.AddWindow(FakeWindow{"xterm", "small", {0, 0, 300, 200}});
  EXPECT_FALSE(finder.FindGameWindow({0, 0}, game));
  EXPECT_EQ(game, kNoWindow);
}

TEST_F(WindowFinderTest, FrontmostCandidateTakenOnTrustWhileTheOriginIsUnknown) {
  fake.AddWindow(Browser());
  const WindowId front = fake.AddWindow(Browser({0, 0, 600, 500}));
  ASSERT_TRUE(finder.FindGameWindow({0, 0}, game));
  EXPECT_EQ(game, front);
  EXPECT_EQ(finder.ConfirmedWindow(), kNoWindow);
}

TEST_F(WindowFinderTest, OwnWindowsAreNeverTheGame) {
  const WindowId browser = fake.AddWindow(Browser());
  const WindowId own = fake.AddWindow(FakeWindow{"Tallowin", "Tallowin", {0, 0, 800, 600}});
  finder.AddOwnWindow(own);
  ASSERT_TRUE(finder.FindGameWindow({0, 0}, game));
  EXPECT_EQ(game, browser);
}

TEST_F(WindowFinderTest, KnownOriginConfirmsTheWindowThatShowsIt) {
  const WindowId browser = fake.AddWindow(Browser());
  fake.AddWindow(FakeWindow{"Page", "", {110, 80, 990, 740}}, browser);
  ASSERT_TRUE(finder.FindGameWindow({300, 200}, game));
  EXPECT_EQ(game, browser);
  EXPECT_EQ(finder.ConfirmedWindow(), browser);

  // Kept while usable, even behind another candidate.
  fake.AddWindow(Browser({0, 0, 1200, 900}));
  // The new window also covers (300, 200) and lies on top, so this search must not choose by the
  // origin again.
  ASSERT_TRUE(finder.FindGameWindow({300, 200}, game));
  EXPECT_EQ(game, browser);
}

TEST_F(WindowFinderTest, AnotherWindowOverTheOriginFailsTheConfirmation) {
  fake.AddWindow(Browser());
  // A window in front covers the origin point of the frontmost candidate.
  fake.AddWindow(Browser({0, 0, 900, 700}));
  fake.AddWindow(FakeWindow{"Popup", "popup", {250, 150, 400, 300}});  // small, not a candidate
  // (300, 200) lies in all three windows, but the popup is on top there; being no candidate it
  // confirms nothing, and the search does not fall back to a window behind it.
  EXPECT_FALSE(finder.FindGameWindow({300, 200}, game));
  EXPECT_EQ(game, kNoWindow);
  EXPECT_EQ(finder.ConfirmedWindow(), kNoWindow);
}

TEST_F(WindowFinderTest, AMinimisedConfirmedWindowIsDropped) {
  const WindowId browser = fake.AddWindow(Browser());
  ASSERT_TRUE(finder.FindGameWindow({300, 200}, game));
  ASSERT_EQ(finder.ConfirmedWindow(), browser);

  const WindowId other = fake.AddWindow(Browser({0, 0, 600, 500}));
  fake.Window(browser)->minimised = true;
  // The search that drops the confirmed window reports failure, although `other` already covers
  // the origin; it takes another call to find that one.
  EXPECT_FALSE(finder.FindGameWindow({300, 200}, game));
  EXPECT_EQ(game, kNoWindow);
  EXPECT_EQ(finder.ConfirmedWindow(), kNoWindow);

  // The next pass confirms the window that the origin shows now.
  EXPECT_TRUE(finder.FindGameWindow({300, 200}, game));
  EXPECT_EQ(game, other);
  EXPECT_EQ(finder.ConfirmedWindow(), other);
}

}  // namespace
}  // namespace tallowin
