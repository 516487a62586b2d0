/*
 * Lets copies of a program find each other through two files: an flock lock, held through one open
 * descriptor, and a Unix stream socket on which an accepted connection counts as a ring. Both
 * constructors leave fd_ at -1 on failure, and that value is what the other members test. The
 * bell's constructor unlinks whatever lies at its path, so its caller must already hold the
 * matching lock.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>

#include "base/path.h"
#include "platform/user_folders.h"

namespace tallowin {
namespace {

// The socket address of `path`; nothing when the path is too long for one.
std::optional<sockaddr_un> SocketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path must hold the text and its ending zero: with the 108 bytes Linux gives it, the
  // longest path is 107 characters.
  if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

}  // namespace

FileLock::FileLock(const std::string& path) {
  MakeFolders(FolderOf(path));
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  Release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

DoorBell::DoorBell(const std::string& path) {
  const auto address = SocketAddress(path);
  if (!address) return;
  MakeFolders(FolderOf(path));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(fd, 4) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  path_ = path;
}

DoorBell::~DoorBell() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(path_.c_str());
}

bool DoorBell::Answer() {
  bool rung = false;
  while (fd_ >= 0) {
    // The listening socket is non-blocking, so accept4 fails once the queue is empty and the loop
    // ends; several rings fold into one true.
    const int caller = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (caller < 0) break;
    rung = true;
    ::close(caller);
  }
  return rung;
}

bool DoorBell::Ring(const std::string& path) {
  const auto address = SocketAddress(path);
  if (!address) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
  ::close(fd);
  return answered;
}

}  // namespace tallowin
