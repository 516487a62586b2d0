#pragma once

// The settings file "Marrowick.ini", beside the program or in the user's own
// settings folder, and the helpers that let settings name files relative to
// the program's folder.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "settings/ini_file.h"
#include "settings/program_settings.h"

namespace tallowin {

inline constexpr std::string_view kSettingsFileName = "Marrowick.ini";

// GetString's buffer, terminator included: values come back with at most
// kProfileStringBuffer - 1 characters.
inline constexpr std::size_t kProfileStringBuffer = 32767;

// One settings file, opened afresh for each load or save. Reads of a missing
// file, section or key give the default; writes create what is missing and
// fail without a trace (the file stays as it was) when the file cannot be
// written.
class CConfig {
 public:
  // The settings file of the program at `programFile` (see SettingsFilePath),
  // whatever the working directory. A write to the user's settings folder
  // creates the folder first. Empty (every read gives its default, every
  // write fails) when neither folder is known.
  static CConfig ForProgram(const std::string& programFile);
  // Any settings file; tests use this.
  explicit CConfig(std::string path) : path_(std::move(path)) {}
  virtual ~CConfig() = default;

  const std::string& Path() const { return path_; }

  // The value as a decimal integer; `fallback` when the file, section or key
  // is missing or the value is empty.
  int GetInt(std::string_view section, std::string_view key, int fallback) const;
  // The value, cut at the first NUL and to the buffer size; `fallback` when
  // missing.
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view fallback) const;
  // Both return whether the file now holds the value; the settings code
  // ignores it, since a failed write shows in the next load.
  bool WriteInt(std::string_view section, std::string_view key, int value) const;
  bool WriteString(std::string_view section, std::string_view key, std::string_view text) const;
  // Several keys in one replacement of the file (see WriteProfileValues).
  bool WriteValues(std::span<const ProfileEntry> entries) const;

 private:
  // Creates the user's settings folder when this file lives there.
  bool ReadyToWrite() const;

  std::string path_;
  bool makeFolder_ = false;
};

// Where a program in `programFolder` keeps its settings: beside itself when
// it may write that folder (a copy unpacked anywhere keeps its settings with
// it), otherwise in `userFolder` (an installed program: the system's program
// folders under /usr are never used, not even by root). Empty when neither
// applies.
std::string SettingsFilePath(const std::string& programFolder, const std::string& userFolder);

// Whether a program in `programFolder` is an installed one by the same rule:
// its folder is under /usr, or it may not write there (or it is unknown).
// An installed program keeps to its installed files.
bool IsInstalledProgram(const std::string& programFolder);

// Reads the file into `settings`: every field, then the play speed is brought
// into 2..10 (1 becomes 2, anything else outside becomes 4) and a limited
// play time forces always-play-again on.
//
// A file that is there but cannot be read (unreadable, not a regular file,
// larger than kMaxProfileFileBytes) gives the default settings and stays as it
// is; the result then says so in one line that names the file, for the
// program to show. Empty when the file was read or is missing.
std::string LoadSettings(const CConfig& config, Settings& settings);

// Writes all twelve settings in one replacement of the file, giving the bytes
// that twelve single writes in a fixed order would give, so a new file lists
// its sections as SPEED, GENERAL, AUTO-PLAY, SOUND, GAME; expert play comes
// after the other eleven.
void SaveSettings(const CConfig& config, const Settings& settings);

// The folder of a program's file, without a trailing "/"; empty for a program
// in "/" or when its path is unknown (empty).
std::string GetProgramFolder(const std::string& programFile);

// The file a configured path names: an absolute path unchanged, anything else
// below `folder` (whose duplicate separators are collapsed).
std::string ResolveProgramPath(std::string_view folder, std::string_view path);

// A file that comes with the program, such as the default sound: the
// configured path resolved as above when that file exists, else, for a
// relative path, the same name in the installed data folder
// (<folder>/../share/tallowin/), else the first answer.
std::string FindProgramFile(std::string_view folder, std::string_view path);

}  // namespace tallowin
