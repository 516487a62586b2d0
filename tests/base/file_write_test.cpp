/*
 * Checks the routines that write files: WriteAll over pipes, through signals and on failing
 * descriptors, ReplaceFile with either kind of temporary file, and AppendSynced. Pattern makes the
 * bytes and Drain or ReadFile brings them back for comparison. The ReplaceFileTest cases run once
 * for each ReplaceWay. Some tests change state of the whole process, such as the umask, a signal's
 * handler or the file size limit, and have to restore it for the tests that follow.
 */
#include "base/file_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "base/unique_fd.h"
#include "temp_folder.h"

namespace tallowin {
namespace {

using testing::ReadFile;
using testing::RunUnprivileged;
using testing::TempFolder;
using testing::WriteFile;
using namespace std::chrono_literals;

// Bytes that show where each one came from.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // Steps of 7 run through all 26 letters, and i / 251 shifts the cycle by one every 251 bytes, so
  // it does not simply repeat. Byte 1 is 'h'; byte 251 gives (1757 + 1) % 26 = 16, a 'q', where
  // the plain cycle would give 'p'.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return bytes;
}

// Reads `fd` to its end.
std::string Drain(int fd) {
  std::string read;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A pipe reports its end only when its write end is closed, so a caller must close that before
    // joining a thread that drains.
    if (got <= 0) return read;
    read.append(buffer, static_cast<std::size_t>(got));
  }
}

TEST(WriteAll, WritesEveryByteThroughShortWrites) {
  // A pipe takes 64 KiB at a time: a megabyte goes out in many short writes.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  UniqueFd reader(ends[0]);
  UniqueFd writer(ends[1]);
  const std::string bytes = Pattern(std::size_t{1} << 20);
  std::string read;
  // The reader needs a thread of its own: with nobody emptying the pipe, WriteAll would block for
  // good once it is full.
  std::thread drain([&] { read = Drain(reader.get()); });
  EXPECT_TRUE(WriteAll(writer.get(), bytes));
  EXPECT_TRUE(WriteAll(writer.get(), std::string_view()));
  writer.Close();
  drain.join();
  EXPECT_EQ(read, bytes);
}

// Atomic because a signal handler changes it while the test's own code also uses it.
std::atomic<int> interruptions{0};
void CountInterruption(int) {
  interruptions.fetch_add(1);
}

// A write blocked on a full pipe is interrupted by a signal whose handler does
// not restart it (EINTR), several times, and still every byte arrives.
TEST(WriteAll, WritesAgainAfterASignalInterruptsIt) {
  struct sigaction action {};
  action.sa_handler = CountInterruption;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write fails with EINTR
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  UniqueFd reader(ends[0]);
  UniqueFd writer(ends[1]);
  // Fill the pipe, so that the next write blocks before it writes anything.
  ASSERT_EQ(::fcntl(writer.get(), F_SETFL, O_NONBLOCK), 0);
  std::string filler;
  // On Linux a non-blocking pipe write of up to 4096 bytes goes in whole or fails with EAGAIN, so
  // each success adds exactly one chunk to `filler`.
  const std::string chunk(4096, 'f');
  while (::write(writer.get(), chunk.data(), chunk.size()) > 0) filler += chunk;
  ASSERT_EQ(errno, EAGAIN);
  // Blocking again, or WriteAll would meet EAGAIN at once instead of waiting to be interrupted.
  ASSERT_EQ(::fcntl(writer.get(), F_SETFL, 0), 0);

  interruptions = 0;
  // Taken here so that the helper can aim the signal at the writing thread; one sent to the
  // process might be handled by the helper instead.
  const pthread_t writing = ::pthread_self();
  std::string read;
  // The signals go out over some 200 ms while nobody reads, so the pipe stays full and the write
  // stays blocked. Only then does draining start and let the write finish.
  std::thread helper([&] {
    for (int i = 0; i < 10; ++i) {
      std::this_thread::sleep_for(20ms);
      ::pthread_kill(writing, SIGUSR1);
    }
    read = Drain(reader.get());
  });
  const std::string bytes = Pattern(std::size_t{1} << 18);
  const bool written = WriteAll(writer.get(), bytes);
  // Saved at once, since closing and joining may change errno.
  const int error = errno;
  writer.Close();
  helper.join();
  ::sigaction(SIGUSR1, &before, nullptr);
  EXPECT_TRUE(written) << std::strerror(error);
  EXPECT_GE(interruptions.load(), 1);
  EXPECT_EQ(read, filler + bytes);
}

