/*
 * Loads and saves the program's settings as keys of one profile file, and works out where that
 * file and others named by the settings lie. ForProgram picks the path, CConfig binds it to the
 * profile functions, and LoadSettings and SaveSettings map a Settings object to keys and back.
 * Writes go through ReadyToWrite first, because the user's folder may not exist yet. The path
 * helpers share one rule, IsInstalledProgram, for choosing between the program's folder and the
 * user's.
 */
#include "settings/settings_file.h"

#include <unistd.h>

#include <optional>

#include "base/path.h"
#include "platform/platform.h"
#include "platform/user_folders.h"
#include "settings/ini_file.h"

namespace tallowin {

namespace {

// The profile service hands out C strings: a value ends at its first NUL.
std::string_view AsCString(std::string_view text) {
  // Without a NUL, find gives npos and substr keeps the whole text.
  return text.substr(0, text.find('\0'));
}

}  // namespace

CConfig CConfig::ForProgram(const std::string& programFile) {
  const std::string userFolder = UserConfigFolder();
  CConfig config(SettingsFilePath(GetProgramFolder(programFile), userFolder));
  // The added "/" makes the prefix match whole folder names only. A file beside the program needs
  // no folder made, since that folder has just passed the write check.
  config.makeFolder_ = !userFolder.empty() && config.path_.starts_with(userFolder + "/");
  return config;
}

bool CConfig::ReadyToWrite() const {
  // For a file outside the user's folder this is true without touching the disk.
  return !makeFolder_ || MakeFolders(FolderOf(path_));
}

int CConfig::GetInt(std::string_view section, std::string_view key, int fallback) const {
  const std::optional<std::string> value = ReadProfileValue(path_, section, key);
  if (!value) return fallback;
  const std::string_view text = AsCString(*value);
  // Only an empty value falls back: text such as "abc" parses to 0, so a flag holding it reads as
  // false even where its default is 1.
  return text.empty() ? fallback : ParseProfileInt(text);
}

std::string CConfig::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
  const std::optional<std::string> value = ReadProfileValue(path_, section, key);
  // A key that is present but empty gives an empty string, not the fallback.
  const std::string_view text = value ? AsCString(*value) : AsCString(fallback);
  return std::string(text.substr(0, kProfileStringBuffer - 1));
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int value) const {
  // If the folder cannot be made, the write is not tried and the result is false.
  return ReadyToWrite() && WriteProfileValue(path_, section, key, std::to_string(value));
}

bool CConfig::WriteValues(std::span<const ProfileEntry> entries) const {
  return ReadyToWrite() && WriteProfileValues(path_, entries);
}

bool CConfig::WriteString(std::string_view section, std::string_view key,
                          std::string_view text) const {
  return ReadyToWrite() && WriteProfileValue(path_, section, key, text);
}

std::string LoadSettings(const CConfig& config, Settings& settings) {
  // Every read below gives its default for such a file.
  std::string problem = ProfileFileProblem(config.Path());
  if (!problem.empty()) problem += ": using the default settings; the file is left as it is";
  // Filled and corrected locally, so the caller's object does not receive a raw value such as
  // speed 1.
  Settings loaded;
  // The colon belongs to the key name, and wildbadge has none. Names must match those in
  // SaveSettings, or saved values would not be found again.
  loaded.PlaySpeed = config.GetInt("SPEED", "PlaySpeed:", 4);
  loaded.AlwaysHint = config.GetInt("GENERAL", "AlwaysHint:", 1) != 0;
  loaded.MinimizeToTray = config.GetInt("GENERAL", "MinimizeToTray:", 0) != 0;
  loaded.AlwaysOnTop = config.GetInt("GENERAL", "AlwaysOnTop:", 1) != 0;
  loaded.AlwaysPlayAgain = config.GetInt("AUTO-PLAY", "AlwaysPlayAgain:", 1) != 0;
  loaded.PlayTime = config.GetInt("AUTO-PLAY", "PlayTime:", 6);
  loaded.streak = config.GetInt("AUTO-PLAY", "streak:", 1) != 0;
  loaded.win = config.GetInt("AUTO-PLAY", "win:", 1) != 0;
  loaded.PlaySoundOnStart2 = config.GetInt("SOUND", "PlaySoundOnStart2:", 0) != 0;
  loaded.SoundFile = config.GetString("SOUND", "SoundFile:", "Marrowick.wav");
  loaded.wildbadge = config.GetInt("GAME", "wildbadge", 0) != 0;
  loaded.ExpertPlay = config.GetInt("GAME", "ExpertPlay:", 0) != 0;

  // The slider offers speed 1, but it never takes effect.
  if (loaded.PlaySpeed < 1 || loaded.PlaySpeed > 10) {
    // Unreadable text lands here too, as it parses to 0.
    loaded.PlaySpeed = 4;
  } else if (loaded.PlaySpeed == 1) {
    loaded.PlaySpeed = 2;
  }
  // A limited play time only makes sense with replays.
  if (loaded.PlayTime < 6) loaded.AlwaysPlayAgain = true;

  // One store per field; the search worker's three flags are atomic each.
  settings = loaded;
  return problem;
}

