#pragma once

// Writing files: every byte of a buffer to a descriptor, a file replaced as a
// whole, a line appended and synced. One implementation for the settings, the
// record of games, its chart, pictures and the debug log.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tallowin {

// Writes all of `bytes` to `fd`, writing again after a short write and after
// a write that a signal interrupted (EINTR). False on failure, with errno
// telling why (EIO for a write that took nothing). Nothing to write is true.
bool WriteAll(int fd, std::string_view bytes);
bool WriteAll(int fd, std::span<const std::uint8_t> bytes);

// The outcome of a file write: nothing on success, else the error number of
// the step that failed and a one-line message that names the file (or its
// folder) and the reason, e.g.
//   "cannot create a temporary file in /home/me/.config: Permission denied"
struct FileWriteResult {
  int error = 0;        // an errno value; 0 on success
  std::string message;  // empty exactly on success

  bool ok() const { return message.empty(); }
  explicit operator bool() const { return ok(); }

  static FileWriteResult Failure(int error, std::string message);
};

// Puts `bytes` at `path` as a whole: they go to a temporary file in the same
// folder, which is synced to the disk, renamed over `path` and the folder
// synced, so a crash leaves either the old file or the new one and readers
// never see half a file. A link at `path` is replaced, not followed. The new
// file has permission bits `mode` less the umask. On failure the file at
// `path` is left as it was and no temporary file stays behind (not even when
// the process is killed, where the file system can make unnamed files;
// elsewhere a killed write leaves "<path>.~<pid>-<number>").
// On failure errno is also result.error.
FileWriteResult ReplaceFile(const std::string& path, std::string_view bytes, mode_t mode = 0644);

// The same for replacing the file `existing` describes (its lstat/stat): the
// new file gets exactly its permission bits (the umask does not apply) and,
// where the process may give them, its owner and group.
FileWriteResult ReplaceFile(const std::string& path, std::string_view bytes,
                            const struct stat& existing);

// The mark between a file's name and the rest of the name of a temporary file
// ReplaceFile may leave when killed: "<name>.~<pid>-<number>".
inline constexpr std::string_view kTemporaryFileMark = ".~";

// Appends `line` to `fd` (opened with O_APPEND) in one write, so that lines
// that two processes append do not mix (only a full disk makes a short write,
// whose rest then goes in another), and syncs the file's data to the disk
// (fdatasync) before returning. `name` is the file's name for the message.
FileWriteResult AppendSynced(int fd, std::string_view line, const std::string& name);

namespace file_write_internal {
// ReplaceFile with the unnamed temporary file ruled out, as on a file system
// that cannot make one: for tests.
FileWriteResult ReplaceFileNamedTemporary(const std::string& path, std::string_view bytes,
                                          mode_t mode);
}  // namespace file_write_internal

}  // namespace tallowin
