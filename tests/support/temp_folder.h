#pragma once

#include <functional>
#include <string>

namespace tallowin::testing {

// A fresh folder under the system's temporary folder, removed with all its
// contents (even read-only parts) when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Names of the folder's entries, sorted.
  std::string Listing() const;

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// Runs `body` without root's power to ignore permissions: as root, in a child
// process switched to the unprivileged user "nobody" (65534), which needs the
// files it touches to be reachable by others. Returns body's result, or -1
// when the child could not be run.
int RunUnprivileged(const std::function<int()>& body);

}  // namespace tallowin::testing
