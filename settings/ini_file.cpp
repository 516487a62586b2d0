#include "settings/ini_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "base/file_read.h"
#include "base/file_write.h"
#include "base/path.h"
#include "base/unique_fd.h"

namespace tallowin {

namespace {

// ---- Parsing ------------------------------------------------------------

constexpr std::string_view kBlanks = " \t\v\f\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// One line of the content: its text [begin, begin + length) and the line
// break after it, up to `end`.
struct Line {
  std::size_t begin = 0;
  std::size_t length = 0;
  std::size_t end = 0;
  bool HasBreak() const { return end > begin + length; }
};

// Lines end at "\r\n", "\n" or "\r". A leading byte-order mark is not part of
// the first line's text, so it never spoils the first section name.
std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  std::size_t pos = content.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (pos < content.size()) {
    Line line;
    line.begin = pos;
    const auto brk = content.find_first_of("\r\n", pos);
    if (brk == std::string_view::npos) {
      line.length = content.size() - pos;
      line.end = content.size();
    } else {
      line.length = brk - pos;
      const bool crlf =
          content[brk] == '\r' && brk + 1 < content.size() && content[brk + 1] == '\n';
      line.end = brk + (crlf ? 2 : 1);
    }
    lines.push_back(line);
    pos = line.end;
  }
  return lines;
}

enum class LineKind { kOther, kSection, kKey };

struct ParsedLine {
  LineKind kind = LineKind::kOther;
  std::string_view name;   // section or key name
  std::string_view value;  // keys only, trimmed
};

ParsedLine ParseLine(std::string_view text) {
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty() || trimmed.front() == ';') return {};
  if (trimmed.front() == '[') {
    const auto close = trimmed.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      return {LineKind::kSection, trimmed.substr(1, close - 1), {}};
    }
  }
  const auto equals = trimmed.find('=');
  if (equals == std::string_view::npos) return {};
  return {LineKind::kKey, Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

// Where a key is, or would go, in the content.
struct KeyPlace {
  std::optional<std::size_t> section;  // index of the first matching section line
  std::optional<std::size_t> key;      // index of the first matching key line in it
  std::size_t last_filled = 0;         // last non-blank line of the section
  ParsedLine key_line;
};

// Blanks around the names asked for do not count, as in the file.
KeyPlace FindKey(std::string_view content, const std::vector<Line>& lines, std::string_view section,
                 std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  KeyPlace place;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = content.substr(lines[i].begin, lines[i].length);
    const ParsedLine parsed = ParseLine(text);
    if (!place.section) {
      if (parsed.kind == LineKind::kSection && EqualNoCase(parsed.name, section)) {
        place.section = i;
        place.last_filled = i;
      }
      continue;
    }
    if (parsed.kind == LineKind::kSection) break;  // the section ends here
    if (!Trim(text).empty()) place.last_filled = i;
    if (!place.key && parsed.kind == LineKind::kKey && EqualNoCase(parsed.name, key)) {
      place.key = i;
      place.key_line = parsed;
    }
  }
  return place;
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The line break new lines get: the one the file already uses.
std::string_view LineBreakOf(std::string_view content, const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (line.HasBreak())
      return content.substr(line.begin + line.length, line.end - line.begin - line.length);
  }
  return "\n";
}

// ---- Files --------------------------------------------------------------

// The whole file, or why there is none: missing (error empty), unreadable,
// not a regular file, or larger than kMaxProfileFileBytes (which is never
// read, only its size looked at). O_NONBLOCK keeps a FIFO at the path from
// blocking the open.
struct WholeFile {
  std::optional<std::string> content;
  std::string error;
};

WholeFile ReadWholeFile(const std::string& path) {
  WholeFile file;
  const auto cannotRead = [&](int error) {
    return "cannot read " + path + ": " + std::strerror(error);
  };
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) {
    if (errno != ENOENT) file.error = cannotRead(errno);
    return file;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    file.error = cannotRead(errno);
    return file;
  }
  if (!S_ISREG(info.st_mode)) {
    file.error = path + " is not a regular file";
    return file;
  }
  const auto tooLarge = [&](std::uint64_t size) {
    return path + " is too large (" + std::to_string(size) +
           " bytes; a settings file has at most " + std::to_string(kMaxProfileFileBytes) + ")";
  };
  if (static_cast<std::uint64_t>(info.st_size) > kMaxProfileFileBytes) {
    file.error = tooLarge(static_cast<std::uint64_t>(info.st_size));
    return file;
  }
  // One byte more than the limit tells a file that grew meanwhile.
  std::string content;
  const int error = ReadBlocks(
      fd.get(), [&](std::string_view block) { content.append(block); }, kMaxProfileFileBytes + 1);
  if (error != 0) {
    file.error = cannotRead(error);
    return file;
  }
  if (content.size() > kMaxProfileFileBytes) {
    file.error = tooLarge(content.size());
    return file;
  }
  file.content = std::move(content);
  return file;
}

