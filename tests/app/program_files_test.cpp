/*
 * Checks how FindProgramFiles picks the practice table's script, its page and the guide, for a
 * program in an installed prefix and for one in a build tree, and how PracticeTableCommand builds
 * the browser's command line. The first test lays both trees out in one temporary folder, so a
 * choice from the wrong tree would name a file that does exist.
 */
#include "app/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace tallowin {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// A source tree and an installed prefix side by side: the program in the
// build tree takes the source tree's files, an installed one only its own.
TEST(ProgramFilesTest, AnInstalledProgramKeepsToItsInstalledFiles) {
  TempFolder root;
  const std::string source = root.File("src");
  const std::string prefix = root.File("prefix");
  for (const std::string& file :
       {source + "/scripts/table", source + "/table/index.html", source + "/docs/guide.html",
        prefix + "/share/tallowin/table/index.html", prefix + "/share/doc/tallowin/guide.html"}) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    WriteFile(file, "x");
  }
  std::filesystem::create_directories(prefix + "/bin");
  std::filesystem::create_directories(root.File("build/bin"));

  // The source tree's script exists and its folder is passed in, yet an installed program gets an
  // empty name, as its own prefix has no script.
  const ProgramFiles installed = FindProgramFiles(prefix + "/bin", true, source);
  EXPECT_EQ(installed.tableScript, "");
  EXPECT_EQ(installed.tablePage, prefix + "/share/tallowin/table/index.html");
  EXPECT_EQ(installed.guide, prefix + "/share/doc/tallowin/guide.html");

  const ProgramFiles built = FindProgramFiles(root.File("build/bin"), false, source);
  EXPECT_EQ(built.tableScript, source + "/scripts/table");
  EXPECT_EQ(built.tablePage, source + "/table/index.html");
  EXPECT_EQ(built.guide, source + "/docs/guide.html");

  // Nothing to open: empty names, not made-up ones.
  const ProgramFiles none = FindProgramFiles(root.File("build/bin"), true, source);
  // The flag says installed but nothing lies in a share folder beside build/bin, so the lookup
  // must not fall back on the source tree.
  EXPECT_EQ(none.tableScript, "");
  EXPECT_EQ(none.tablePage, "");
  EXPECT_EQ(none.guide, "");
}

TEST(ProgramFilesTest, TheTableOpensAtItsPlaceWhenThereIsOne) {
  using Command = std::vector<std::string>;
  EXPECT_EQ(
      PracticeTableCommand("/usr/share/tallowin/table/index.html", {848, 600}, Point{255, 20}),
      (Command{"chromium", "--app=file:///usr/share/tallowin/table/index.html?seed=1",
               "--window-size=848,600", "--window-position=255,20"}));
  // Without a position the argument is left out altogether, which leaves the place to the browser
  // or window manager.
  EXPECT_EQ(PracticeTableCommand("/t/index.html", {848, 600}, std::nullopt),
            (Command{"chromium", "--app=file:///t/index.html?seed=1", "--window-size=848,600"}));
}

}  // namespace
}  // namespace tallowin
