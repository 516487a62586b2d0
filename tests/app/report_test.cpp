#include <gtest/gtest.h>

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
  facts.screenId = 3;
  facts.origin = {262, 100};
  facts.settings.PlaySpeed = 7;
  facts.gameWindow = Bitmap(8, 6);
  const std::string where = folder.File("reports");
  const std::string path = WriteReport(where, "It clicked the wrong card.", facts);
  ASSERT_FALSE(path.empty());
  const std::string text = ReadFile(path);
  for (const char* part : {"Kind: problem", "Version: 6.4", "Screen: 3:262,100", "PlaySpeed=7",
                           "SoundFile=Marrowick.wav", "It clicked the wrong card."})
    EXPECT_NE(text.find(part), std::string::npos) << part;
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
  testing::WriteFile(folder.File("file"), "x");
  EXPECT_EQ(WriteReport(folder.File("file") + "/sub", "", facts), "");
}

}  // namespace
}  // namespace tallowin