// "<pid>-<counter>": the tail of a temporary name that ReplaceFile leaves
// when killed (see base/file_write.h).
std::optional<pid_t> TemporaryOwner(std::string_view tail) {
  const auto dash = tail.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == tail.size()) return std::nullopt;
  if (tail.find_first_not_of("0123456789-") != std::string_view::npos ||
      tail.find('-', dash + 1) != std::string_view::npos || dash > 9) {
    return std::nullopt;
  }
  return static_cast<pid_t>(std::stol(std::string(tail.substr(0, dash))));
}

// Removes the temporary files that saves of `path` by processes that no
// longer run left behind (a killed save), so they do not pile up. Only
// regular files of our own naming are touched.
void RemoveStaleTemporaries(const std::string& path) {
  const std::string prefix = FileNameOf(path) + std::string(kTemporaryFileMark);
  const UniqueFd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return;
  const int listing = ::dup(folder.get());
  if (listing < 0) return;
  struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
  };
  const std::unique_ptr<DIR, CloseDir> dir(::fdopendir(listing));
  if (!dir) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::optional<pid_t> owner = TemporaryOwner(name.substr(prefix.size()));
    if (!owner || *owner == ::getpid() || *owner <= 0) continue;
    if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours to ask)
    struct stat info {};
    if (::fstatat(folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode)) {
      continue;
    }
    ::unlinkat(folder.get(), entry->d_name, 0);
  }
}

bool HoldsBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key) {
  const std::vector<Line> lines = SplitLines(content);
  const KeyPlace place = FindKey(content, lines, section, key);
  if (!place.key) return std::nullopt;
  return std::string(StripQuotes(place.key_line.value));
}

std::string SetProfileValue(std::string_view content, std::string_view section,
                            std::string_view key, std::string_view value) {
  const std::vector<Line> lines = SplitLines(content);
  const KeyPlace place = FindKey(content, lines, section, key);
  const std::string_view eol = LineBreakOf(content, lines);
  section = Trim(section);
  key = Trim(key);
  std::string out;
  out.reserve(content.size() + section.size() + key.size() + value.size() + 8);

  if (place.key) {
    // Replace the line's text, keeping the key as the file spells it.
    const Line& line = lines[*place.key];
    out.append(content.substr(0, line.begin));
    out.append(place.key_line.name).append("=").append(value);
    out.append(content.substr(line.begin + line.length));
    return out;
  }
  if (place.section) {
    // Add the key after the section's last non-blank line, so blank lines
    // that separate it from the next section stay where they are.
    const Line& after = lines[place.last_filled];
    out.append(content.substr(0, after.end));
    if (!after.HasBreak()) out.append(eol);
    out.append(key).append("=").append(value).append(eol);
    out.append(content.substr(after.end));
    return out;
  }
  out.append(content);
  if (!lines.empty() && !lines.back().HasBreak()) out.append(eol);
  out.append("[").append(section).append("]").append(eol);
  out.append(key).append("=").append(value).append(eol);
  return out;
}

int ParseProfileInt(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && kBlanks.find(text[pos]) != std::string_view::npos) ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // Accumulate the magnitude, stopping once it is past every int.
  constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT_MAX) + 1;
  std::int64_t magnitude = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[pos] - '0');
  }
  if (negative) return magnitude >= kLimit ? INT_MIN : static_cast<int>(-magnitude);
  return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                            std::string_view key) {
  if (path.empty()) return std::nullopt;
  const std::optional<std::string> content = ReadWholeFile(path).content;
  if (!content) return std::nullopt;
  return FindProfileValue(*content, section, key);
}

std::string ProfileFileProblem(const std::string& path) {
  return path.empty() ? std::string() : ReadWholeFile(path).error;
}

bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value) {
  const ProfileEntry entry{section, key, value};
  return WriteProfileValues(path, std::span(&entry, 1));
}

bool WriteProfileValues(const std::string& path, std::span<const ProfileEntry> entries) {
  if (path.empty()) return false;
  // Through a symbolic link, replace the file it names and keep the link.
  std::string target = path;
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (!real) return false;
    target = real.get();
  }

  std::string content;
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists) {
    // A file without any write permission is read-only, even to root.
    if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0) return false;
    std::optional<std::string> read = ReadWholeFile(target).content;
    if (!read) return false;  // never replace what we could not read (or too large)
    content = std::move(*read);
  } else if (errno != ENOENT) {
    return false;
  }

  // Each entry as its own write would change the content; one that would
  // change other lines is left out, as its own write would fail.
  bool all = true;
  std::string updated = content;
  for (const ProfileEntry& e : entries) {
    if (HoldsBreakOrNul(e.section) || HoldsBreakOrNul(e.key) || HoldsBreakOrNul(e.value)) {
      all = false;
      continue;
    }
    updated = SetProfileValue(updated, e.section, e.key, e.value);
  }
  if (!exists && updated.empty()) return all;
  if (exists && updated == content) return all;
  RemoveStaleTemporaries(target);
  const FileWriteResult replaced =
      exists ? ReplaceFile(target, updated, info) : ReplaceFile(target, updated, 0666);
  return replaced.ok() && all;
}

}  // namespace tallowin
