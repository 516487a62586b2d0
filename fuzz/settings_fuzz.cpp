// Fuzz target: the settings reader and writer on any file content.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/ini_file.h"

namespace {

bool Plain(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':'))
      return false;
  }
  return true;
}

}  // namespace

// The input is the file's content; its first line (up to 64 bytes) also
// names a section, a key and a value for a write.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tallowin;
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"PlaySpeed:", "SoundFile:", "wildbadge"}) {
    if (const auto value = FindProfileValue(content, "SPEED", key)) ParseProfileInt(*value);
  }
  ParseProfileInt(content);

  const std::string_view head = content.substr(0, std::min<std::size_t>(64, content.size()));
  const std::size_t a = head.find(' ');
  const std::size_t b = a == std::string_view::npos ? a : head.find(' ', a + 1);
  if (b == std::string_view::npos) return 0;
  const std::string_view section = head.substr(0, a);
  const std::string_view key = head.substr(a + 1, b - a - 1);
  std::string_view value = head.substr(b + 1);
  value = value.substr(0, value.find_first_of("\r\n"));
  const std::string updated = SetProfileValue(content, section, key, value);
  // A plain key written with a plain value reads back as that value, and
  // writing it once more changes nothing.
  if (Plain(section) && Plain(key) && Plain(value)) {
    const auto read = FindProfileValue(updated, section, key);
    if (!read || *read != value) std::abort();
    if (SetProfileValue(updated, section, key, value) != updated) std::abort();
  }
  return 0;
}
