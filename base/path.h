#pragma once

// The parts of a file's path, as the file system takes them.

#include <string>
#include <string_view>

namespace tallowin {

// The folder that holds `path`, fit to open: "." for a bare name, "/" for a
// file in the root, else everything before the last '/'.
std::string FolderOf(std::string_view path);

// The name after the last '/'; the whole path when it has none.
std::string FileNameOf(std::string_view path);

}  // namespace tallowin
