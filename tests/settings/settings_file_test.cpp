#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace tallowin {
namespace {

using namespace std::string_literals;
using testing::ReadFile;
using testing::RunUnprivileged;
using testing::TempFolder;
using testing::WriteFile;

// All twelve fields in one line, so a mismatch shows every difference.
std::string Describe(const Settings& s) {
  std::ostringstream out;
  out << "speed " << s.PlaySpeed << " hint " << s.AlwaysHint << " tray " << s.MinimizeToTray
      << " top " << s.AlwaysOnTop << " again " << s.AlwaysPlayAgain << " time " << s.PlayTime
      << " streak " << s.streak << " win " << s.win << " sound " << s.PlaySoundOnStart2 << " file '"
      << s.SoundFile << "' badge " << s.wildbadge << " expert " << s.ExpertPlay;
  return out.str();
}

constexpr char kDefaults[] =
    "speed 4 hint 1 tray 0 top 1 again 1 time 6 streak 1 win 1 sound 0 file 'Marrowick.wav' "
    "badge 0 expert 0";

class SettingsFileTest : public ::testing::Test {
 protected:
  Settings LoadFrom(const std::string& content) {
    WriteFile(file_, content);
    return Load();
  }
  Settings Load() {
    Settings settings;
    settings.PlaySpeed = -99;  // every field must come from the load
    settings.SoundFile = "stale";
    LoadSettings(config_, settings);
    return settings;
  }

