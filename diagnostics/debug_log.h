#pragma once

#include <functional>
#include <string>

namespace tallowin {

// Where the debug log lives. Its folder is never created by the program, so
// nothing is logged on a machine where a developer has not made it.
inline constexpr const char* kDebugLogPath = "/var/log/Marrowick/DebugLog.txt";

// Formats a message (printf conventions, at most 65,535 characters; longer
// ones are cut) and appends it to the debug log as one line. The first call
// of the process starts a fresh log; later calls append. The file is opened
// and closed for every message. Neither the log's folder nor the file is
// opened through a link, a FIFO at its name is never waited on, and only a
// regular file with a single name is written. Every failure is silent.
void WriteDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// For tests and the glyph learning tool only; the program itself always logs
// to kDebugLogPath. Logs to `path` from now on, starting a fresh log on the
// next call as a new run would.
void RedirectDebugLog(const std::string& path);

// For the glyph learning tool and tests: hands every message (without its
// line break) to `sink` instead of writing a file, so no temporary log is
// needed. RedirectDebugLog(path) ends this.
using DebugLogSink = std::function<void(const std::string& line)>;
void RedirectDebugLog(DebugLogSink sink);

}  // namespace tallowin
