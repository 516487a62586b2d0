#pragma once

// Reading a file a block at a time: the settings file and the record of
// games both read this way, so that a file of any length costs one buffer.

#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>

namespace tallowin {

// The largest block ReadBlocks hands over.
inline constexpr std::size_t kReadBlockBytes = std::size_t{1} << 16;

// Reads `fd` from where it stands to its end, or until `limit` bytes have
// been read, handing each block read to `take`; a read that a signal
// interrupted is tried again. 0 at the end or the limit, else the errno of
// the read that failed (the blocks before it were handed over).
int ReadBlocks(int fd, const std::function<void(std::string_view block)>& take,
               std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

}  // namespace tallowin