  TempFolder folder_;
  std::string file_ = folder_.File("Marrowick.ini");
  CConfig config_{file_};
};

TEST_F(SettingsFileTest, MissingFileGivesDefaultsAndIsNotCreated) {
  EXPECT_EQ(Describe(Load()), kDefaults);
  EXPECT_EQ(config_.GetInt("SPEED", "PlaySpeed:", 17), 17);
  EXPECT_EQ(config_.GetString("SOUND", "SoundFile:", "x.wav"), "x.wav");
  EXPECT_EQ(folder_.Listing(), "");
}

TEST_F(SettingsFileTest, AReadableOrMissingFileHasNoProblem) {
  Settings settings;
  EXPECT_EQ(LoadSettings(config_, settings), "");
  WriteFile(file_, "[SPEED]\nPlaySpeed:=7\n");
  EXPECT_EQ(LoadSettings(config_, settings), "");
  EXPECT_EQ(settings.PlaySpeed, 7);
}

// A settings file of hundreds of megabytes (a few hundred bytes is usual) is
// broken: the load gives the defaults at once and says so, naming the file,
// and neither the load nor a later save touches the file.
TEST_F(SettingsFileTest, ATooLargeFileGivesDefaultsSaysSoAndIsKept) {
  const std::string start = "[SPEED]\nPlaySpeed:=7\n[GENERAL]\nAlwaysHint:=0\n";
  WriteFile(file_, start);
  const off_t size = off_t{200} << 20;
  ASSERT_EQ(::truncate(file_.c_str(), size), 0);  // a hole: no disk, no time
  struct stat before {};
  ASSERT_EQ(::stat(file_.c_str(), &before), 0);

  Settings settings;
  settings.PlaySpeed = -99;
  const auto began = std::chrono::steady_clock::now();
  const std::string problem = LoadSettings(config_, settings);
  const auto took = std::chrono::steady_clock::now() - began;
  EXPECT_EQ(Describe(settings), kDefaults);
  EXPECT_EQ(problem, file_ +
                         " is too large (209715200 bytes; a settings file has at most 1048576): "
                         "using the default settings; the file is left as it is");
  EXPECT_LT(took, std::chrono::seconds(2));

  SaveSettings(config_, settings);
  EXPECT_FALSE(config_.WriteInt("SPEED", "PlaySpeed:", 5));
  struct stat after {};
  ASSERT_EQ(::stat(file_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, size);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  std::string head(start.size(), '\0');
  std::ifstream(file_, std::ios::binary)
      .read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(head, start);
  EXPECT_EQ(folder_.Listing(), "Marrowick.ini");
}

TEST_F(SettingsFileTest, GetIntAndGetStringReadValuesAsTheProfileServiceDoes) {
  WriteFile(file_, "[S]\nempty=\nword=abc\nnum=12abc\nneg=-7\nnul=ab\0cd\nlong="s +
                       std::string(40'000, 'y') + "\n");
  EXPECT_EQ(config_.GetInt("S", "empty", 5), 5);
  EXPECT_EQ(config_.GetInt("S", "word", 5), 0);
  EXPECT_EQ(config_.GetInt("S", "num", 5), 12);
  EXPECT_EQ(config_.GetInt("S", "neg", 5), -7);
  EXPECT_EQ(config_.GetString("S", "empty", "d"), "");
  EXPECT_EQ(config_.GetString("S", "nul", "d"), "ab");
  EXPECT_EQ(config_.GetString("S", "long", "d"), std::string(kProfileStringBuffer - 1, 'y'));
}

TEST_F(SettingsFileTest, WriteIntStoresDecimalText) {
  EXPECT_TRUE(config_.WriteInt("S", "a", -12));
  EXPECT_TRUE(config_.WriteInt("S", "b", 0));
  EXPECT_TRUE(config_.WriteString("S", "c", "x y.wav"));
  EXPECT_EQ(ReadFile(file_), "[S]\na=-12\nb=0\nc=x y.wav\n");
}

TEST_F(SettingsFileTest, PlaySpeedIsBroughtIntoRange) {
  const struct {
    const char* stored;
    int loaded;
  } cases[] = {
      {"1", 2},  {"2", 2},  {"7", 7},    {"10", 10}, {"0", 4},
      {"11", 4}, {"-1", 4}, {"-300", 4}, {"abc", 4}, {"99999999999999", 4},
      {"7x", 7}, {"", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadFrom("[SPEED]\nPlaySpeed:="s + c.stored + "\n").PlaySpeed, c.loaded)
        << '"' << c.stored << '"';
  }
}

TEST_F(SettingsFileTest, LimitedPlayTimeForcesPlayAgainOn) {
  const struct {
    int play_time;
    int play_again;
    bool loaded;
  } cases[] = {
      {3, 0, true},  {0, 0, true},  {5, 0, true}, {-1, 0, true},
      {6, 0, false}, {7, 0, false}, {6, 1, true}, {3, 1, true},
  };
  for (const auto& c : cases) {
    const Settings s = LoadFrom("[AUTO-PLAY]\nPlayTime:=" + std::to_string(c.play_time) +
                                "\nAlwaysPlayAgain:=" + std::to_string(c.play_again) + "\n");
    EXPECT_EQ(s.AlwaysPlayAgain, c.loaded) << c.play_time << " " << c.play_again;
    EXPECT_EQ(s.PlayTime, c.play_time);  // kept as read, even outside 0..6
  }
}

TEST_F(SettingsFileTest, KeysAreFoundOnlyUnderTheirExactNames) {
  EXPECT_FALSE(LoadFrom("[GAME]\nwildbadge:=1\n").wildbadge);
  EXPECT_TRUE(LoadFrom("[GAME]\nwildbadge=1\n").wildbadge);
  EXPECT_EQ(LoadFrom("[SPEED]\nPlaySpeed=7\n").PlaySpeed, 4);
  EXPECT_FALSE(LoadFrom("[GENERAL]\nAlwaysOnTop:=0\n").AlwaysOnTop);
  EXPECT_TRUE(LoadFrom("[GENERAL]\nAlwaysOnTop=0\n").AlwaysOnTop);
  // Case does not matter, for sections and keys.
  const Settings s = LoadFrom("[speed]\nplayspeed:=7\n[Auto-Play]\nSTREAK:=0\nWin:=0\n");
  EXPECT_EQ(s.PlaySpeed, 7);
  EXPECT_FALSE(s.streak);
  EXPECT_FALSE(s.win);
}

TEST_F(SettingsFileTest, AnyNonZeroIsOnAndIsSavedAsOne) {
  const Settings s = LoadFrom("[GENERAL]\nAlwaysHint:=2\nMinimizeToTray:=-5\n");
  EXPECT_TRUE(s.AlwaysHint);
  EXPECT_TRUE(s.MinimizeToTray);
  SaveSettings(config_, s);
  const std::string saved = ReadFile(file_);
  EXPECT_NE(saved.find("AlwaysHint:=1\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("MinimizeToTray:=1\n"), std::string::npos) << saved;
}

TEST_F(SettingsFileTest, FreshFileListsSectionsInSaveOrder) {
  Settings s;
  s.PlaySpeed = 7;
  s.SoundFile = "sounds/ding 1.wav";
  SaveSettings(config_, s);
  EXPECT_EQ(ReadFile(file_),
            "[SPEED]\nPlaySpeed:=7\n"
            "[GENERAL]\nAlwaysHint:=1\nMinimizeToTray:=0\nAlwaysOnTop:=1\n"
            "[AUTO-PLAY]\nAlwaysPlayAgain:=1\nPlayTime:=6\nstreak:=1\nwin:=1\n"
            "[SOUND]\nPlaySoundOnStart2:=0\nSoundFile:=sounds/ding 1.wav\n"
            "[GAME]\nwildbadge=0\nExpertPlay:=0\n");
}

TEST_F(SettingsFileTest, ExpertPlayIsReadFromItsOwnKeyInGame) {
  const struct {
    const char* content;
    bool expert;
  } cases[] = {
      {"[GAME]\nwildbadge=1\n", false},  // a file from before the setting
      {"[GAME]\nExpertPlay:=1\n", true},
      {"[game]\nexpertplay:=7\n", true},  // names in any case, any non-zero
      {"[GAME]\nExpertPlay:=0\n", false},
      {"[GAME]\nExpertPlay=1\n", false},        // the key has its colon
      {"[AUTO-PLAY]\nExpertPlay:=1\n", false},  // and lives in GAME only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadFrom(c.content).ExpertPlay, c.expert) << c.content;
  }
}

// A file written before expert play existed keeps every byte: the save adds
// only the new key, at the end of its section.
TEST_F(SettingsFileTest, OlderFileGainsOnlyTheExpertPlayLine) {
  const std::string older =
      "[SPEED]\nPlaySpeed:=7\n"
      "[GENERAL]\nAlwaysHint:=1\nMinimizeToTray:=0\nAlwaysOnTop:=1\n"
      "[AUTO-PLAY]\nAlwaysPlayAgain:=1\nPlayTime:=6\nstreak:=1\nwin:=1\n"
      "[SOUND]\nPlaySoundOnStart2:=0\nSoundFile:=Marrowick.wav\n"
      "[GAME]\nwildbadge=0\n";
  const Settings loaded = LoadFrom(older);
  SaveSettings(config_, loaded);
  EXPECT_EQ(ReadFile(file_), older + "ExpertPlay:=0\n");
}

TEST_F(SettingsFileTest, SaveThenLoadGivesTheSameSettings) {
  Settings s;
  s.PlaySpeed = 9;
  s.AlwaysHint = false;
  s.MinimizeToTray = true;
  s.AlwaysOnTop = false;
  s.AlwaysPlayAgain = false;
  s.PlayTime = 6;
  s.streak = false;
  s.win = false;
  s.PlaySoundOnStart2 = true;
  s.SoundFile = "/home/me/My Sounds/start.wav";
  s.wildbadge = true;
  s.ExpertPlay = true;
  SaveSettings(config_, s);
  EXPECT_EQ(Describe(Load()), Describe(s));
}

TEST_F(SettingsFileTest, SaveKeepsTheUsersOtherLines) {
  WriteFile(file_,
            "; my settings\r\n[general]\r\nalwayshint:=0\r\nFoo=bar\r\n\r\n[Other]\r\nx=1\r\n"
            "[SPEED]\r\nPlaySpeed:=9\r\n[speed]\r\nPlaySpeed:=3\r\n");
  Settings s;
  s.PlaySpeed = 5;
  s.AlwaysHint = false;
  SaveSettings(config_, s);
  EXPECT_EQ(ReadFile(file_),
            "; my settings\r\n[general]\r\nalwayshint:=0\r\nFoo=bar\r\n"
            "MinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n\r\n[Other]\r\nx=1\r\n"
            "[SPEED]\r\nPlaySpeed:=5\r\n[speed]\r\nPlaySpeed:=3\r\n"
            "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\nstreak:=1\r\nwin:=1\r\n"
            "[SOUND]\r\nPlaySoundOnStart2:=0\r\nSoundFile:=Marrowick.wav\r\n"
            "[GAME]\r\nwildbadge=0\r\nExpertPlay:=0\r\n");
}

// A damaged file: binary junk, a line longer than GetString's buffer, and a
// cut-off end. What can be read is read, and a save keeps every byte of it.
TEST_F(SettingsFileTest, DamagedFileLoadsWhatItCanAndKeepsItsBytes) {
  const std::string junk =
      "\x7f"
      "ELF\0\0\x01\xff\xfe[\0]=\n"s;
  const std::string original = junk + "[SOUND]\nSoundFile:=" + std::string(40'000, 's') +
                               "\nPlaySoundOnStart2:=1\n[SPEED]\nPlaySpeed:=8\n[GAME]\nwildb";
  const Settings loaded = LoadFrom(original);
  EXPECT_EQ(loaded.SoundFile.size(), kProfileStringBuffer - 1);
  EXPECT_TRUE(loaded.PlaySoundOnStart2);
  EXPECT_EQ(loaded.PlaySpeed, 8);
  EXPECT_FALSE(loaded.wildbadge);

  Settings s;
  s.SoundFile = "short.wav";
  SaveSettings(config_, s);
  const std::string saved = ReadFile(file_);
  EXPECT_TRUE(saved.starts_with(junk + "[SOUND]\nSoundFile:=short.wav\nPlaySoundOnStart2:=0\n"));
  EXPECT_NE(saved.find("\n[GAME]\nwildb\nwildbadge=0\nExpertPlay:=0\n"), std::string::npos);
  EXPECT_EQ(Describe(Load()), Describe(s));
}

TEST_F(SettingsFileTest, ReadOnlyFileIsLeftAsItWas) {
  const std::string original = "[SPEED]\nPlaySpeed:=8\n";
  WriteFile(file_, original);
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
  Settings s;
  s.PlaySpeed = 3;
  SaveSettings(config_, s);  // fails silently
  EXPECT_EQ(ReadFile(file_), original);
  EXPECT_EQ(Load().PlaySpeed, 8);  // the reload shows what the file holds
}

// The eleven writes a save used to make one by one, for comparison.
void SaveKeyByKey(const CConfig& config, const Settings& settings) {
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
  config.WriteInt("GAME", "ExpertPlay:", settings.ExpertPlay ? 1 : 0);
}

// One save replaces the file once (a new inode, no temporary left) and gives
// exactly the bytes of the single writes, the eleven and expert play last,
// whatever the file held before.
TEST_F(SettingsFileTest, OneSaveGivesTheBytesOfSingleWrites) {
  Settings changed;
  changed.PlaySpeed = 7;
  changed.AlwaysHint = false;
  changed.MinimizeToTray = true;
  changed.PlayTime = 3;
  changed.SoundFile = "sounds/start.wav";
  changed.wildbadge = true;
  changed.win = false;
  Settings badSound = changed;
  badSound.SoundFile = "two\nlines";  // that key's own write fails; the rest go in

  const std::string before[] = {
      "",
      "; mine\r\n[general]\r\nalwayshint: = 2\r\nOther=x\r\n\r\n[GAME]\r\nwildbadge=0",
      "[SOUND]\nSoundFile:=\"old.wav\"\n[SOUND]\nSoundFile:=second\n[AUTO-PLAY]\nwin:=1\n",
      "\xEF\xBB\xBFno sections at all\r",
  };
  for (const Settings& settings : {changed, badSound, Settings{}}) {
    for (const std::string& content : before) {
      TempFolder folder;
      const std::string one = folder.File("one.ini");
      const std::string many = folder.File("many.ini");
      if (!content.empty()) {
        WriteFile(one, content);
        WriteFile(many, content);
      }
      SaveSettings(CConfig(one), settings);
      SaveKeyByKey(CConfig(many), settings);
      EXPECT_EQ(ReadFile(one), ReadFile(many)) << Describe(settings) << " over '" << content << "'";
      EXPECT_EQ(folder.Listing(), "many.ini one.ini");
    }
  }
}

// Temporary files of saves killed before their rename are removed by the
// next save, but only those of processes that are gone, and only files of
// our naming.
TEST_F(SettingsFileTest, SaveRemovesTemporaryFilesThatKilledSavesLeft) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);  // a process id that no longer runs
  const std::string dead = std::to_string(child);
  WriteFile(file_, "[SPEED]\nPlaySpeed:=4\n");
  for (const std::string& name : {"Marrowick.ini.~" + dead + "-0", "Marrowick.ini.~" + dead + "-17",
                                  "Marrowick.ini.~1-3"s,             // a running process (init)
                                  "other.ini.~" + dead + "-0",       // another file's
                                  "Marrowick.ini.~" + dead + "-x"})  // not our naming
  {
    WriteFile(folder_.File(name), "half a save");
  }
  ASSERT_EQ(::symlink("Marrowick.ini", folder_.File("Marrowick.ini.~" + dead + "-5").c_str()), 0);

  SaveSettings(config_, Settings{});
  std::vector<std::string> kept = {"Marrowick.ini", "Marrowick.ini.~" + dead + "-5",
                                   "Marrowick.ini.~" + dead + "-x", "Marrowick.ini.~1-3",
                                   "other.ini.~" + dead + "-0"};
  std::sort(kept.begin(), kept.end());
  std::string listing;
  for (const std::string& name : kept) listing += (listing.empty() ? "" : " ") + name;
  EXPECT_EQ(folder_.Listing(), listing);
  EXPECT_EQ(Describe(Load()), kDefaults);
}

// People keep their settings in linked folders and files: a save replaces
// the file the link names and keeps the link.
TEST_F(SettingsFileTest, SaveWritesThroughALinkAtTheSettingsName) {
  TempFolder elsewhere;
  const std::string real = elsewhere.File("Marrowick.ini");
  WriteFile(real, "[SPEED]\nPlaySpeed:=9\n");
  ASSERT_EQ(::symlink(real.c_str(), file_.c_str()), 0);
  Settings s;
  s.PlaySpeed = 5;
  SaveSettings(config_, s);
  EXPECT_TRUE(std::filesystem::is_symlink(file_));
  EXPECT_EQ(Load().PlaySpeed, 5);
  EXPECT_EQ(elsewhere.Listing(), "Marrowick.ini");
}

// The real file is found from the program's path, not from the working
// directory: beside a program whose folder is writable.
TEST(ProgramFolderTest, SettingsFileIsBesideAWritableProgram) {
  TempFolder program;
  const std::string programFile = program.File("tallowin");
  const std::filesystem::path before = std::filesystem::current_path();
  TempFolder elsewhere;
  std::filesystem::current_path(elsewhere.path());

  EXPECT_EQ(GetProgramFolder(programFile), program.path());
  EXPECT_EQ(CConfig::ForProgram(programFile).Path(), program.File("Marrowick.ini"));
  EXPECT_EQ(ResolveProgramPath(GetProgramFolder(programFile), "Marrowick.wav"),
            program.File("Marrowick.wav"));
  std::filesystem::current_path(before);
}

TEST(ProgramFolderTest, ChoosesTheSettingsFolder) {
  TempFolder writable;
  const std::string user = "/home/ann/.config/tallowin";
  const struct {
    std::string program;
    std::string user;
    std::string expected;
    bool installed;
  } cases[] = {
      {writable.path(), user, writable.File("Marrowick.ini"), false},
      {"/usr/bin", user, user + "/Marrowick.ini", true},  // installed, even for root
      {"/usr", user, user + "/Marrowick.ini", true},
      {"/usr/local/games", user, user + "/Marrowick.ini", true},
      {writable.File("missing"), user, user + "/Marrowick.ini", true},
      {"", user, user + "/Marrowick.ini", true},  // the program's path is unknown
      {"/usr/bin", "", "", true},                 // nowhere to keep settings
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsFilePath(c.program, c.user), c.expected) << c.program << " | " << c.user;
    EXPECT_EQ(IsInstalledProgram(c.program), c.installed) << c.program;
  }
}

// An installed program cannot write its own folder: options go to the
// user's settings folder, made on the first save, and come back after a
// restart (a new CConfig reads them). Run as an ordinary user, since root
// may write any folder.
TEST(ProgramFolderTest, ReadOnlyProgramFolderKeepsSettingsInTheUsersFolder) {
  TempFolder program, home;
  ASSERT_EQ(::chmod(program.path().c_str(), 0555), 0);
  ASSERT_EQ(::chmod(home.path().c_str(), 0777), 0);
  const std::string programFile = program.File("tallowin");
  const std::string config = home.File("config");

  const int result = RunUnprivileged([&] {
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Settings saved;
    saved.PlaySpeed = 7;
    saved.AlwaysOnTop = false;
    saved.ExpertPlay = true;
    SaveSettings(CConfig::ForProgram(programFile), saved);
    Settings restarted;
    LoadSettings(CConfig::ForProgram(programFile), restarted);
    struct stat folder {};
    const bool privateFolder =
        ::stat((config + "/tallowin").c_str(), &folder) == 0 && (folder.st_mode & 07777) == 0700;
    const bool same = restarted.PlaySpeed == 7 && !restarted.AlwaysOnTop && restarted.ExpertPlay;
    return (CConfig::ForProgram(programFile).Path() == config + "/tallowin/Marrowick.ini" ? 0 : 1) |
           (same ? 0 : 2) | (privateFolder ? 0 : 4);
  });
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(program.Listing(), "");
  EXPECT_NE(ReadFile(config + "/tallowin/Marrowick.ini").find("PlaySpeed:=7"), std::string::npos);
}

TEST(ProgramFolderTest, NoProgramPathAndNoHomeMeansNoSettingsFile) {
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  ::unsetenv("HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(GetProgramFolder(""), "");
  EXPECT_EQ(CConfig::ForProgram("").Path(), "");
  if (home) ::setenv("HOME", savedHome.c_str(), 1);
}

// The default sound is beside a program in the build tree and in
// share/tallowin/ of an installed one.
TEST(ProgramFolderTest, FindsFilesThatComeWithTheProgram) {
  TempFolder prefix;
  const std::string bin = prefix.File("bin");
  const std::string data = prefix.File("share/tallowin");
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(data);
  WriteFile(data + "/Marrowick.wav", "installed");
  WriteFile(data + "/both.wav", "installed");
  WriteFile(bin + "/both.wav", "beside");

  EXPECT_EQ(ReadFile(FindProgramFile(bin, "Marrowick.wav")), "installed");
  EXPECT_EQ(FindProgramFile(bin, "both.wav"), bin + "/both.wav");
  EXPECT_EQ(FindProgramFile(bin, "missing.wav"), bin + "/missing.wav");
  EXPECT_EQ(FindProgramFile(bin, data + "/missing.wav"), data + "/missing.wav");
}

TEST(ProgramFolderTest, ResolvesConfiguredPaths) {
  const struct {
    const char* folder;
    const char* path;
    const char* resolved;
  } cases[] = {
      {"/opt/tallowin", "Marrowick.wav", "/opt/tallowin/Marrowick.wav"},
      {"/opt/tallowin", "/usr/share/sounds/start.wav", "/usr/share/sounds/start.wav"},
      {"/opt/tallowin", "sounds/extra/ding.wav", "/opt/tallowin/sounds/extra/ding.wav"},
      {"/opt//tallowin/", "ding.wav", "/opt/tallowin/ding.wav"},
      {"/opt/tallowin", "../ding.wav", "/opt/tallowin/../ding.wav"},
      {"/opt/tallowin", "C:\\Sounds\\ding.wav", "/opt/tallowin/C:\\Sounds\\ding.wav"},
      {"/opt/tallowin", "", "/opt/tallowin/"},
      {"", "ding.wav", "/ding.wav"},  // a program in "/"
      {"//", "ding.wav", "/ding.wav"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveProgramPath(c.folder, c.path), c.resolved) << c.folder << " + " << c.path;
  }
}

}  // namespace
}  // namespace tallowin
