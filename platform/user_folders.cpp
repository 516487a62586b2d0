/*
 * Works out the program's per-user folders as text and, separately, creates a folder path on disk.
 * The folder functions share one rule: an absolute variable wins, otherwise a path below $HOME is
 * used. The overloads without arguments pass in the real environment. An empty result means no
 * folder, and MakeFolders refuses it.
 */
#include "platform/user_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace tallowin {

namespace {

std::optional<std::string> ProcessEnvironment(std::string_view name) {
  // A string_view need not end in a NUL, so it is copied before getenv reads it.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Trims trailing slashes, so "/home/ann//" gives "/home/ann", but keeps a lone "/".
std::optional<std::string> AbsoluteVariable(const EnvironmentLookup& lookup,
                                            std::string_view name) {
  std::optional<std::string> value = lookup(name);
  if (!value || !value->starts_with('/')) return std::nullopt;
  while (value->size() > 1 && value->ends_with('/')) value->pop_back();
  return value;
}

std::string UserFolder(const EnvironmentLookup& lookup, std::string_view variable,
                       std::string_view belowHome) {
  if (const auto base = AbsoluteVariable(lookup, variable)) {
    // For the base "/" the slash is dropped, or the result would be "//tallowin".
    return (*base == "/" ? std::string() : *base) + "/tallowin";
  }
  const auto home = AbsoluteVariable(lookup, "HOME");
  if (!home) return {};
  return (*home == "/" ? std::string() : *home) + "/" + std::string(belowHome) + "/tallowin";
}

}  // namespace

std::string UserConfigFolder(const EnvironmentLookup& lookup) {
  return UserFolder(lookup, "XDG_CONFIG_HOME", ".config");
}

std::string UserStateFolder(const EnvironmentLookup& lookup) {
  return UserFolder(lookup, "XDG_STATE_HOME", ".local/state");
}

std::string UserDataFolder(const EnvironmentLookup& lookup) {
  return UserFolder(lookup, "XDG_DATA_HOME", ".local/share");
}

std::string UserRuntimeFolder(const EnvironmentLookup& lookup) {
  if (const auto base = AbsoluteVariable(lookup, "XDG_RUNTIME_DIR")) {
    return (*base == "/" ? std::string() : *base) + "/tallowin";
  }
  return UserStateFolder(lookup);
}

std::string UserConfigFolder() {
  return UserConfigFolder(ProcessEnvironment);
}

std::string UserStateFolder() {
  return UserStateFolder(ProcessEnvironment);
}

std::string UserDataFolder() {
  return UserDataFolder(ProcessEnvironment);
}

std::string UserRuntimeFolder() {
  return UserRuntimeFolder(ProcessEnvironment);
}

bool MakeFolders(const std::string& folder) {
  if (folder.empty()) return false;
  // The search starts at 1 to skip the root slash: "/a/b" makes "/a", then "/a/b" when find gives
  // npos.
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos) break;
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so the last word is stat's.
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace tallowin
