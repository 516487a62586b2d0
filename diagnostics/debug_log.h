#pragma once

#include <functional>
#include <string>
#include <utility>

namespace tallowin {

// Where the debug log lives. Its folder is never created by the program, so
// nothing is logged on a machine where a developer has not made it.
inline constexpr const char* kDebugLogPath = "/var/log/Marrowick/DebugLog.txt";

// For the glyph learning tool and tests: a log that hands every message
// (without its line break) to a function instead of writing a file.
using DebugLogSink = std::function<void(const std::string& line)>;

// The debug log of one writer (the glyph learning mode). Write formats a
// message (printf conventions, at most 65,535 characters; longer ones are
// cut) and appends it to the log as one line. The writer's first message
// starts a fresh log; later ones append. The file is opened and closed for
// every message. Neither the log's folder nor the file is opened through a
// link, a FIFO at its name is never waited on, and only a regular file with a
// single name is written. Every failure is silent.
class DebugLog {
 public:
  explicit DebugLog(std::string path = kDebugLogPath) : path_(std::move(path)) {}
  explicit DebugLog(DebugLogSink sink) : sink_(std::move(sink)) {}

  void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  std::string path_;
  DebugLogSink sink_;
  bool freshPending_ = true;  // cleared by the first write attempt
};

}  // namespace tallowin
