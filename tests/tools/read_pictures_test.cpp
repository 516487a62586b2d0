// tallowin-read PICTURE...: each picture is read on its own, so its record
// does not depend on the pictures read before it.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

  // The table's page in a larger page area, as a browser with a page area
  // larger than the game's page (Firefox's) shows it: `left`, `top`,
  // `right` and `bottom` pixels more of the page's own background around it.
  std::string PaddedPage(const std::string& name, int left, int top, int right, int bottom) const {
    const Bitmap page = LoadPictureFile(TABLE_FIXTURES "/table.png");
    Bitmap padded(page.Width() + left + right, page.Height() + top + bottom);
    for (int y = 0; y < padded.Height(); ++y) {
      for (int x = 0; x < padded.Width(); ++x) {
        const bool inside =
            x >= left && y >= top && x - left < page.Width() && y - top < page.Height();
        padded.SetPixel(x, y, inside ? page.Pixel(x - left, y - top) : page.Pixel(0, 0));
      }
    }
    const std::string path = folder_.File(name);
    EXPECT_TRUE(SavePngFile(padded, path));
    return path;
  }

  // The wide page of a Firefox capture: the table 100 pixels from the
  // left, its house icon at the capture's right edge.
  std::string WidePage() const { return PaddedPage("wide.png", 100, 0, 0, 0); }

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

// A page area larger than the game's page, on any side, is read where the
// game shows in it: the same screen, cards and waste as the page alone, the
// origin and the cards' points moved by the margin on the left and on top.
TEST_F(ReadPicturesTest, APageInALargerPageAreaIsReadWhereTheGameShows) {
  const nlohmann::json page = nlohmann::json::parse(Records({TABLE_FIXTURES "/table.png"}).at(0));
  ASSERT_EQ(page["screenId"], 3);
  ASSERT_EQ(page["cards"].size(), 10u);
  const struct {
    int left, top, right, bottom;
  } margins[] = {
      {0, 0, 0, 10},  {0, 0, 0, 100}, {0, 100, 0, 0},       {0, 50, 0, 50},
      {100, 0, 0, 0}, {0, 0, 100, 0}, {200, 100, 200, 100},
  };
  for (const auto& m : margins) {
    SCOPED_TRACE(::testing::Message()
                 << "margins " << m.left << " " << m.top << " " << m.right << " " << m.bottom);
    const std::string picture = PaddedPage("padded.png", m.left, m.top, m.right, m.bottom);
    nlohmann::json expected = page;
    expected["origin"] = {page["origin"][0].get<int>() + m.left,
                          page["origin"][1].get<int>() + m.top};
    for (nlohmann::json& card : expected["cards"]) {
      card["x"] = card["x"].get<int>() + m.left;
      card["y"] = card["y"].get<int>() + m.top;
    }
    const std::vector<std::string> records = Records({picture});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(records[0]), expected) << records[0];
  }
}

}  // namespace
}  // namespace tallowin
