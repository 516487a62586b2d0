// Fuzz target: the solver's position parser (and the search behind it) on
// any line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/search.h"
#include "tools/solve/positions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tallowin;
  if (size > kMaxLineLength) return 0;
  const std::string line(reinterpret_cast<const char*>(data), size);
  // A fresh search for every input: no streak or waste top carried over.
  SearchContext search;
  bool ok = false;
  const std::string answer = SolveLine(search, line, 1, ok);
  // Every answer is one JSON line: a click or an error.
  if (answer.empty() || answer.find('\n') != std::string::npos) std::abort();
  if (answer.rfind(ok ? "{\"click\":" : "{\"error\":", 0) != 0) std::abort();
  return 0;
}
