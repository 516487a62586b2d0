/*
 * Checks the paths of the per-user folders and the making of folders on disk. The path test feeds
 * each table row's map to the four folder functions through a lookup callback, so a row needs no
 * change to the process environment. The disk test works inside a temporary folder and builds on
 * its own earlier steps.
 */
#include "platform/user_folders.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>
#include <filesystem>

#include <cstdio>
#include <map>

namespace tallowin {
namespace {

TEST(UserFoldersTest, FollowTheBaseDirectoryRules) {
  using Env = std::map<std::string, std::string, std::less<>>;
  // An empty expected string means that no folder can be named, as when neither HOME nor the
  // matching XDG variable gives an absolute path.
  const struct {
    Env env;
    std::string config;
    std::string state;
    std::string data;
    // Without a usable XDG_RUNTIME_DIR this equals the state folder: HOME=/home/ann alone gives
    // /home/ann/.local/state/tallowin for both.
    std::string runtime;
  } cases[] = {
      {{{"HOME", "/home/ann"}},
       "/home/ann/.config/tallowin",
       "/home/ann/.local/state/tallowin",
       "/home/ann/.local/share/tallowin",
       "/home/ann/.local/state/tallowin"},
      {{{"HOME", "/home/ann/"},
        {"XDG_CONFIG_HOME", "/cfg/"},
        {"XDG_STATE_HOME", "/st"},
        {"XDG_DATA_HOME", "/data/"},
        {"XDG_RUNTIME_DIR", "/run/user/1000"}},
       "/cfg/tallowin",
       "/st/tallowin",
       "/data/tallowin",
       "/run/user/1000/tallowin"},
      // Relative or empty values are ignored.
      {{{"HOME", "/home/ann"},
        {"XDG_CONFIG_HOME", "cfg"},
        {"XDG_STATE_HOME", ""},
        {"XDG_DATA_HOME", "data"},
        {"XDG_RUNTIME_DIR", ""}},
       "/home/ann/.config/tallowin",
       "/home/ann/.local/state/tallowin",
       "/home/ann/.local/share/tallowin",
       "/home/ann/.local/state/tallowin"},
      {{{"HOME", "/"}},
       "/.config/tallowin",
       "/.local/state/tallowin",
       "/.local/share/tallowin",
       "/.local/state/tallowin"},
      {{{"XDG_CONFIG_HOME", "/"}}, "/tallowin", "", "", ""},
      {{{"XDG_RUNTIME_DIR", "/run/user/7"}}, "", "", "", "/run/user/7/tallowin"},
      {{}, "", "", "", ""},
      {{{"HOME", "relative"}}, "", "", "", ""},
  };
  for (const auto& c : cases) {
    // Unset comes back as nullopt, while a variable set to "" comes back as an empty string, so
    // the rows cover both. The map's std::less<> lets find take the string_view without building a
    // string.
    const EnvironmentLookup lookup = [&](std::string_view name) -> std::optional<std::string> {
      const auto found = c.env.find(name);
      if (found == c.env.end()) return std::nullopt;
      return found->second;
    };
    EXPECT_EQ(UserConfigFolder(lookup), c.config);
    EXPECT_EQ(UserStateFolder(lookup), c.state);
    EXPECT_EQ(UserDataFolder(lookup), c.data);
    EXPECT_EQ(UserRuntimeFolder(lookup), c.runtime);
  }
}

TEST(UserFoldersTest, MakesMissingFoldersPrivate) {
  const testing::TempFolder folder;
  const std::filesystem::path base = folder.path();
  // Three levels are missing, so the parents must be made too.
  const std::string deep = (base / "a/b/c").string();
  ASSERT_TRUE(MakeFolders(deep));
  EXPECT_TRUE(MakeFolders(deep));  // already there
  struct stat info {};
  ASSERT_EQ(::stat(deep.c_str(), &info), 0);
  // The 07777 mask keeps the set-id and sticky bits in the comparison, so the mode must be exactly
  // 0700.
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  const std::string file = (base / "file").string();
  {
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  EXPECT_FALSE(MakeFolders(file));  // a file in the way
  EXPECT_FALSE(MakeFolders(file + "/below"));
  EXPECT_FALSE(MakeFolders(""));
}

}  // namespace
}  // namespace tallowin
