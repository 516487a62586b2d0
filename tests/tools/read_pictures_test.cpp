// tallowin-read PICTURE...: each picture is read on its own, so its record
// does not depend on the pictures read before it.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "resources/picture_file.h"
#include "temp_folder.h"

namespace tallowin {
namespace {

using testing::ReadFile;
using testing::TempFolder;

class ReadPicturesTest : public ::testing::Test {
 protected:
  // The records tallowin-read prints for `pictures`, one per line.
  std::vector<std::string> Records(const std::vector<std::string>& pictures) const {
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" READ_PROGRAM "'";
    for (const std::string& picture : pictures) command += " '" + picture + "'";
    command += " >'" + folder_.File("out.txt") + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << command;
    std::istringstream out(ReadFile(folder_.File("out.txt")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    return lines;
  }

  // A capture of the table's page in a browser whose page area is wider
  // than the game's page (Firefox's): the page moved right by 100 pixels
  // on the page's own background, its house icon at the capture's right
  // edge. The reader sizes such a page once it has seen the icon.
  std::string WidePage() const {
    const Bitmap page = LoadPictureFile(TABLE_FIXTURES "/table.png");
    constexpr int kShift = 100;
    Bitmap wide(page.Width() + kShift, page.Height());
    for (int y = 0; y < wide.Height(); ++y) {
      for (int x = 0; x < wide.Width(); ++x)
        wide.SetPixel(x, y, x < kShift ? page.Pixel(0, y) : page.Pixel(x - kShift, y));
    }
    const std::string path = folder_.File("wide.png");
    EXPECT_TRUE(SavePngFile(wide, path));
    return path;
  }

  TempFolder folder_;
};

TEST_F(ReadPicturesTest, APictureGetsTheSameRecordWhateverWasReadBefore) {
  const std::string table = TABLE_FIXTURES "/table.png";
  const std::string wide = WidePage();
  const std::string between = TABLE_FIXTURES "/between-6b.png";
  const std::string dialog = TABLE_FIXTURES "/continue-a.png";
  const std::string aisleriot = AISLERIOT_FIXTURES "/deal_800x600.png";
  // The wide page alone is read as the game's table with its cards.
  const std::vector<std::string> alone = Records({wide});
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_NE(alone[0].find(R"("screenId":3,)"), std::string::npos) << alone[0];
  EXPECT_NE(alone[0].find(R"("cards":[{"rank":)"), std::string::npos) << alone[0];

  const std::vector<std::vector<std::string>> runs = {
      {wide, wide, wide},
      {table, wide, table, wide},
      {between, dialog},
      {aisleriot, wide, aisleriot},
  };
  for (const std::vector<std::string>& run : runs) {
    std::string names;
    for (const std::string& picture : run) names += " " + picture.substr(picture.rfind('/') + 1);
    SCOPED_TRACE(names);
    const std::vector<std::string> records = Records(run);
    ASSERT_EQ(records.size(), run.size());
    for (std::size_t i = 0; i < run.size(); ++i) {
      const std::vector<std::string> own = Records({run[i]});
      ASSERT_EQ(own.size(), 1u);
      EXPECT_EQ(records[i], own[0]) << "picture " << i + 1;
    }
  }
}

}  // namespace
}  // namespace tallowin
