/*
 * Checks pictures from two sources: those embedded in the program, found by id, and PNG or BMP
 * files read from disk. Valid input has to decode to exact pixels, and anything else to an empty
 * picture, with a reason where the function reports one. Small builders assemble PNG headers and
 * BMP files byte by byte, so that a case can claim a size or format that its data does not back
 * up. The file tests write these into a temporary folder and read them through ReadPictureFile.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/picture_file.h"
#include "resources/resources.h"
#include "temp_folder.h"
#include "tests/image/image_fixtures.h"
#include "vision/image.h"

namespace tallowin {
namespace {

using testing::Distinct;

constexpr int kTestPicture = 60001;            // tests/image/pictures/60001.png
constexpr int kInterlacedTestPicture = 60003;  // the same, interlaced

TEST(Pictures, EmbeddedPicturesAreFoundByIdAndDecoded) {
  const auto bytes = PictureBytes(kTestPicture);
  // Has to be an assertion that stops the test, because the comparison below reads 8 bytes without
  // checking the length.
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

  // The same picture stored interlaced (rows in seven passes) reads the same.
  EXPECT_EQ(LoadPicture(kInterlacedTestPicture), picture);
}

// The id 60002 lies between the two test pictures, so a lookup that settles for the nearest entry
// would be caught.
TEST(Pictures, MissingIdsGiveNothing) {
  for (int id : {0, 4242, 60002, -1}) {
    EXPECT_TRUE(PictureBytes(id).empty()) << id;
    EXPECT_TRUE(LoadPicture(id).Empty()) << id;
  }
  EXPECT_TRUE(LoadTemplate(4242).Empty());
  // Every picture of the program's own table has a distinct id.
  std::vector<int> ids;
  for (const EmbeddedPicture& p : ProgramPictures()) ids.push_back(p.id);
  // The order matters for the next check too: adjacent_find sees only neighbours, so it finds
  // every duplicate only in a sorted list.
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(Pictures, PngFilesRoundTripAndBadDataGivesEmpty) {
  const tallowin::testing::TempFolder temp;
  const std::filesystem::path folder = temp.path();
  const std::string path = (folder / "odd.png").string();

  const Bitmap odd = Distinct(7, 5);  // rows padded in memory, not in the file
  ASSERT_TRUE(SavePngFile(odd, path));
  EXPECT_EQ(LoadPictureFile(path), odd);

  EXPECT_FALSE(SavePngFile(Bitmap(), (folder / "empty.png").string()));
  EXPECT_FALSE(SavePngFile(odd, (folder / "no/such/folder.png").string()));
  EXPECT_TRUE(LoadPictureFile((folder / "missing.png").string()).Empty());

  // The first four bytes are those of a PNG, so a check of these alone would let this through.
  const std::vector<std::uint8_t> garbage{0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_TRUE(DecodePicture(garbage).Empty());
  EXPECT_TRUE(DecodePicture({}).Empty());
  const auto bytes = PictureBytes(kTestPicture);
  // The signature and the start of the data are intact here; a picture that ends early must not
  // come back partly filled.
  EXPECT_TRUE(DecodePicture(bytes.first(bytes.size() / 2)).Empty());  // cut short
}

// ---- Pictures from outside ------------------------------------------------

std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
  // Computes the CRC-32 that PNG uses over bytes from..to, with `to` excluded: it starts at all
  // ones, takes the low bit first and inverts the result. The builder needs a correct value so
  // that its headers are refused for their size and not for a bad checksum.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < to; ++i) {
    crc ^= bytes[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

// PNG stores numbers with the high byte first: 13 becomes 0, 0, 0, 13.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// BMP stores numbers with the low byte first, in fields of different widths: 24 in two bytes
// becomes 24, 0.
void PutLittle(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A PNG signature and a well-formed header chunk claiming the size; no pixels.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length counts only the chunk's data: two 4-byte sides and the 5 bytes after them.
  PutBigEndian(bytes, 13);
  // Remembers where the type begins, since the checksum covers the type and the data but not the
  // length before them.
  const std::size_t type = bytes.size();
  bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
  PutBigEndian(bytes, width);
  PutBigEndian(bytes, height);
  bytes.insert(bytes.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  PutBigEndian(bytes, Crc32(bytes, type, bytes.size()));
  return bytes;
}

// A BMP with the given header fields and `pixelBytes` bytes of pixels;
// heights below 0 store rows top-down.
std::vector<std::uint8_t> Bmp(std::int32_t width, std::int32_t height, int bits, int compression,
                              std::size_t pixelBytes) {
  // Builds the 14-byte file header and the 40-byte info header, which is why the pixels start at
  // 54. Nothing checks that `pixelBytes` suits the size, so callers can make files that are too
  // short.
  std::vector<std::uint8_t> bytes{'B', 'M'};
  PutLittle(bytes, static_cast<std::uint32_t>(54 + pixelBytes), 4);
  PutLittle(bytes, 0, 4);
  PutLittle(bytes, 54, 4);
  PutLittle(bytes, 40, 4);
  PutLittle(bytes, static_cast<std::uint32_t>(width), 4);
  // The cast keeps the two's complement bits, so -2 is written as FE FF FF FF and reads back as
  // negative.
  PutLittle(bytes, static_cast<std::uint32_t>(height), 4);
  PutLittle(bytes, 1, 2);
  PutLittle(bytes, static_cast<std::uint32_t>(bits), 2);
  PutLittle(bytes, static_cast<std::uint32_t>(compression), 4);
  for (int i = 0; i < 5; ++i) PutLittle(bytes, 0, 4);
  // The added pixel bytes are zero.
  bytes.resize(bytes.size() + pixelBytes);
  return bytes;
}

class PictureFiles : public ::testing::Test {
 protected:
  // The stream is a temporary that closes at the end of its statement, so the file is complete by
  // the time the path is returned.
  std::string Write(const char* name, const std::vector<std::uint8_t>& bytes) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  // Declared before folder_, which is initialised from it.
  tallowin::testing::TempFolder temp_;
  const std::filesystem::path folder_{temp_.path()};
};

TEST_F(PictureFiles, RefusesWhatIsNotASmallPngOrBmpFileWithOneLineReasons) {
  const std::string fifo = (folder_ / "fifo.png").string();
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader that does not
  // guard against this hangs here instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = (folder_ / "huge.bmp").string();
  // The 2 x 2 picture is valid in itself, with two rows of 6 bytes padded to 8. Growing the file
  // one byte past the limit leaves its length as the only ground for refusal.
  std::filesystem::resize_file(Write("huge.bmp", Bmp(2, 2, 24, 0, 16)), kMaxPictureFileBytes + 1);
  const std::string hdr = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 16\n\x02\x02\x00\x10";

  struct Case {
    std::string path;
    const char* reason;  // part of the message
  };
  // The reasons also show the order of the checks. big.bmp has no pixel bytes, yet is refused as
  // too large and not as cut short, so the claimed size is judged first. square.png keeps each
  // side within the limit and fails on the two together. short.bmp needs 4 rows of 12 bytes, 48 in
  // all, and has 47.
  const std::vector<Case> cases = {
      {folder_.string(), "directory"},
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {(folder_ / "missing.png").string(), "No such file"},
      {huge, "larger than the limit"},
      {Write("empty.png", {}), "empty file"},
      {Write("t.hdr", std::vector<std::uint8_t>(hdr.begin(), hdr.end())), "not a PNG or BMP"},
      {Write("gif.png", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}), "not a PNG or BMP"},
      {Write("wide.png", PngHeaderOnly(kMaxPictureSide + 1, 1)), "larger than the limit"},
      {Write("square.png", PngHeaderOnly(kMaxPictureSide, kMaxPictureSide)),
       "larger than the limit"},
      {Write("bad.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2}), "damaged PNG"},
      {Write("tall.bmp", Bmp(1, -(kMaxPictureSide + 1), 24, 0, 0)), "larger than the limit"},
      {Write("big.bmp", Bmp(10000, 10000, 24, 0, 0)), "larger than the limit"},
      {Write("zero.bmp", Bmp(0, 5, 24, 0, 0)), "no pixels"},
      {Write("short.bmp", Bmp(4, 4, 24, 0, 47)), "cut short"},
      {Write("palette.bmp", Bmp(4, 4, 8, 0, 16)), "unsupported BMP"},
      {Write("rle.bmp", Bmp(4, 4, 24, 1, 48)), "unsupported BMP"},
  };
  for (const Case& c : cases) {
    const PictureLoad load = ReadPictureFile(c.path);
    EXPECT_FALSE(load.ok()) << c.path;
    EXPECT_TRUE(load.picture.Empty()) << c.path;
    // Only a part of each message is compared, so the wording around it may change.
    EXPECT_NE(load.error.find(c.reason), std::string::npos) << c.path << ": " << load.error;
    EXPECT_EQ(load.error.find('\n'), std::string::npos) << load.error;
  }
}

TEST_F(PictureFiles, ReadsPngAndBmpFilesAndLinksToThem) {
  const Bitmap odd = Distinct(5, 3);
  const std::string png = (folder_ / "odd.png").string();
  ASSERT_TRUE(SavePngFile(odd, png));
  const std::string bmp = (folder_ / "odd.bmp").string();
  ASSERT_TRUE(SaveBitmapFile(odd, bmp));
  const std::string link = (folder_ / "link.png").string();
  std::filesystem::create_symlink(png, link);
  // The link has to give the same picture as its target: the rule about regular files applies to
  // what a link leads to.
  for (const std::string& path : {png, bmp, link}) {
    const PictureLoad load = ReadPictureFile(path);
    EXPECT_TRUE(load.ok()) << path << ": " << load.error;
    EXPECT_EQ(load.picture, odd) << path;
  }

  // 32-bit rows stored top-down: blue, green, red and an unused byte.
  std::vector<std::uint8_t> bytes = Bmp(2, -2, 32, 0, 16);
  // The second pixel's unused byte is 9 and must not affect the colour. The negative height makes
  // the first 8 bytes the top row; read bottom-up, they would appear at y = 1.
  const std::uint8_t pixels[16] = {30, 20, 10, 0, 0, 0, 255, 9, 1, 2, 3, 0, 255, 255, 255, 0};
  // Overwrites just the last 16 bytes, leaving the 54 bytes of headers as built.
  std::copy(pixels, pixels + 16, bytes.end() - 16);
  const PictureLoad topDown = DecodePictureBytes(bytes);
  ASSERT_TRUE(topDown.ok()) << topDown.error;
  EXPECT_EQ(topDown.picture.Pixel(0, 0), Rgb(10, 20, 30));
  EXPECT_EQ(topDown.picture.Pixel(1, 0), Rgb(255, 0, 0));
  EXPECT_EQ(topDown.picture.Pixel(0, 1), Rgb(3, 2, 1));
  EXPECT_EQ(topDown.picture.Pixel(1, 1), Rgb(255, 255, 255));
}

// PNG files are written whole under a temporary name and renamed into place:
// a link at the name is replaced, not written through, and nothing is left
// beside the picture.
TEST_F(PictureFiles, SavePngFileReplacesALinkAndLeavesNoTemporaryFile) {
  const std::string victim = (folder_ / "victim.txt").string();
  std::ofstream(victim) << "precious\n";
  const std::string path = (folder_ / "cut.png").string();
  std::filesystem::create_symlink(victim, path);
  ASSERT_TRUE(SavePngFile(Distinct(3, 2), path));
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(LoadPictureFile(path), Distinct(3, 2));
  // The link's target still has its 9 bytes, "precious" and the newline.
  EXPECT_EQ(std::filesystem::file_size(victim), 9u);
  // Saving over an existing PNG succeeds, unlike SaveBitmapFile, which refuses a name that is
  // taken.
  ASSERT_TRUE(SavePngFile(Distinct(1, 1), path));
  EXPECT_EQ(LoadPictureFile(path), Distinct(1, 1));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) ++entries;
  // Just victim.txt and cut.png; a leftover temporary file would make it three.
  EXPECT_EQ(entries, 2);
}

}  // namespace
}  // namespace tallowin
