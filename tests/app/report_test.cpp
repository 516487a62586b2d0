/*
 * Checks the report writer: the text and picture WriteReport saves, the cases where it returns an
 * empty path, the folder ReportFolder derives from the environment, and the window titles. Tests
 * that write do so in a temporary folder of their own. The folder test changes HOME and
 * XDG_DATA_HOME for the whole process, so it must put them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/bug_report.h"
#include "resources/picture_file.h"
#include "temp_folder.h"

namespace tallowin {
namespace {

using testing::ReadFile;
using testing::TempFolder;

TEST(ReportTest, WritesTheUsersWordsTheFactsAndTheGamePicture) {
  TempFolder folder;
  ReportFacts facts;
  facts.kind = "problem";
  facts.version = "6.4";
  facts.game = "table";
  facts.screen = "3:262,100";
  // Of the settings only this one is changed; the SoundFile line expected below comes from the
  // defaults, so unchanged settings are reported too.
  facts.settings.PlaySpeed = 7;
  facts.gameWindow = Bitmap(8, 6);
  const std::string where = folder.File("reports");
  const std::string path = WriteReport(where, "It clicked the wrong card.", facts);
  ASSERT_FALSE(path.empty());
  const std::string text = ReadFile(path);
  for (const char* part : {"Kind: problem", "Version: 6.4", "Game: table", "Screen: 3:262,100",
                           "PlaySpeed=7", "SoundFile=Marrowick.wav", "It clicked the wrong card."})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  // The picture lies beside the text file: the same path with its four-character extension cut off
  // and -game.png added.
  const std::string picture = path.substr(0, path.size() - 4) + "-game.png";
  EXPECT_EQ(LoadPictureFile(picture).Width(), 8);
  // A second report in the same second gets a name of its own.
  const std::string second = WriteReport(where, "again", facts);
  EXPECT_NE(second, path);
  EXPECT_NE(ReadFile(second).find("again"), std::string::npos);
}

TEST(ReportTest, NoGameWindowAndAnUnwritableFolder) {
  TempFolder folder;
  ReportFacts facts;
  const std::string path = WriteReport(folder.path(), "", facts);
  ASSERT_FALSE(path.empty());
  EXPECT_NE(ReadFile(path).find("Game window picture: none"), std::string::npos);
  EXPECT_NE(ReadFile(path).find("Screen: not found"), std::string::npos);
  testing::WriteFile(folder.File("file"), "x");
  // A regular file cannot hold a folder, so this fails even for root, whom a permission check
  // would not stop.
  EXPECT_EQ(WriteReport(folder.File("file") + "/sub", "", facts), "");
  EXPECT_EQ(WriteReport("", "", facts), "");  // no home folder: nowhere to save
}

// Reports are kept in the user's data folder, as the README says.
TEST(ReportTest, ReportsGoToTheUsersDataFolder) {
  const char* home = std::getenv("HOME");
  const char* data = std::getenv("XDG_DATA_HOME");
  // The text is copied because setenv may invalidate what getenv returned. The old pointers are
  // only tested for null later, to tell an unset variable from an empty one.
  const std::string savedHome = home ? home : "", savedData = data ? data : "";
  // A relative XDG_DATA_HOME is passed over in favour of HOME. With neither variable set the
  // folder is empty, which WriteReport answers with an empty path.
  const struct {
    const char* home;
    const char* data;
    std::string folder;
  } cases[] = {
      {"/home/ann", nullptr, "/home/ann/.local/share/tallowin/reports"},
      {"/home/ann", "/data", "/data/tallowin/reports"},
      {"/home/ann", "relative", "/home/ann/.local/share/tallowin/reports"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    c.data ? ::setenv("XDG_DATA_HOME", c.data, 1) : ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(ReportFolder(), c.folder)
        << (c.home ? c.home : "-") << " " << (c.data ? c.data : "-");
  }
  home ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
  data ? ::setenv("XDG_DATA_HOME", savedData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

TEST(ReportTest, EachReportWindowIsTitledForWhatItDoes) {
  EXPECT_STREQ(ReportTitle("problem"), "Report a problem");
  EXPECT_STREQ(ReportTitle("feature"), "Request a feature");
}

}  // namespace
}  // namespace tallowin
