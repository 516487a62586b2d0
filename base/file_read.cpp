/*
 * Passes a descriptor's contents to a callback through one reused buffer.
 */
#include "base/file_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tallowin {

int ReadBlocks(int fd, const std::function<void(std::string_view block)>& take,
               std::uint64_t limit) {
  std::vector<char> block(kReadBlockBytes);
  std::uint64_t total = 0;
  while (total < limit) {
    // Never asks past the limit: for 70000, a full first read of 65536 leaves 4464.
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), limit - total));
    const ssize_t got = ::read(fd, block.data(), want);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    total += static_cast<std::uint64_t>(got);
    // The view is overwritten by the next read, so the callback must copy what it keeps.
    take(std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
  return 0;
}

}  // namespace tallowin
