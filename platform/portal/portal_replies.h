#pragma once

// What the desktop portal's answers say, read from their GVariant values
// alone: no bus is needed to read them, so they are tested without one.

#include <glib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace tallowin::portal {

// The response code of a Request's Response signal.
enum class Answer {
  kGranted,    // 0: the call went through
  kCancelled,  // 1: the user said no (closed or cancelled the dialog)
  kFailed,     // 2: ended another way (the portal refused, or the session ended)
  kNoAnswer,   // no Response came, or a code the portal never sends
};
Answer AnswerOf(std::uint32_t code);

// One PipeWire stream of a started cast.
struct CastStream {
  std::uint32_t node = 0;  // the PipeWire node id
  // Where the stream's picture is on the desktop and how large, when the
  // portal says (a monitor's logical place); else (0, 0) and 0 x 0.
  Point position;
  int width = 0;
  int height = 0;
};

// The streams of Start's results (a{sv} with "streams" a(ua{sv})); empty when
// there are none or the value has another type.
std::vector<CastStream> StreamsOf(GVariant* results);

// A string entry of an a{sv} ("session_handle", "restore_token"); nothing
// when it is missing, empty or not a string.
std::optional<std::string> StringOf(GVariant* results, const char* key);

// A u entry of an a{sv} ("devices", "persist_mode"), if it is one.
std::optional<std::uint32_t> UintOf(GVariant* results, const char* key);

// The object path the portal will give a request made with `token` by the
// connection named `uniqueName` (":1.42" gives
// "/org/freedesktop/portal/desktop/request/1_42/<token>"): known before the
// call, so that the Response signal is listened for before it can come.
std::string RequestPath(const std::string& uniqueName, const std::string& token);

}  // namespace tallowin::portal