void SaveSettings(const CConfig& config, const Settings& settings) {
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  // The entries hold views, so each text needs a named local that lives until WriteValues returns.
  const std::string speed = std::to_string(settings.PlaySpeed);
  const std::string hint = flag(settings.AlwaysHint);
  const std::string tray = flag(settings.MinimizeToTray);
  const std::string top = flag(settings.AlwaysOnTop);
  const std::string again = flag(settings.AlwaysPlayAgain);
  const std::string time = std::to_string(settings.PlayTime);
  const std::string sound = flag(settings.PlaySoundOnStart2);
  const std::string badge = flag(settings.wildbadge);
  const std::string streak = flag(settings.streak);
  const std::string win = flag(settings.win);
  const std::string expert = flag(settings.ExpertPlay);
  // One replacement of the file for all the keys, in the order that makes a
  // new file list its sections as SPEED, GENERAL, AUTO-PLAY, SOUND, GAME.
  // Expert play comes last, so that a file saved before it existed changes
  // only by that one line.
  const ProfileEntry entries[] = {
      {"SPEED", "PlaySpeed:", speed},
      {"GENERAL", "AlwaysHint:", hint},
      {"GENERAL", "MinimizeToTray:", tray},
      {"GENERAL", "AlwaysOnTop:", top},
      {"AUTO-PLAY", "AlwaysPlayAgain:", again},
      {"AUTO-PLAY", "PlayTime:", time},
      {"SOUND", "PlaySoundOnStart2:", sound},
      {"SOUND", "SoundFile:", settings.SoundFile},
      {"GAME", "wildbadge", badge},
      {"AUTO-PLAY", "streak:", streak},
      {"AUTO-PLAY", "win:", win},
      {"GAME", "ExpertPlay:", expert},
  };
  config.WriteValues(entries);
}

std::string GetProgramFolder(const std::string& file) {
  if (file.empty()) return {};
  const std::string folder = FolderOf(file);
  // "/" becomes empty, which IsInstalledProgram counts as installed.
  return folder == "/" ? std::string() : folder;
}

bool IsInstalledProgram(const std::string& programFolder) {
  // The slash in "/usr/" keeps a folder like "/usrdata" from matching.
  const bool systemFolder = programFolder == "/usr" || programFolder.starts_with("/usr/");
  return programFolder.empty() || systemFolder || ::access(programFolder.c_str(), W_OK) != 0;
}

std::string SettingsFilePath(const std::string& programFolder, const std::string& userFolder) {
  const std::string name(kSettingsFileName);
  if (!IsInstalledProgram(programFolder)) return programFolder + "/" + name;
  return userFolder.empty() ? std::string() : userFolder + "/" + name;
}

std::string ResolveProgramPath(std::string_view folder, std::string_view path) {
  if (path.starts_with('/')) return std::string(path);
  std::string base(folder);
  base += '/';
  // The search resumes at the same position after an erase, so "///" shrinks to "//" and then "/".
  // Only the folder is collapsed, as the path is appended afterwards. An empty folder gives "/",
  // so "a.wav" becomes "/a.wav".
  for (auto pos = base.find("//"); pos != std::string::npos; pos = base.find("//", pos)) {
    base.erase(pos, 1);
  }
  return base + std::string(path);
}

std::string FindProgramFile(std::string_view folder, std::string_view path) {
  std::string resolved = ResolveProgramPath(folder, path);
  // An absolute path is returned even if no such file exists.
  if (path.starts_with('/') || ::access(resolved.c_str(), F_OK) == 0) return resolved;
  // For folder "/usr/bin" and path "a.wav" this is "/usr/bin/../share/tallowin/a.wav"; the ".."
  // stays in the result.
  std::string installed = ResolveProgramPath(std::string(folder) + "/../share/tallowin", path);
  return ::access(installed.c_str(), F_OK) == 0 ? installed : resolved;
}

}  // namespace tallowin
