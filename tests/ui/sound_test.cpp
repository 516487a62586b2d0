#include "ui/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tallowin {
namespace {

// Whatever the machine's sound, a file that is not there plays nothing and
// nothing breaks.
TEST(SoundTest, MissingOrEmptyFilesAreSilence) {
  SoundPlayer player;
  EXPECT_FALSE(player.Play(""));
  EXPECT_FALSE(player.Play("/nonexistent/Marrowick.wav"));
  EXPECT_FALSE(player.Play("/"));
}

// The installed layout keeps the sound in share/tallowin/ beside bin/; a
// file beside the program still comes first.
TEST(SoundTest, SoundFileIsFoundBesideTheProgramThenInTheDataFolder) {
  namespace fs = std::filesystem;
  std::string pattern = testing::TempDir() + "sound-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  const fs::path bin = root / "bin", data = root / "share" / "tallowin";
  fs::create_directories(bin);
  fs::create_directories(data);
  std::ofstream(bin / "both.wav") << "x";
  std::ofstream(data / "both.wav") << "x";
  std::ofstream(data / "data.wav") << "x";
  std::ofstream(bin / "bin.wav") << "x";
  struct Case {
    std::string file;
    std::string found;
  };
  const std::vector<Case> cases = {
      {"bin.wav", bin / "bin.wav"},
      {"data.wav", bin / "../share/tallowin/data.wav"},
      {"both.wav", bin / "both.wav"},
      {"none.wav", bin / "none.wav"},
      {(data / "both.wav").string(), data / "both.wav"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindSoundFile(bin.string(), c.file), c.found) << c.file;
  EXPECT_EQ(FindSoundFile("", "bin.wav"), "/bin.wav");
  fs::remove_all(root);
}

}  // namespace
}  // namespace tallowin
