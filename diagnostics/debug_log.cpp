#include "diagnostics/debug_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <utility>

#include "base/file_write.h"
#include "base/path.h"
#include "base/unique_fd.h"

namespace tallowin {

namespace {

constexpr std::size_t kMessageCapacity = 65536;

// The log's folder, opened without following a link at its own name (a
// link there could point the log anywhere); -1 when it is missing or a link.
UniqueFd OpenLogFolder(const std::string& path) {
  // No trailing slash: it would make even O_NOFOLLOW follow a link.
  return UniqueFd(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace

void DebugLog::Write(const char* format, ...) {
  const UniqueFd folder = sink_ ? UniqueFd(-1) : OpenLogFolder(path_);
  const std::string name = FileNameOf(path_);
  if (std::exchange(freshPending_, false) && !sink_) {
    // unlinkat removes a link itself, never its target.
    if (folder.valid() && !name.empty()) ::unlinkat(folder.get(), name.c_str(), 0);
  }
  if (format == nullptr) return;
  char message[kMessageCapacity];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  // vsnprintf cuts an over-long message to the buffer and reports the length
  // it wanted; only what is in the buffer is written.
  const std::size_t kept =
      std::min<std::size_t>(static_cast<std::size_t>(length), sizeof message - 1);
  if (sink_) {
    sink_(std::string(message, kept));
    return;
  }
  if (!folder.valid() || name.empty()) return;
  // No link is followed and a FIFO cannot block the open; then only a plain
  // file with no other name is written, so a hard link planted at the log's
  // name cannot have its target appended to.
  const UniqueFd file(::openat(folder.get(), name.c_str(),
                               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                               0644));
  if (!file.valid()) return;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return;
  // The line break goes where vsnprintf put the terminator: one write.
  message[kept] = '\n';
  WriteAll(file.get(), std::string_view(message, kept + 1));
}

}  // namespace tallowin
