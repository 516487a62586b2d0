#include "diagnostics/debug_log.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
class DebugLogTest : public ::testing::Test {
 protected:
  testing::TempFolder temp_;
  const fs::path folder_{temp_.path()};
  const fs::path log_ = folder_ / "DebugLog.txt";
  DebugLog debugLog_{log_.string()};
};

TEST_F(DebugLogTest, FirstMessageReplacesAnEarlierLogAndLaterOnesAppend) {
  WriteFile(log_, "line of an earlier run\n");

  debugLog_.Write("case 0x%x: return 'new lett %d' ; %s", 0xbeefu, 1, ",1,2,1,0,-1");
  debugLog_.Write("second");

  EXPECT_EQ(ReadFile(log_), "case 0xbeef: return 'new lett 1' ; ,1,2,1,0,-1\nsecond\n");
  struct stat info {};
  ASSERT_EQ(::stat(log_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u & ~CurrentUmask());
}

TEST_F(DebugLogTest, NewlinesAndPercentSignsPassThroughAsText) {
  debugLog_.Write("one\ntwo");
  debugLog_.Write("%s", "100% literal");
  EXPECT_EQ(ReadFile(log_), "one\ntwo\n100% literal\n");
}

TEST_F(DebugLogTest, OverlongMessageIsCutToTheBuffer) {
  const std::string longText(70000, 'x');
  debugLog_.Write("%s", longText.c_str());
  debugLog_.Write("after");
  EXPECT_EQ(ReadFile(log_), std::string(65535, 'x') + "\nafter\n");
}

TEST_F(DebugLogTest, MissingFolderMakesEveryMessageDisappear) {
  const fs::path missing = folder_ / "absent" / "DebugLog.txt";
  DebugLog log(missing.string());
  log.Write("first");
  log.Write("second %d", 2);
  EXPECT_FALSE(fs::exists(folder_ / "absent"));
}

TEST_F(DebugLogTest, LinkAtTheLogPathIsNeverFollowed) {
  const fs::path target = folder_ / "target.txt";
  WriteFile(target, "precious\n");

  // A link present at start is removed by the fresh-log step, not written through.
  fs::create_symlink(target, log_);
  debugLog_.Write("first");
  EXPECT_FALSE(fs::is_symlink(log_));
  EXPECT_EQ(ReadFile(log_), "first\n");

  // A link planted during the run makes the message disappear.
  fs::remove(log_);
  fs::create_symlink(target, log_);
  debugLog_.Write("second");
  EXPECT_TRUE(fs::is_symlink(log_));
  EXPECT_EQ(ReadFile(target), "precious\n");
}

// Things planted in the log's place during the run: the message disappears,
// nothing blocks, and the planted thing and whatever it points at stay as
// they were.
TEST_F(DebugLogTest, PlantedFolderLinkFifoOrHardLinkIsNeverWritten) {
  const fs::path elsewhere = folder_ / "elsewhere";
  fs::create_directory(elsewhere);
  WriteFile(elsewhere / "DebugLog.txt", "precious\n");
  const fs::path linkedFolder = folder_ / "linked";
  fs::create_directory_symlink(elsewhere, linkedFolder);
  DebugLog((linkedFolder / "DebugLog.txt").string()).Write("through a folder link");
  EXPECT_EQ(ReadFile(elsewhere / "DebugLog.txt"), "precious\n");

  debugLog_.Write("fresh");  // the fresh-log step is behind us
  fs::remove(log_);
  ASSERT_EQ(::mkfifo(log_.c_str(), 0644), 0);
  debugLog_.Write("into a fifo");  // must return at once, not wait for a reader
  EXPECT_TRUE(fs::is_fifo(log_));

  fs::remove(log_);
  const fs::path target = folder_ / "target.txt";
  WriteFile(target, "precious\n");
  fs::create_hard_link(target, log_);
  debugLog_.Write("into a hard link");
  EXPECT_EQ(ReadFile(target), "precious\n");
}

TEST_F(DebugLogTest, SinkReceivesEveryLineInsteadOfAFile) {
  WriteFile(log_, "line of an earlier run\n");
  std::vector<std::string> lines;
  DebugLog sink([&lines](const std::string& line) { lines.push_back(line); });
  sink.Write("case 0x%x", 0xabcu);
  sink.Write("%s", "second");
  EXPECT_EQ(lines, (std::vector<std::string>{"case 0xabc", "second"}));
  EXPECT_EQ(ReadFile(log_), "line of an earlier run\n");  // no file was touched
}

// Two logs of one run are two writers: each starts its own file fresh.
TEST_F(DebugLogTest, EachWriterStartsItsOwnLogFresh) {
  debugLog_.Write("first writer");
  DebugLog second(log_.string());
  second.Write("second writer");
  debugLog_.Write("first again");
  EXPECT_EQ(ReadFile(log_), "second writer\nfirst again\n");
}

}  // namespace
}  // namespace tallowin
