#pragma once

#include <string>

namespace tallowin {

// The files in the user's runtime folder (UserRuntimeFolder) through which
// the running copies meet: the window's lock and door bell, and the lock of
// whichever copy auto-plays.
inline constexpr const char* kWindowLockName = "window.lock";
inline constexpr const char* kWindowBellName = "window.bell";
inline constexpr const char* kAutoPlayLockName = "autoplay.lock";

// An exclusive lock on a file (flock), taken without waiting. The lock goes
// with the object, or with the process however it ends, so a lock file left
// behind never blocks anyone.
class FileLock {
 public:
  FileLock() = default;
  // Tries to take the lock on `path`, making its folder when missing.
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

// A local socket on which a running copy hears that another one was started
// and wants it to come forward. Only the holder of the window's lock listens,
// so an old socket file in its place is a dead copy's and is replaced.
class DoorBell {
 public:
  DoorBell() = default;
  // Listens at `path`; Listening() tells whether that worked.
  explicit DoorBell(const std::string& path);
  ~DoorBell();
  DoorBell(const DoorBell&) = delete;
  DoorBell& operator=(const DoorBell&) = delete;

  bool Listening() const { return fd_ >= 0; }
  // Whether anyone rang since the last call; never waits.
  bool Answer();

  // Rings the bell at `path`: true when a copy listens there.
  static bool Ring(const std::string& path);

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace tallowin
