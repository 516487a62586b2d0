#pragma once

#include <optional>
#include <string>

#include "base/file_write.h"

namespace tallowin::portal {

// The portal's restore token lets a later start skip the dialog; it is kept
// in the state folder, readable by the user alone.
inline constexpr const char* kRestoreTokenFile = "portal-restore-token";

// The token file in `stateFolder`; empty when there is no state folder.
std::string RestoreTokenPath(const std::string& stateFolder);

// The kept token; nothing when the file is missing, unreadable or does not
// hold one token (one line of at most 512 printable characters).
std::optional<std::string> LoadRestoreToken(const std::string& path);

// Keeps `token` at `path` (mode 0600, replaced as a whole), making the
// folder when it is missing.
FileWriteResult SaveRestoreToken(const std::string& path, const std::string& token);

// Whether a token is one the file can hold and a later call may send.
bool IsKeepableToken(const std::string& token);

}  // namespace tallowin::portal