TEST(WriteAll, FailsWithTheReason) {
  const UniqueFd full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  if (full.valid()) {
    // Cleared first, so that the value checked below must come from this call.
    errno = 0;
    EXPECT_FALSE(WriteAll(full.get(), std::string_view("x")));
    EXPECT_EQ(errno, ENOSPC);
  }
  TempFolder folder;
  WriteFile(folder.File("file"), "kept");
  const UniqueFd readOnly(::open(folder.File("file").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(readOnly.valid());
  errno = 0;
  EXPECT_FALSE(WriteAll(readOnly.get(), std::string_view("x")));
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(ReadFile(folder.File("file")), "kept");
}

// Both ways of making the temporary file: unnamed where the file system can
// (the usual way), and named from the start where it cannot.
using Replace = std::function<FileWriteResult(const std::string&, std::string_view, mode_t)>;
// One way to replace a file, with the name that appears in the test's name.
struct ReplaceWay {
  const char* name;
  Replace replace;
};
// GoogleTest finds this by its name and prints the parameter with it, in place of the object's raw
// bytes.
void PrintTo(const ReplaceWay& way, std::ostream* out) {
  *out << way.name;
}

class ReplaceFileTest : public ::testing::TestWithParam<ReplaceWay> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.path().empty());
    // A fixed umask keeps the mode checks independent of the environment the tests run in.
    oldMask_ = ::umask(022);
  }
  void TearDown() override { ::umask(oldMask_); }
  FileWriteResult Write(const std::string& path, std::string_view bytes, mode_t mode = 0644) {
    return GetParam().replace(path, bytes, mode);
  }

  TempFolder folder_;
  // Built from `folder_`, which must therefore stay declared before it.
  std::string file_ = folder_.File("file.txt");
  mode_t oldMask_ = 0;
};

TEST_P(ReplaceFileTest, CreatesAndReplacesTheFileAndLeavesNothingElse) {
  const FileWriteResult created = Write(file_, "first\n", 0666);
  ASSERT_TRUE(created) << created.message;
  EXPECT_EQ(created.error, 0);
  EXPECT_EQ(created.message, "");
  EXPECT_EQ(ReadFile(file_), "first\n");
  struct stat info {};
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);  // 0666 less the umask
  // The old file holds its inode until the rename, so a new file cannot have the same number,
  // while an overwrite in place would keep it.
  const ino_t first = info.st_ino;

  const std::string big = Pattern(3 << 20);
  ASSERT_TRUE(Write(file_, big));
  EXPECT_EQ(ReadFile(file_), big);
  ASSERT_EQ(::stat(file_.c_str(), &info), 0);
  EXPECT_NE(info.st_ino, first);  // a new file, renamed into place
  ASSERT_TRUE(Write(file_, ""));
  EXPECT_EQ(ReadFile(file_), "");
  EXPECT_EQ(folder_.Listing(), "file.txt");
}

// Renaming over the path replaces the link itself, where opening the path to write would follow it
// and overwrite the target.
TEST_P(ReplaceFileTest, ReplacesALinkRatherThanItsTarget) {
  const std::string target = folder_.File("target.txt");
  WriteFile(target, "precious");
  ASSERT_EQ(::symlink("target.txt", file_.c_str()), 0);
  ASSERT_TRUE(Write(file_, "new"));
  EXPECT_FALSE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(ReadFile(file_), "new");
  EXPECT_EQ(ReadFile(target), "precious");
  EXPECT_EQ(folder_.Listing(), "file.txt target.txt");
}

// A write that fails half way (here: the file size limit) leaves the old file
// as it was and no temporary file; the result says why and names the file.
TEST_P(ReplaceFileTest, KeepsTheOldFileWhenAWriteFails) {
  WriteFile(file_, "old content\n");
  struct rlimit limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const struct rlimit before = limit;
  // Only the soft limit is lowered, so the process can raise it again afterwards. The 100000 bytes
  // written below pass it part way.
  limit.rlim_cur = 4096;
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with EFBIG instead.
  const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  errno = 0;
  const FileWriteResult result = Write(file_, Pattern(100000));
  const int error = errno;
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, EFBIG);
  EXPECT_EQ(error, EFBIG);  // errno tells too
  EXPECT_EQ(result.message, "cannot write " + file_ + ": " + std::strerror(EFBIG));
  EXPECT_EQ(ReadFile(file_), "old content\n");
  EXPECT_EQ(folder_.Listing(), "file.txt");
}

