#include "settings/settings_file.h"

#include <optional>

#include "platform/platform.h"
#include "settings/ini_file.h"

namespace tallowin {

namespace {

// The running program's file as the platform layer finds it (not from argv[0]
// or the working directory).
std::optional<std::string> ProgramFile() {
  std::string file = CurrentPlatform().ProgramPath();
  if (file.empty()) return std::nullopt;
  return file;
}

std::string FolderOf(const std::string& file) {
  return file.substr(0, file.rfind('/'));
}

// The profile service hands out C strings: a value ends at its first NUL.
std::string_view AsCString(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace

CConfig::CConfig() {
  if (const std::optional<std::string> file = ProgramFile()) {
    path_ = FolderOf(*file) + "/" + std::string(kSettingsFileName);
  }
}

int CConfig::GetInt(std::string_view section, std::string_view key, int fallback) const {
  const std::optional<std::string> value = ReadProfileValue(path_, section, key);
  if (!value) return fallback;
  const std::string_view text = AsCString(*value);
  return text.empty() ? fallback : ParseProfileInt(text);
}

std::string CConfig::GetString(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
  const std::optional<std::string> value = ReadProfileValue(path_, section, key);
  const std::string_view text = value ? AsCString(*value) : AsCString(fallback);
  return std::string(text.substr(0, kProfileStringBuffer - 1));
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int value) const {
  return WriteProfileValue(path_, section, key, std::to_string(value));
}

bool CConfig::WriteString(std::string_view section, std::string_view key,
                          std::string_view text) const {
  return WriteProfileValue(path_, section, key, text);
}

void LoadSettings(const CConfig& config, Settings& settings) {
  Settings loaded;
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
    loaded.PlaySpeed = 4;
  } else if (loaded.PlaySpeed == 1) {
    loaded.PlaySpeed = 2;
  }
  // A limited play time only makes sense with replays.
  if (loaded.PlayTime < 6) loaded.AlwaysPlayAgain = true;

  // One store per field; the search worker's three flags are atomic each.
  settings = loaded;
}

void LoadSettings() {
  LoadSettings(CConfig(), ProgramSettings);
}

void SaveSettings(const CConfig& config, const Settings& settings) {
  config.WriteInt("SPEED", "PlaySpeed:", settings.PlaySpeed);
  config.WriteInt("GENERAL", "AlwaysHint:", settings.AlwaysHint ? 1 : 0);
  config.WriteInt("GENERAL", "MinimizeToTray:", settings.MinimizeToTray ? 1 : 0);
  config.WriteInt("GENERAL", "AlwaysOnTop:", settings.AlwaysOnTop ? 1 : 0);
  config.WriteInt("AUTO-PLAY", "AlwaysPlayAgain:", settings.AlwaysPlayAgain ? 1 : 0);
  config.WriteInt("AUTO-PLAY", "PlayTime:", settings.PlayTime);
  config.WriteInt("SOUND", "PlaySoundOnStart2:", settings.PlaySoundOnStart2 ? 1 : 0);
  config.WriteString("SOUND", "SoundFile:", settings.SoundFile);
  config.WriteInt("GAME", "wildbadge", settings.wildbadge ? 1 : 0);
  config.WriteInt("AUTO-PLAY", "streak:", settings.streak ? 1 : 0);
  config.WriteInt("AUTO-PLAY", "win:", settings.win ? 1 : 0);
  // Last, so that a file saved before this setting existed changes only by
  // this one line.
  config.WriteInt("GAME", "ExpertPlay:", settings.ExpertPlay ? 1 : 0);
}

void SaveSettings(const Settings& settings) {
  SaveSettings(CConfig(), settings);
}

std::string GetProgramFolder() {
  const std::optional<std::string> file = ProgramFile();
  return file ? FolderOf(*file) : std::string();
}

std::string ResolveProgramPath(std::string_view folder, std::string_view path) {
  if (path.starts_with('/')) return std::string(path);
  std::string base(folder);
  base += '/';
  for (auto pos = base.find("//"); pos != std::string::npos; pos = base.find("//", pos)) {
    base.erase(pos, 1);
  }
  return base + std::string(path);
}

}  // namespace tallowin
