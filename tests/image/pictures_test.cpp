#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/picture_file.h"
#include "resources/resources.h"
#include "screen/image.h"
#include "tests/image/image_fixtures.h"

namespace tallowin {
namespace {

using testing::Distinct;

constexpr int kTestPicture = 60001;  // tests/image/pictures/60001.png

TEST(Pictures, EmbeddedPicturesAreFoundByIdAndDecoded) {
  const auto bytes = PictureBytes(kTestPicture);
  ASSERT_GE(bytes.size(), 8u);
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));

  const Bitmap picture = LoadTemplate(kTestPicture);
  ASSERT_EQ(BitmapSize(picture), (ImageSize{4, 3}));
  EXPECT_EQ(picture.Pixel(0, 0), Rgb(10, 20, 30));
  EXPECT_EQ(picture.Pixel(1, 1), Rgb(200, 100, 50));
  EXPECT_EQ(picture.Pixel(2, 1), Rgb(200, 100, 50));
  EXPECT_EQ(picture.Pixel(3, 2), Rgb(0, 255, 0));
  EXPECT_EQ(LoadPicture(kTestPicture), picture);
}

TEST(Pictures, MissingIdsGiveNothing) {
  for (int id : {0, 4242, 60002, -1}) {
    EXPECT_TRUE(PictureBytes(id).empty()) << id;
    EXPECT_TRUE(LoadPicture(id).Empty()) << id;
  }
  EXPECT_TRUE(LoadTemplate(4242).Empty());
  // Every picture of the program's own table has a distinct id.
  std::vector<int> ids;
  for (const EmbeddedPicture& p : ProgramPictures()) ids.push_back(p.id);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(Pictures, PngFilesRoundTripAndBadDataGivesEmpty) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pictures_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "odd.png").string();

  const Bitmap odd = Distinct(7, 5);  // rows padded in memory, not in the file
  ASSERT_TRUE(SavePngFile(odd, path));
  EXPECT_EQ(LoadPictureFile(path), odd);

  EXPECT_FALSE(SavePngFile(Bitmap(), (folder / "empty.png").string()));
  EXPECT_FALSE(SavePngFile(odd, (folder / "no/such/folder.png").string()));
  EXPECT_TRUE(LoadPictureFile((folder / "missing.png").string()).Empty());

  const std::vector<std::uint8_t> garbage{0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_TRUE(DecodePicture(garbage).Empty());
  EXPECT_TRUE(DecodePicture({}).Empty());
  const auto bytes = PictureBytes(kTestPicture);
  EXPECT_TRUE(DecodePicture(bytes.first(bytes.size() / 2)).Empty());  // cut short
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tallowin
