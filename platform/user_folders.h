#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tallowin {

// The per-user folders of the XDG base directory rules, each with "tallowin"
// appended: settings under $XDG_CONFIG_HOME (default ~/.config), the record
// of games under $XDG_STATE_HOME (default ~/.local/state). A variable that is
// unset, empty or not an absolute path is ignored, as the rules say. Empty
// when neither the variable nor $HOME gives an absolute folder.
std::string UserConfigFolder();
std::string UserStateFolder();

// Saved bug and feature reports live below $XDG_DATA_HOME (default
// ~/.local/share).
std::string UserDataFolder();

// Where the running copies leave their locks and their door bell:
// $XDG_RUNTIME_DIR/tallowin, else the state folder (persistent, but a lock
// there is still released when its holder ends).
std::string UserRuntimeFolder();

// The same with the environment read through `lookup` (tests).
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;
std::string UserConfigFolder(const EnvironmentLookup& lookup);
std::string UserStateFolder(const EnvironmentLookup& lookup);
std::string UserDataFolder(const EnvironmentLookup& lookup);
std::string UserRuntimeFolder(const EnvironmentLookup& lookup);

// Creates `folder` and its missing parents with mode 0700 (an existing folder
// keeps its mode). True when it is a folder afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace tallowin
