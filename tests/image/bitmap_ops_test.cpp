/*
 * Checks bitmap operations on small pictures built in memory: cropping, colour counting, reduction
 * to two colours, hashing and saving as BMP. The expected counts, colours and sizes follow by
 * arithmetic from the fixtures, so a changed rule shows up as a changed number. Where an operation
 * has both a return value and an output argument, the failure cases also pin what the output holds
 * afterwards. The tests that write files share a fixture with a temporary folder, and read the
 * results back as raw bytes or through LoadPictureFile.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "resources/picture_file.h"
#include "temp_folder.h"
#include "tests/image/image_fixtures.h"
#include "vision/image.h"

namespace tallowin {
namespace {

using testing::Distinct;
using testing::Filled;
using testing::WithPixels;

constexpr Colour kBlack = Rgb(0, 0, 0);

// Both corners are inclusive, so a crop is x2 - x1 + 1 wide and y2 - y1 + 1 high even where the
// source has no pixels. For "over the left and top", -3..2 by -2..1 gives 6 x 4, and source pixel
// (0, 0) lands at crop pixel (3, 2).
TEST(CropBitmap, AlwaysHasTheRectangleSizeWithBlackOutsideTheSource) {
  const Bitmap source = Distinct(8, 6);
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {"inside", 2, 1, 5, 4},
      {"one pixel", 7, 5, 7, 5},
      {"whole", 0, 0, 7, 5},
      {"over the right and bottom", 5, 3, 11, 9},
      {"over the left and top", -3, -2, 2, 1},
      {"wholly outside", 20, 20, 23, 22},
  };
  for (const Case& c : cases) {
    const Bitmap crop = CropBitmap(source, c.x1, c.y1, c.x2, c.y2);
    // The size must be asserted first: the loops below run over the crop's own size, so an empty
    // crop would pass them without a single comparison.
    ASSERT_EQ(BitmapSize(crop), (ImageSize{c.x2 - c.x1 + 1, c.y2 - c.y1 + 1})) << c.name;
    for (int y = 0; y < crop.Height(); ++y) {
      for (int x = 0; x < crop.Width(); ++x) {
        const int sx = c.x1 + x;
        const int sy = c.y1 + y;
        const Colour expected = source.Contains(sx, sy) ? source.Pixel(sx, sy) : kBlack;
        EXPECT_EQ(crop.Pixel(x, y), expected) << c.name << " at " << x << "," << y;
      }
    }
  }
}

// A rectangle that is inverted or too large gives an empty bitmap instead of a black one. The
// INT_MIN and INT_MAX rows need the size check to avoid int arithmetic, since x2 - x1 + 1 does not
// fit there.
TEST(CropBitmap, EmptyForRectanglesWithoutArea) {
  const Bitmap source = Distinct(8, 6);
  const int rects[][4] = {
      {5, 1, 4, 3},                          // inverted horizontally
      {1, 5, 3, 4},                          // inverted vertically
      {INT_MAX, 0, INT_MIN, 3},              // would overflow
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},  // absurdly large
      {0, 0, kMaxCropSide, 0},               // one column more than allowed
  };
  for (const auto& r : rects) {
    EXPECT_TRUE(CropBitmap(source, r[0], r[1], r[2], r[3]).Empty()) << r[0] << "," << r[2];
  }
  // An empty source is not a failure: the rectangle alone sets the size, so columns 0..2 and rows
  // 0..1 still give 3 x 2.
  EXPECT_EQ(BitmapSize(CropBitmap(Bitmap(), 0, 0, 2, 1)), (ImageSize{3, 2}));
}

// The tolerance is inclusive and applies to each channel separately, not to the sum of the
// differences: (205, 25, 0) is 50 off in total yet matches at 25. One channel beyond the tolerance
// is enough to rule a pixel out, as green does for (180, 26, 0).
TEST(CountColour, CountsPixelsWithinTheToleranceOnEveryChannel) {
  Bitmap bitmap = Filled(5, 4, Rgb(255, 255, 255));
  bitmap.SetPixel(0, 0, Rgb(180, 0, 0));
  bitmap.SetPixel(4, 3, Rgb(205, 25, 0));  // 25 off in red and green
  bitmap.SetPixel(2, 1, Rgb(180, 26, 0));  // 26 off in green
  bitmap.SetPixel(3, 1, Rgb(155, 0, 25));  // 25 off in red and blue
  EXPECT_EQ(CountColour(bitmap, Rgb(180, 0, 0), 0), 1);
  EXPECT_EQ(CountColour(bitmap, Rgb(180, 0, 0), 25), 3);
  EXPECT_EQ(CountColour(bitmap, Rgb(180, 0, 0), 26), 4);
  // The picture has 5 x 4 = 20 pixels, of which four were recoloured.
  EXPECT_EQ(CountColour(bitmap, Rgb(255, 255, 255), 0), 16);
  EXPECT_EQ(CountColour(Bitmap(), Rgb(0, 0, 0), 255), 0);
}

// Every function that takes a tolerance has to treat extreme values alike. INT_MAX and INT_MIN
// also catch code that adds the tolerance to a channel value or negates it, which would overflow.
TEST(Tolerance, BeyondTheChannelRangeMatchesEverythingAndBelowZeroNothing) {
  const Bitmap bitmap = Distinct(6, 4);
  const Bitmap needle = Filled(2, 2, Rgb(1, 2, 3));
  struct Case {
    int tolerance;
    bool everything;
  };
  for (const Case c :
       {Case{INT_MAX, true}, Case{256, true}, Case{-1, false}, Case{INT_MIN, false}}) {
    // Distinct(6, 4) has 24 pixels, so the count is all of them or none.
    EXPECT_EQ(CountColour(bitmap, Rgb(1, 2, 3), c.tolerance), c.everything ? 24 : 0);
    Bitmap reduced;
    EXPECT_EQ(MakeTwoColour(bitmap, Rgb(1, 2, 3), Rgb(9, 9, 9), reduced, c.tolerance),
              c.everything);
    Point found{77, 77};
    // The fuzzy search below succeeds even with a negative tolerance because its limit of 100
    // percent lets all the needle's pixels mismatch, whereas this exact search needs every one to
    // match.
    EXPECT_EQ(FindImage(bitmap, needle, found, c.tolerance), c.everything) << c.tolerance;
    EXPECT_EQ(FindImageFuzzy(bitmap, needle, found, 100, c.tolerance), true)
        << c.tolerance;  // all 4 may differ
    EXPECT_EQ(FindColour(bitmap, Rgb(1, 2, 3), found, 0, 0, 5, 3, 1, 0, true, c.tolerance),
              c.everything);
  }
}

// A pixel within the tolerance of the first colour becomes that colour, and all others become the
// second, however far they are from it. The result tells whether any pixel matched the first
// colour.
TEST(MakeTwoColour, ReducesEveryPixelToExactlyOneOfTheTwo) {
  constexpr Colour kA = Rgb(51, 51, 51);
  constexpr Colour kB = Rgb(255, 255, 255);
  Bitmap source = Filled(4, 3, Rgb(240, 250, 230));
  // The differences from A are 9, 11 and 0, so the largest one just fits the tolerance of 11 used
  // below.
  source.SetPixel(1, 1, Rgb(60, 40, 51));  // within 11 of A
  source.SetPixel(2, 2, Rgb(51, 51, 51));
  source.SetPixel(3, 0, Rgb(51, 51, 63));  // 12 off A
  const Bitmap expected = WithPixels(4, 3, kB, kA, {{1, 1}, {2, 2}});

  // The output starts with another size and other pixels, so equality with the expected picture
  // shows that both are replaced.
  Bitmap other = Distinct(2, 2);
  EXPECT_TRUE(MakeTwoColour(source, kA, kB, other, 11));
  EXPECT_EQ(other, expected);

  // Into its own handle: the source is replaced by the result.
  Bitmap same = source;
  EXPECT_TRUE(MakeTwoColour(same, kA, kB, same, 11));
  EXPECT_EQ(same, expected);

  Bitmap none;
  // False does not mean that the output was left alone: with no pixel near the first colour, it is
  // still filled with the second.
  EXPECT_FALSE(MakeTwoColour(source, Rgb(0, 200, 0), kB, none, 11));
  EXPECT_EQ(none, Filled(4, 3, kB));
  // An empty source also gives false, but clears the output, which held 4 x 3 pixels from the call
  // before.
  EXPECT_FALSE(MakeTwoColour(Bitmap(), kA, kB, none, 11));
  EXPECT_TRUE(none.Empty());
}

// The expected hashes are fixed numbers, so a change of algorithm, byte order or padding treatment
// fails here even if it is consistent with itself.
TEST(HashBitmap, FingerprintsThePixelBytesWithoutPadding) {
  std::uint32_t hash = 0;
  // Bytes "abc" in stored order blue, green, red.
  EXPECT_TRUE(HashBitmap(WithPixels(1, 1, Rgb('c', 'b', 'a'), 0, {}), hash));
  EXPECT_EQ(hash, 0xA6FFBCB0u);
  EXPECT_TRUE(HashBitmap(Filled(1, 1, kBlack), hash));
  EXPECT_EQ(hash, 0x6C9A2460u);

  // Rows are concatenated: one row of two pixels hashes as a column of two.
  constexpr Colour kFirst = Rgb(1, 2, 3);
  constexpr Colour kSecond = Rgb(200, 100, 50);
  // The row is stored as 6 pixel bytes and 2 of padding, the column as twice 3 pixel bytes and 1
  // of padding. The hashes can agree only if the padding is skipped after each row, not just at
  // the end.
  Bitmap row(2, 1);
  row.SetPixel(0, 0, kFirst);
  row.SetPixel(1, 0, kSecond);
  Bitmap column(1, 2);
  column.SetPixel(0, 0, kFirst);
  column.SetPixel(0, 1, kSecond);
  std::uint32_t rowHash = 0;
  // The two start out different, so that they cannot compare equal merely because neither was
  // written.
  std::uint32_t columnHash = 1;
  EXPECT_TRUE(HashBitmap(row, rowHash));
  EXPECT_TRUE(HashBitmap(column, columnHash));
  EXPECT_EQ(rowHash, columnHash);
  // Padding bytes never count, whatever they hold.
  column.Bytes()[3] = 0xEE;
  EXPECT_TRUE(HashBitmap(column, columnHash));
  EXPECT_EQ(rowHash, columnHash);

  // Failure still writes the output, replacing the earlier hash with all ones.
  EXPECT_FALSE(HashBitmap(Bitmap(), hash));
  EXPECT_EQ(hash, 0xFFFFFFFFu);
}

class ImageFiles : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (folder_ / name).string(); }

  // A file that cannot be opened reads as no bytes, so callers see a wrong size or content rather
  // than an error.
  static std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Must stay declared before folder_, whose initialiser reads its path; members are initialised
  // in declaration order.
  tallowin::testing::TempFolder temp_;
  const std::filesystem::path folder_{temp_.path()};
};

TEST_F(ImageFiles, SaveBitmapFileWritesAStandard24BitBmp) {
  const Bitmap bitmap = Distinct(5, 3);  // 15-byte rows padded to 16
  const std::string path = Path("glyph.bmp");
  ASSERT_TRUE(SaveBitmapFile(bitmap, path));

  const std::vector<std::uint8_t> file = ReadAll(path);
  // Reads a little-endian number by starting at its last byte and shifting towards the first. For
  // the file size of 102 the bytes 102, 0, 0, 0 give 102. It does not check bounds, so the size
  // assertion has to come before its first use.
  auto le = [&](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | file[at + i];
    return value;
  };
  ASSERT_EQ(file.size(), 54u + 16u * 3u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(le(2, 4), file.size());
  EXPECT_EQ(le(10, 4), 54u);  // pixels follow the two headers
  EXPECT_EQ(le(14, 4), 40u);  // info header size
  EXPECT_EQ(le(18, 4), 5u);
  EXPECT_EQ(le(22, 4), 3u);  // positive: bottom-up rows
  EXPECT_EQ(le(28, 2), 24u);
  EXPECT_EQ(le(30, 4), 0u);  // uncompressed

  // Another reader sees the same picture.
  EXPECT_EQ(LoadPictureFile(path), bitmap);
}

// Saved pictures never replace anything: neither a file nor a link at the
// name, nor the link's target.
TEST_F(ImageFiles, SaveBitmapFileWritesOnlyNewFiles) {
  const std::string existing = Path("existing.bmp");
  ASSERT_TRUE(SaveBitmapFile(Distinct(5, 3), existing));
  EXPECT_FALSE(SaveBitmapFile(Filled(1, 1, kBlack), existing));
  EXPECT_EQ(LoadPictureFile(existing), Distinct(5, 3));

  const std::string victim = Path("victim.txt");
  std::ofstream(victim) << "precious\n";
  const std::string link = Path("new_lett_1.bmp");
  std::filesystem::create_symlink(victim, link);
  EXPECT_FALSE(SaveBitmapFile(Distinct(2, 2), link));
  EXPECT_EQ(ReadAll(victim),
            (std::vector<std::uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's', '\n'}));
  // exists() follows links and reports a dangling one as absent, so a check of that kind before
  // writing would let the save through and create the target.
  const std::string dangling = Path("new_lett_2.bmp");
  std::filesystem::create_symlink(Path("absent.bmp"), dangling);
  EXPECT_FALSE(SaveBitmapFile(Distinct(2, 2), dangling));
  EXPECT_FALSE(std::filesystem::exists(Path("absent.bmp")));
}

// A refused save must leave no file behind, and a missing parent folder is an error, not something
// to create.
TEST_F(ImageFiles, SaveBitmapFileFailsWithoutPixelsOrFolder) {
  EXPECT_FALSE(SaveBitmapFile(Bitmap(), Path("empty.bmp")));
  EXPECT_FALSE(std::filesystem::exists(Path("empty.bmp")));
  EXPECT_FALSE(SaveBitmapFile(Distinct(2, 2), Path("missing/folder.bmp")));
}

}  // namespace
}  // namespace tallowin
