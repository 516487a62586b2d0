// Runs the learn-glyphs program on a small synthetic screenshot.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glyph_test_support.h"
#include "resources/picture_file.h"
#include "temp_folder.h"
#include "vision/glyph_table.h"
#include "vision/image.h"

namespace tallowin {
namespace {

namespace fs = std::filesystem;
using glyph_test::kInk;
using glyph_test::kPaper;
using glyph_test::Picture;

constexpr Colour kCardRed = Rgb(180, 0, 0);
// Matches nothing in the suit set, so it is read as '.' and learned. Its blank side columns become
// the first and last 1 of the row 1,3,1.
const std::vector<std::string> kBox = {".###.", ".#.#.", ".###."};

// A status of -1 means the command could not be started or did not end by a normal exit.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Each test runs the real program through the shell in a temporary folder of its own that holds a
// fresh shot.png.
class LearnGlyphsTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // Top half: a diamond of the suit set, then the box twice, in black. Bottom
    // half: the box in card red.
    Bitmap shot = Picture(std::vector<std::string>(38, std::string(40, '.')));
    const auto suits = FindGlyphSet(GlyphTable, kGlyphSetSuits);
    ASSERT_TRUE(suits.has_value());
    glyph_test::PaintRecord(shot, 2, 2, suits->records, kInk);  // the first record, a D
    // The boxes fill columns 16 to 20 and 24 to 28, clear of the diamond that ends at column 12;
    // being equal, they must be learned once.
    for (int left : {16, 24}) glyph_test::PaintRecord(shot, left, 5, BoxRecord(), kInk);
    glyph_test::PaintRecord(shot, 16, 25, BoxRecord(), kCardRed);
    shot_ = (folder_ / "shot.png").string();
    ASSERT_TRUE(SavePngFile(shot, shot_));
  }

  static std::vector<int> BoxRecord() { return glyph_test::Record(kBox, -1); }

  Outcome Run(const std::string& arguments) {
    const fs::path err = folder_ / "stderr.txt";
    // The cd lets the arguments name files relative to the folder. They stay unquoted so that the
    // shell splits them into words; stderr goes to a file to keep it apart from the piped output.
    const std::string command = std::string("cd '") + folder_.string() +
                                "' && '" LEARN_GLYPHS "' " + arguments + " 2>'" + err.string() +
                                "'";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      outcome.out.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    outcome.err = text.str();
    return outcome;
  }

  // The ink colour is part of the picture that is hashed, so the black and the red box count as
  // two glyphs although their records are equal.
  static std::string Hash(Colour ink) {
    std::uint32_t hash = 0;
    HashBitmap(Picture(kBox, ink, kPaper), hash);
    char text[16];
    std::snprintf(text, sizeof text, "%x", hash);
    return text;
  }

  testing::TempFolder temp_;
  const fs::path folder_{temp_.path()};
  std::string shot_;
};

TEST_F(LearnGlyphsTool, PrintsEachUnreadGlyphOnceAsARecord) {
  // Rectangles are left, top, right, bottom with the last column and row included. Numbering runs
  // on across them: the red box of the second is new lett 2.
  const Outcome outcome = Run("--set 2007 shot.png 0 0 39 18 0 20 39 37");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "    1,3,1,0,1,1,1,1,1,0,1,3,1,0,-1,  // new lett 1 (0x" + Hash(kInk) +
                             ")\n"
                             "    1,3,1,0,1,1,1,1,1,0,1,3,1,0,-1,  // new lett 2 (0x" +
                             Hash(kCardRed) + ")\n");
  EXPECT_NE(outcome.err.find("shot.png 0 0 39 18: \"D..\""), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("shot.png 0 20 39 37: \".\""), std::string::npos) << outcome.err;
}

TEST_F(LearnGlyphsTool, CharacterOptionFillsInTheCode) {
  // Starting at column 14 leaves the diamond out, and 7 closes the record with -7 in place of -1.
  const Outcome outcome = Run("--set 2007 --char 7 shot.png 14 0 39 18");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out,
            "    1,3,1,0,1,1,1,1,1,0,1,3,1,0,-7,  // new lett 1 (0x" + Hash(kInk) + ")\n");
}

TEST_F(LearnGlyphsTool, BadArgumentsAndFiles) {
  struct Case {
    const char* arguments;
    int status;
  };
  // Status 2 is for arguments that cannot be understood, 1 for a picture that cannot be used. The
  // fifo and /dev/zero must fail too, without waiting for a writer or reading on for ever.
  const std::vector<Case> cases = {
      {"", 2},
      {"--set", 2},
      {"--set x shot.png 0 0 9 9", 2},
      {"shot.png 0 0 9", 2},
      {"shot.png", 2},
      {"0 0 9 9 shot.png", 2},
      {"--colour 300,0,0 shot.png 0 0 9 9", 2},
      {"--char AB shot.png 0 0 9 9", 2},
      {"--bogus shot.png 0 0 9 9", 2},
      {"missing.png 0 0 9 9", 1},
      {". 0 0 9 9", 1},
      {"fifo 0 0 9 9", 1},
      {"t.hdr 0 0 9 9", 1},
      {"/dev/zero 0 0 9 9", 1},
      {"shot.png 40 0 49 9", 1},  // wholly outside the 40 x 38 shot
  };
  ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  // The explicit length keeps the zero byte near the end, where a plain C string would stop: 46
  // bytes of header and 4 of data.
  std::ofstream(folder_ / "t.hdr", std::ios::binary)
      << std::string("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 16\n\x02\x02\x00\x10", 50);
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments;
    EXPECT_EQ(outcome.out, "") << c.arguments;
    if (c.status == 1) {
      EXPECT_EQ(outcome.err.rfind("learn-glyphs: ", 0), 0u) << outcome.err;
    }
  }
}

// A rectangle far beyond the shot reads only the shot; a link planted at a
// picture's name keeps its target as it was.
TEST_F(LearnGlyphsTool, HugeRectangleIsCutToTheShotAndPicturesNeverFollowLinks) {
  fs::create_directory(folder_ / "unknown");
  std::ofstream(folder_ / "victim") << "precious\n";
  fs::create_symlink(folder_ / "victim", folder_ / "unknown" / "new_lett_1.bmp");

  // The record is still printed and the status is 0, although no picture is written through the
  // link.
  const Outcome outcome = Run("--set 2007 shot.png 0 20 32767 32767");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.err.find("shot.png 0 20 39 37: \".\""), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.out,
            "    1,3,1,0,1,1,1,1,1,0,1,3,1,0,-1,  // new lett 1 (0x" + Hash(kCardRed) + ")\n");
  EXPECT_TRUE(fs::is_symlink(folder_ / "unknown" / "new_lett_1.bmp"));
  EXPECT_EQ(fs::file_size(folder_ / "victim"), 9u);
}

}  // namespace
}  // namespace tallowin
