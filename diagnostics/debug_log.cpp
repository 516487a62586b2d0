#include "diagnostics/debug_log.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "base/unique_fd.h"

namespace tallowin {

namespace {

std::string& LogPath() {
  static std::string path = kDebugLogPath;
  return path;
}

// Cleared by the first write attempt of the run, whether or not it succeeds.
bool freshLogPending = true;

constexpr std::size_t kMessageCapacity = 65536;

// Writes both pieces, retrying short writes; gives up silently on an error.
void WriteLine(int fd, const char* text, std::size_t length) {
  char newline = '\n';
  iovec pieces[2] = {{const_cast<char*>(text), length}, {&newline, 1}};
  int first = 0;
  while (first < 2) {
    const ssize_t written = ::writev(fd, pieces + first, 2 - first);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    auto left = static_cast<std::size_t>(written);
    while (first < 2 && left >= pieces[first].iov_len) {
      left -= pieces[first].iov_len;
      ++first;
    }
    if (first < 2) {
      pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + left;
      pieces[first].iov_len -= left;
    }
  }
}

}  // namespace

void WriteDebugLog(const char* format, ...) {
  const std::string& path = LogPath();
  if (freshLogPending) {
    freshLogPending = false;
    ::unlink(path.c_str());  // removes a link itself, never its target
  }
  if (format == nullptr) return;
  const UniqueFd file(
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (file.get() < 0) return;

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
  WriteLine(file.get(), message, kept);
}

void RedirectDebugLog(const std::string& path) {
  LogPath() = path;
  freshLogPending = true;
}

}  // namespace tallowin
