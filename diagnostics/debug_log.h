#pragma once

#include <string>

namespace tallowin {

// Where the debug log lives. Its folder is never created by the program, so
// nothing is logged on a machine where a developer has not made it.
inline constexpr const char* kDebugLogPath = "/var/log/Marrowick/DebugLog.txt";

// Formats a message (printf conventions, at most 65,535 characters; longer
// ones are cut) and appends it to the debug log as one line. The first call
// of the process starts a fresh log; later calls append. The file is opened
// and closed for every message and a link at the log's path is never
// followed. Every failure is silent.
void WriteDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// For tests and the glyph learning tool only; the program itself always logs
// to kDebugLogPath. Logs to `path` from now on, starting a fresh log on the
// next call as a new run would.
void RedirectDebugLog(const std::string& path);

}  // namespace tallowin
