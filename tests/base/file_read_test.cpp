/*
 * Checks ReadBlocks, which hands a descriptor's bytes to a callback block by block and returns
 * zero or an errno value. ReadWith collects what the callback receives into a Read, and the tests
 * compare that with known content under several limits, with an empty file, and with descriptors
 * that cannot be read.
 */
#include "base/file_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>

#include "base/unique_fd.h"
#include "temp_folder.h"

namespace tallowin {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// A file of `size` bytes that show where each one came from, read back with
// `limit`: the blocks handed over, joined, and how many there were.
struct Read {
  int error = 0;
  std::string bytes;
  std::size_t blocks = 0;
};

// Opens the file afresh on each call, so every case starts reading at offset zero.
Read ReadWith(const std::string& path, std::uint64_t limit) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  Read read;
  read.error = ReadBlocks(
      fd.get(),
      [&](std::string_view block) {
        EXPECT_LE(block.size(), kReadBlockBytes);
        read.bytes.append(block);
        ++read.blocks;
      },
      limit);
  return read;
}

TEST(ReadBlocks, HandsOverTheWholeFileOrUpToTheLimit) {
  TempFolder folder;
  // Two full blocks and a tail of 10 bytes, hence the three blocks counted below.
  const std::size_t kBig = 2 * kReadBlockBytes + 10;
  std::string content(kBig, '\0');
  // The letters repeat every 23 bytes, so a lost or doubled block shifts the pattern unless the
  // block size is a multiple of 23.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 23);
  const std::string path = folder.File("records");
  WriteFile(path, content);
  const std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
  const struct {
    const char* what;
    std::uint64_t limit;
    std::size_t read;
  } cases[] = {
      {"no limit: three blocks, the last one short", kAll, kBig},
      {"a limit inside the first block", 100, 100},
      {"a limit one past a block", kReadBlockBytes + 1, kReadBlockBytes + 1},
      {"a limit beyond the end", kBig + 5, kBig},
      {"no byte wanted", 0, 0},
  };
  for (const auto& c : cases) {
    const Read read = ReadWith(path, c.limit);
    // Stopping at the limit counts as success, just as reaching the end does.
    EXPECT_EQ(read.error, 0) << c.what;
    EXPECT_EQ(read.bytes, content.substr(0, c.read)) << c.what;
  }
  EXPECT_EQ(ReadWith(path, kAll).blocks, 3u);

  WriteFile(path, "");
  const Read empty = ReadWith(path, kAll);
  EXPECT_EQ(empty.error, 0);
  // For an empty file the callback is not called at all, rather than once with an empty block.
  EXPECT_EQ(empty.blocks, 0u);
}

TEST(ReadBlocks, AFailedReadGivesItsErrorNumber) {
  TempFolder folder;
  // A folder opens but cannot be read as a file.
  const UniqueFd dir(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  bool handed = false;
  EXPECT_EQ(ReadBlocks(dir.get(), [&](std::string_view) { handed = true; }), EISDIR);
  EXPECT_EQ(ReadBlocks(-1, [&](std::string_view) { handed = true; }), EBADF);
  EXPECT_FALSE(handed);
}

}  // namespace
}  // namespace tallowin
