#include "base/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/path.h"
#include "base/unique_fd.h"

namespace tallowin {

namespace {

// (Callers take errno into a variable first: making `what` may change it.)
FileWriteResult Failed(int error, const std::string& what) {
  return FileWriteResult::Failure(error, what + ": " + std::strerror(error));
}

// A fresh name beside `path` for a temporary file of this process.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + std::string(kTemporaryFileMark) + std::to_string(::getpid()) + "-" +
         std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
}

// How the new file is made: its permission bits, and the file it replaces
// when it takes that file's mode and owner.
struct NewFile {
  mode_t mode = 0644;
  const struct stat* existing = nullptr;
};

// Gives the open new file the owner and the exact mode of the file it
// replaces. Owner first: changing it may clear set-id bits that the mode then
// restores. Both only succeed where we are allowed to; a failure is harmless.
void TakeOwnerAndMode(int fd, const NewFile& how) {
  if (how.existing == nullptr) return;
  [[maybe_unused]] const int owned = ::fchown(fd, how.existing->st_uid, how.existing->st_gid);
  [[maybe_unused]] const int moded = ::fchmod(fd, how.existing->st_mode & 07777);
}

// Syncs the folder, so that the rename itself survives a crash. A folder
// that cannot be opened or synced (some file systems refuse) is not an error:
// the file itself is in place.
void SyncFolder(const std::string& path) {
  const UniqueFd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.valid()) ::fsync(folder.get());
}

// Renames `temporary` over `path`, removing it when that fails.
FileWriteResult RenameInPlace(const std::string& temporary, const std::string& path) {
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Failed(error, "cannot rename a temporary file over " + path);
  }
  SyncFolder(path);
  return {};
}

// An unnamed file in the target's folder (O_TMPFILE), named only once it is
// complete and synced: a killed write leaves nothing behind. `unsupported`
// is set when the file system cannot make one (nothing was done then).
FileWriteResult ReplaceThroughUnnamedFile(const std::string& path, std::string_view bytes,
                                          const NewFile& how, bool& unsupported) {
  unsupported = false;
  const std::string folder = FolderOf(path);
  UniqueFd file(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, how.mode));
  if (!file.valid()) {
    const int error = errno;
    // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
    unsupported = error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
    return Failed(error, "cannot create a temporary file in " + folder);
  }
  TakeOwnerAndMode(file.get(), how);
  if (!WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0) {
    const int error = errno;
    return Failed(error, "cannot write " + path);
  }
  // A name of its own first, as a link cannot replace an existing name.
  const std::string self = "/proc/self/fd/" + std::to_string(file.get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = TemporaryName(path);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      const int error = errno;
      if (error == EEXIST) continue;
      // No /proc to name the file through: the named way instead.
      unsupported = error == ENOENT && ::access("/proc/self/fd", X_OK) != 0;
      return Failed(error, "cannot create a temporary file in " + folder);
    }
    if (!file.Close()) {
      const int error = errno;
      ::unlink(temporary.c_str());
      return Failed(error, "cannot write " + path);
    }
    return RenameInPlace(temporary, path);
  }
  return Failed(EEXIST, "cannot create a temporary file in " + folder);
}

// A temporary file under a name of its own from the start.
FileWriteResult ReplaceThroughNamedFile(const std::string& path, std::string_view bytes,
                                        const NewFile& how) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = TemporaryName(path);
    UniqueFd file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, how.mode));
    if (!file.valid()) {
      const int error = errno;
      if (error == EEXIST) continue;
      return Failed(error, "cannot create a temporary file in " + FolderOf(path));
    }
    TakeOwnerAndMode(file.get(), how);
    if (!WriteAll(file.get(), bytes) || ::fsync(file.get()) != 0 || !file.Close()) {
      const int error = errno;
      ::unlink(temporary.c_str());
      return Failed(error, "cannot write " + path);
    }
    return RenameInPlace(temporary, path);
  }
  return Failed(EEXIST, "cannot create a temporary file in " + FolderOf(path));
}

FileWriteResult Replace(const std::string& path, std::string_view bytes, const NewFile& how,
                        bool unnamedFirst) {
  FileWriteResult result;
  if (path.empty() || path.back() == '/') {
    result = Failed(path.empty() ? ENOENT : EISDIR, "cannot write \"" + path + "\"");
  } else {
    bool unsupported = true;
    if (unnamedFirst) result = ReplaceThroughUnnamedFile(path, bytes, how, unsupported);
    if (unsupported) result = ReplaceThroughNamedFile(path, bytes, how);
  }
  errno = result.error;
  return result;
}

}  // namespace

FileWriteResult FileWriteResult::Failure(int error, std::string message) {
  FileWriteResult result;
  result.error = error != 0 ? error : EIO;
  result.message = message.empty() ? std::string(std::strerror(result.error)) : std::move(message);
  return result;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  return WriteAll(fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

FileWriteResult ReplaceFile(const std::string& path, std::string_view bytes, mode_t mode) {
  return Replace(path, bytes, NewFile{mode, nullptr}, true);
}

FileWriteResult ReplaceFile(const std::string& path, std::string_view bytes,
                            const struct stat& existing) {
  return Replace(path, bytes, NewFile{static_cast<mode_t>(existing.st_mode & 07777), &existing},
                 true);
}

FileWriteResult AppendSynced(int fd, std::string_view line, const std::string& name) {
  if (!WriteAll(fd, line)) {
    const int error = errno;
    return Failed(error, "cannot write " + name);
  }
  if (::fdatasync(fd) != 0) {
    const int error = errno;
    return Failed(error, "cannot sync " + name + " to the disk");
  }
  return {};
}

namespace file_write_internal {
FileWriteResult ReplaceFileNamedTemporary(const std::string& path, std::string_view bytes,
                                          mode_t mode) {
  return Replace(path, bytes, NewFile{mode, nullptr}, false);
}
}  // namespace file_write_internal

}  // namespace tallowin
