/*
 * Splits a path at its last '/' as plain text, without asking the file system.
 */
#include "base/path.h"

namespace tallowin {

std::string FolderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // The cut below would turn "/a" into an empty folder name.
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string FileNameOf(std::string_view path) {
  const auto slash = path.rfind('/');
  // A path ending in '/' gives an empty name.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace tallowin
