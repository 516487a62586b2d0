/*
 * Keeps the portal's restore token as one line in a file and reads it back. Saving and loading
 * both put the token through IsKeepableToken, so a file that was changed into something else
 * counts as holding none. An empty path, which stands for no state folder, ends either call before
 * the disk is touched.
 */
#include "platform/portal/restore_token.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/file_read.h"
#include "base/unique_fd.h"
#include "platform/user_folders.h"

namespace tallowin::portal {

namespace {
constexpr std::size_t kMaxTokenBytes = 512;
}

bool IsKeepableToken(const std::string& token) {
  if (token.empty() || token.size() > kMaxTokenBytes) return false;
  // Refusing control characters keeps the token to one line, so the newline SaveRestoreToken adds
  // can only be its end.
  for (unsigned char c : token)
    if (c <= ' ' || c >= 0x7f) return false;
  return true;
}

std::string RestoreTokenPath(const std::string& stateFolder) {
  if (stateFolder.empty()) return {};
  return stateFolder + "/" + kRestoreTokenFile;
}

std::optional<std::string> LoadRestoreToken(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // With O_NOFOLLOW a symbolic link at the path fails to open and counts as no token.
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) return std::nullopt;
  std::string text;
  // One byte over the longest token with its newline tells a longer file.
  if (ReadBlocks(
          fd.get(), [&](std::string_view block) { text.append(block); }, kMaxTokenBytes + 2) != 0)
    return std::nullopt;
  // Only one newline is dropped; a second one stays and makes the check below refuse the text.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!IsKeepableToken(text)) return std::nullopt;
  return text;
}

FileWriteResult SaveRestoreToken(const std::string& path, const std::string& token) {
  if (path.empty()) return FileWriteResult::Failure(ENOENT, "no state folder for the token");
  if (!IsKeepableToken(token))
    return FileWriteResult::Failure(EINVAL, "the portal's restore token is not one to keep");
  // A bare file name, or a file directly under the root, has no folder to make.
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash)))
    return FileWriteResult::Failure(
        errno, "cannot make the folder of " + path + ": " + std::strerror(errno));
  return ReplaceFile(path, token + "\n", 0600);
}

}  // namespace tallowin::portal
