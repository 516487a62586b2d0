#include "diagnostics/debug_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tallowin {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

mode_t CurrentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Each test gets its own folder and a log that starts as in a new run.
class DebugLogTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "debuglog-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    log_ = folder_ / "DebugLog.txt";
    RedirectDebugLog(log_.string());
  }
  void TearDown() override {
    RedirectDebugLog(kDebugLogPath);
    fs::remove_all(folder_);
  }

  fs::path folder_;
  fs::path log_;
};

TEST_F(DebugLogTest, FirstMessageReplacesAnEarlierLogAndLaterOnesAppend) {
  WriteFile(log_, "line of an earlier run\n");

  WriteDebugLog("case 0x%x: return 'new lett %d' ; %s", 0xbeefu, 1, ",1,2,1,0,-1");
  WriteDebugLog("second");

  EXPECT_EQ(ReadFile(log_), "case 0xbeef: return 'new lett 1' ; ,1,2,1,0,-1\nsecond\n");
  struct stat info {};
  ASSERT_EQ(::stat(log_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u & ~CurrentUmask());
}

TEST_F(DebugLogTest, NewlinesAndPercentSignsPassThroughAsText) {
  WriteDebugLog("one\ntwo");
  WriteDebugLog("%s", "100% literal");
  EXPECT_EQ(ReadFile(log_), "one\ntwo\n100% literal\n");
}

TEST_F(DebugLogTest, OverlongMessageIsCutToTheBuffer) {
  const std::string longText(70000, 'x');
  WriteDebugLog("%s", longText.c_str());
  WriteDebugLog("after");
  EXPECT_EQ(ReadFile(log_), std::string(65535, 'x') + "\nafter\n");
}

TEST_F(DebugLogTest, MissingFolderMakesEveryMessageDisappear) {
  const fs::path missing = folder_ / "absent" / "DebugLog.txt";
  RedirectDebugLog(missing.string());
  WriteDebugLog("first");
  WriteDebugLog("second %d", 2);
  EXPECT_FALSE(fs::exists(folder_ / "absent"));
}

TEST_F(DebugLogTest, LinkAtTheLogPathIsNeverFollowed) {
  const fs::path target = folder_ / "target.txt";
  WriteFile(target, "precious\n");

  // A link present at start is removed by the fresh-log step, not written through.
  fs::create_symlink(target, log_);
  WriteDebugLog("first");
  EXPECT_FALSE(fs::is_symlink(log_));
  EXPECT_EQ(ReadFile(log_), "first\n");

  // A link planted during the run makes the message disappear.
  fs::remove(log_);
  fs::create_symlink(target, log_);
  WriteDebugLog("second");
  EXPECT_TRUE(fs::is_symlink(log_));
  EXPECT_EQ(ReadFile(target), "precious\n");
}

}  // namespace
}  // namespace tallowin