// Permission checks need a user without root's rights; as root the check runs
// in a child process as "nobody".
TEST_P(ReplaceFileTest, KeepsTheOldFileInAFolderItCannotWrite) {
  WriteFile(file_, "old content\n");
  // The file itself is writable by anyone, so writing in place would succeed; it is the folder's
  // mode 0555 that stops a temporary file from being made.
  ASSERT_EQ(::chmod(file_.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0);
  const std::string expected =
      "cannot create a temporary file in " + folder_.path() + ": " + std::strerror(EACCES);
  // A failed EXPECT in a child process would not reach this one, so the checks are folded into the
  // returned 0 or 1; -1 is kept for rights that could not be dropped.
  const int result = RunUnprivileged([&] {
    const FileWriteResult written = Write(file_, "new");
    return !written && written.error == EACCES && written.message == expected ? 0 : 1;
  });
  ASSERT_NE(result, -1) << "could not drop root's rights";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(file_), "old content\n");
  EXPECT_EQ(folder_.Listing(), "file.txt");
}

TEST_P(ReplaceFileTest, FailsOverAFolderOrInAMissingOneAndLeavesNothing) {
  const std::string inner = folder_.File("inner");
  ASSERT_EQ(::mkdir(inner.c_str(), 0755), 0);
  WriteFile(inner + "/kept", "x");
  FileWriteResult result = Write(inner, "new");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, EISDIR);
  // The failure comes at the last step, when the temporary file already exists, so the listing at
  // the end also shows that it was removed.
  EXPECT_EQ(result.message,
            "cannot rename a temporary file over " + inner + ": " + std::strerror(EISDIR));
  EXPECT_EQ(ReadFile(inner + "/kept"), "x");

  result = Write(folder_.File("missing/file.txt"), "new");
  EXPECT_EQ(result.error, ENOENT);
  EXPECT_NE(result.message.find(folder_.File("missing")), std::string::npos) << result.message;

  // Neither an empty path nor one ending in a slash names a file. Only some error and a one-line
  // message are asked for, not a particular errno.
  for (const std::string& path : {std::string(), folder_.File("name/")}) {
    result = Write(path, "new");
    EXPECT_FALSE(result) << path;
    EXPECT_NE(result.error, 0);
    EXPECT_EQ(result.message.find('\n'), std::string::npos);
  }
  EXPECT_EQ(folder_.Listing(), "inner");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReplaceFileTest,
    ::testing::Values(ReplaceWay{"Unnamed",
                                 [](const std::string& path, std::string_view bytes, mode_t mode) {
                                   // ReplaceFile is overloaded on its third argument, a mode or a
                                   // stat, so its bare name could not be stored as a Replace; the
                                   // lambda picks the mode.
                                   return ReplaceFile(path, bytes, mode);
                                 }},
                      ReplaceWay{"Named", file_write_internal::ReplaceFileNamedTemporary}),
    [](const ::testing::TestParamInfo<ReplaceWay>& info) { return std::string(info.param.name); });

// Replacing a file like the one there keeps its exact mode, whatever the umask.
TEST(ReplaceFileLikeExisting, KeepsTheModeOfTheFileItReplaces) {
  TempFolder folder;
  const std::string path = folder.File("settings.ini");
  WriteFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  struct stat existing {};
  ASSERT_EQ(::stat(path.c_str(), &existing), 0);
  // This mask would cut 0604 down to 0600 in a file simply created with that mode, so the check
  // fails unless the mode is set apart from the umask.
  const mode_t oldMask = ::umask(077);
  const FileWriteResult result = ReplaceFile(path, "new", existing);
  ::umask(oldMask);
  ASSERT_TRUE(result) << result.message;
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(after.st_uid, existing.st_uid);
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(folder.Listing(), "settings.ini");
}

TEST(AppendSynced, AddsTheLineOrSaysWhyNot) {
  TempFolder folder;
  const std::string path = folder.File("lines");
  WriteFile(path, "one\n");
  {
    const UniqueFd file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    ASSERT_TRUE(file.valid());
    // The path serves the message: a descriptor does not carry the name that a failure has to
    // report, as the read-only case below shows.
    const FileWriteResult result = AppendSynced(file.get(), "two\n", path);
    EXPECT_TRUE(result) << result.message;
  }
  EXPECT_EQ(ReadFile(path), "one\ntwo\n");
  const UniqueFd readOnly(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  const FileWriteResult result = AppendSynced(readOnly.get(), "three\n", path);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, EBADF);
  EXPECT_EQ(result.message, "cannot write " + path + ": " + std::strerror(EBADF));
  EXPECT_EQ(ReadFile(path), "one\ntwo\n");
}

}  // namespace
}  // namespace tallowin
