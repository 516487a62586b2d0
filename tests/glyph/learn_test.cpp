/*
 * Checks how TextRecog learns glyphs its table does not hold. A test draws small glyphs into
 * images_.WindowCapture, reads them with a table that knows only the L, and compares the text, the
 * log lines and the saved bitmaps. SetUp gives the recogniser its folder, log and context before
 * the first reading, and what one reading has learned is remembered in recog_ for the next. One
 * test turns a log line back into a table, and the last one checks how the folder is derived from
 * the program's path.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/debug_log.h"
#include "glyph_test_support.h"
#include "resources/picture_file.h"
#include "temp_folder.h"
#include "vision/image.h"
#include "vision/text_recog.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using glyph_test::kInk;
using glyph_test::kPaper;
using glyph_test::Picture;
using glyph_test::Record;
using glyph_test::Table;

constexpr WindowId kGameWindow = 77;
constexpr int kLetters = 3001;

const std::vector<std::string> kL = {".#...", ".#...", ".###."};
// Close to the L (80 %), but not a copy of it.
const std::vector<std::string> kShortL = {".#..", ".#..", ".##."};
const std::vector<std::string> kI = {".#.", ".#.", ".#."};

// Pictures side by side, one blank column apart, with a blank row above and
// below.
Bitmap Line(const std::vector<std::vector<std::string>>& glyphs) {
  // Only rows 1 to 3 are filled from a glyph, so each must be three rows high. A row gets one
  // extra column on the left and two on the right: a single kI gives 1 + 3 + 2 = 6 columns.
  std::vector<std::string> rows(5, ".");
  for (const auto& glyph : glyphs) {
    rows[0] += std::string(glyph.front().size(), '.');
    rows[4] += std::string(glyph.front().size(), '.');
    for (int y = 0; y < 3; ++y) rows[y + 1] += glyph[static_cast<std::size_t>(y)];
  }
  for (auto& row : rows) row += "..";
  return Picture(rows);
}

// A file that does not exist gives no lines, so a test can simply count them.
std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

// A run in its own folder: the program lives in <folder>/Rprog, so learned
// glyphs go to <folder>/unknown/, and the log is <folder>/log.txt.
class LearnTest : public ::testing::Test {
 protected:
  // The folder must exist beforehand, as learning does not create it. LearnFolder cuts the path at
  // its last capital R, the one of Rprog, and appends unknown/.
  void SetUp() override {
    fs::create_directory(folder_ / "unknown");
    recog_.SetLearnFolder(LearnFolder((folder_ / "Rprog").string()));
    recog_.SetLearnLog(DebugLog((folder_ / "log.txt").string()));
    recog_.SetContext(kGameWindow, 0, 0, kLetters);
  }

  // Right and bottom are inclusive, hence the - 1 to cover the whole capture.
  std::string Read(bool learn) {
    return recog_.ReadText(0, 0, images_.WindowCapture.Width() - 1,
                           images_.WindowCapture.Height() - 1, kInk, kPaper, 25, {.learn = learn});
  }

  std::vector<int> table_ = Table({{kLetters, 70, {Record(kL, -76)}}});
  ImageState images_;
  // Built from images_ and table_, which therefore have to be declared above it.
  TextRecog recog_{images_, table_};
  testing::TempFolder temp_;
  const fs::path folder_{temp_.path()};
};

TEST_F(LearnTest, SavesAndLogsEachDistinctUnreadGlyphOnce) {
  images_.WindowCapture = Line({kL, kShortL, kI, kShortL, kI});
  EXPECT_EQ(Read(false), "LL.L.");  // the short L passes the set's threshold
  EXPECT_EQ(Read(true), "L....");   // but learning accepts copies only

  std::uint32_t shortHash = 0;
  std::uint32_t iHash = 0;
  ASSERT_TRUE(HashBitmap(Picture(kShortL), shortHash));
  ASSERT_TRUE(HashBitmap(Picture(kI), iHash));
  const std::vector<std::string> expected = {
      "case 0x" + Hex(shortHash) + ": return 'new lett 1' ; ,1,1,2,0,1,1,2,0,1,2,1,0,-1",
      "case 0x" + Hex(iHash) + ": return 'new lett 2' ; ,1,1,1,0,1,1,1,0,1,1,1,0,-1"};
  EXPECT_EQ(Lines(folder_ / "log.txt"), expected);
  // The picture is saved with a blank column on each side but without the blank rows that Line()
  // adds.
  EXPECT_EQ(LoadPictureFile((folder_ / "unknown" / "new_lett_1.bmp").string()), Picture(kShortL));
  EXPECT_EQ(LoadPictureFile((folder_ / "unknown" / "new_lett_2.bmp").string()), Picture(kI));
  EXPECT_FALSE(fs::exists(folder_ / "unknown" / "new_lett_3.bmp"));

  // Later readings of the run learn nothing more.
  EXPECT_EQ(Read(true), "L....");
  EXPECT_EQ(Lines(folder_ / "log.txt").size(), 2u);
}

TEST_F(LearnTest, LoggedCodeBecomesATableRecord) {
  images_.WindowCapture = Line({kShortL});
  ASSERT_EQ(Read(true), ".");
  const auto lines = Lines(folder_ / "log.txt");
  ASSERT_EQ(lines.size(), 1u);

  // Drop the leading comma, put the character's code in place of the -1.
  std::string code = lines[0].substr(lines[0].find(" ; ,") + 4);
  // Checks the ending before the last two characters are overwritten; -77 is the code of M.
  ASSERT_EQ(code.substr(code.size() - 3), ",-1");
  code.replace(code.size() - 2, 2, "-77");
  std::vector<int> table = {kLetters, 70, 0};
  std::stringstream values(code);
  for (std::string value; std::getline(values, value, ',');) table.push_back(std::stoi(value));
  table.push_back(2000);

  TextRecog learned(images_, table);
  learned.SetContext(kGameWindow, 0, 0, kLetters);
  EXPECT_EQ(learned.ReadText(0, 0, images_.WindowCapture.Width() - 1,
                             images_.WindowCapture.Height() - 1, kInk, kPaper, 25),
            "M");
}

TEST_F(LearnTest, MissingFolderLosesThePictureButNotTheLogLine) {
  fs::remove(folder_ / "unknown");
  images_.WindowCapture = Line({kI, kI});
  EXPECT_EQ(Read(true), "..");
  EXPECT_FALSE(fs::exists(folder_ / "unknown"));
  EXPECT_EQ(Lines(folder_ / "log.txt").size(), 1u);
  // The glyph counts as learned although its picture was lost, so it is not logged again.
  EXPECT_EQ(Read(true), "..");
  EXPECT_EQ(Lines(folder_ / "log.txt").size(), 1u);
}

TEST(LearnFolder, ProgramPathUpToItsLastCapitalR) {
  // The text before the last R is kept even when the R ends the file name, giving
  // Tallowinunknown/. Without a capital R, or with an empty path, the folder is relative.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/opt/Rig/tallowin", "/opt/unknown/"},
      {"/a/Rb/Rc/tallowin", "/a/Rb/unknown/"},
      {"/home/ann/TallowinR", "/home/ann/Tallowinunknown/"},
      {"/usr/bin/tallowin", "unknown/"},
      {"", "unknown/"},
  };
  for (const auto& [path, folder] : cases) {
    EXPECT_EQ(LearnFolder(path), folder) << path;
  }
}

}  // namespace
}  // namespace tallowin
