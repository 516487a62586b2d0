#pragma once

// A reader and writer of the Windows profile-file ("INI") layout:
//
//   [Section]
//   Key=Value
//
// It behaves like the Windows profile service where programs can tell:
// - Section and key names match without regard to ASCII case. A key is the
//   text before the first "=" with blanks around it removed, so "PlaySpeed:"
//   and "PlaySpeed" are different keys. Values lose the blanks around them and
//   one pair of matching quotes ('...' or "...").
// - Only the first section of a name counts, and in it only the first line of
//   a key: later duplicates are neither read nor written.
// - Lines before the first section, comment lines (";"), lines without "="
//   and anything unreadable are kept as they are and never match.
// - A write replaces the key's line in place, or adds the key at the end of its
//   section, or adds the section at the end of the file, or creates the file.
//   Every other byte of the file stays as it was, line endings included; new
//   lines take the ending of the file's first line ("\n" for a new file).
//
// Files are treated as bytes: NUL bytes, very long lines, a missing final line
// break, "\r\n", "\r" or "\n" endings and a leading UTF-8 byte-order mark are
// all fine.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tallowin {

// The value of `key` in the first section named `section` of the file content,
// or nothing when the section or the key is missing.
std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key);

// The file content with `key` of `section` set to `value` (see above).
std::string SetProfileValue(std::string_view content, std::string_view section,
                            std::string_view key, std::string_view value);

// A decimal integer read the way the profile service reads one: leading
// blanks, an optional sign, then digits up to the first other character
// ("12abc" is 12, "abc" is 0). A number beyond the int range saturates at
// INT_MIN or INT_MAX, so that it stays outside every valid range.
int ParseProfileInt(std::string_view text);

// The largest file read: a settings file holds a few hundred bytes, and a
// larger file is taken for a broken one. It reads as empty (every key gives
// its default) and is never replaced by a write, so nothing of it is lost.
inline constexpr std::size_t kMaxProfileFileBytes = std::size_t{1} << 20;  // 1 MiB

// File-level operations. A missing, unreadable or too large file (see
// ProfileFileProblem) reads as empty.
std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                            std::string_view key);

// Why the file at `path` reads as empty although it is there, as one line
// naming the file, e.g. "/home/me/.config/tallowin/Marrowick.ini is too large
// (209715200 bytes; a settings file has at most 1048576)"; empty when the file
// can be read or is missing.
std::string ProfileFileProblem(const std::string& path);

// Sets one key of the file. The new content goes to a temporary file in the
// same folder, which then replaces the file in one rename, so a crash leaves
// either the old or the new file. A link at `path` is followed: the file it
// names is replaced and the link stays. Returns false, leaving the file untouched,
// when the file cannot be read or replaced: a file larger than
// kMaxProfileFileBytes, a read-only file (no write permission bit), a folder
// we cannot write, a path that is not a regular file, or names or a value
// holding a line break or NUL (they would change other lines).
bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                       std::string_view value);

// Several keys set in one replacement of the file: the resulting bytes are
// those that WriteProfileValue called once per entry, in order, would leave,
// but a crash leaves either all of them or none. An entry whose names or
// value hold a line break or NUL is left out (and the result is false), as
// its own write would fail. Before the replacement, temporary files that
// killed saves of this file left behind are removed.
struct ProfileEntry {
  std::string_view section;
  std::string_view key;
  std::string_view value;
};
bool WriteProfileValues(const std::string& path, std::span<const ProfileEntry> entries);

}  // namespace tallowin
