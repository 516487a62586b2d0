/*
 * Checks that a restore token survives a save and a load through a real file, and that bad
 * content, bad tokens and file errors give no token or a false result. Each test works in its own
 * temporary folder; where it matters, the file's mode or the folder's listing is checked as well
 * as the returned value.
 */
#include "platform/portal/restore_token.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_folder.h"

namespace tallowin::portal {
namespace {

using testing::TempFolder;

TEST(RestoreToken, IsKeptForTheUserAloneAndReadBack) {
  TempFolder folder;
  const std::string path = RestoreTokenPath(folder.path() + "/state/tallowin");
  EXPECT_FALSE(LoadRestoreToken(path));                // none kept yet
  ASSERT_TRUE(SaveRestoreToken(path, "8d5e2c1a-7f"));  // makes the missing folders
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(LoadRestoreToken(path), std::optional<std::string>("8d5e2c1a-7f"));
  ASSERT_TRUE(SaveRestoreToken(path, "second"));  // a new grant replaces the old
  EXPECT_EQ(LoadRestoreToken(path), std::optional<std::string>("second"));
  EXPECT_EQ(folder.Listing().find(".~"), std::string::npos);
}

TEST(RestoreToken, AFileThatHoldsNoTokenIsNone) {
  TempFolder folder;
  const std::string path = folder.File(kRestoreTokenFile);
  // An empty file, a bare line break, a second line, an inner blank, 600 characters and a control
  // character each make the content no token; one closing line break is accepted further down.
  for (const std::string& text :
       {std::string(""), std::string("\n"), std::string("two\nlines\n"), std::string("a b"),
        std::string(600, 'x'), std::string("tok\x01")}) {
    testing::WriteFile(path, text);
    EXPECT_FALSE(LoadRestoreToken(path)) << text.size();
  }
  testing::WriteFile(path, "ok-token\n");
  EXPECT_TRUE(LoadRestoreToken(path));
  EXPECT_FALSE(LoadRestoreToken(""));
  EXPECT_FALSE(LoadRestoreToken(folder.path()));  // a folder
}

TEST(RestoreToken, AnUnreadableFileIsNone) {
  TempFolder folder;
  const std::string path = folder.File(kRestoreTokenFile);
  testing::WriteFile(path, "token");
  // The file's mode 0 is what must stop the reader, so the folder is opened up to let the child
  // reach it. Root passes over mode bits, hence the child process; other users check directly.
  chmod(path.c_str(), 0);
  chmod(folder.path().c_str(), 0755);
  const int status = testing::RunUnprivileged([&] { return LoadRestoreToken(path) ? 1 : 0; });
  if (geteuid() == 0) {
    EXPECT_EQ(status, 0);
  } else {
    EXPECT_FALSE(LoadRestoreToken(path));
  }
}

TEST(RestoreToken, ATokenThatCannotBeKeptIsRefusedAndNothingWritten) {
  TempFolder folder;
  const std::string path = folder.File(kRestoreTokenFile);
  EXPECT_FALSE(SaveRestoreToken(path, ""));
  EXPECT_FALSE(SaveRestoreToken(path, "../../etc\nx"));
  EXPECT_FALSE(SaveRestoreToken("", "token"));  // no state folder
  EXPECT_EQ(folder.Listing(), "");
  // A folder that cannot be made says so.
  testing::WriteFile(folder.File("plain"), "");
  // "plain" is a file, so no folder can be made beneath it.
  const FileWriteResult result = SaveRestoreToken(folder.File("plain/sub/token"), "token");
  EXPECT_FALSE(result);
  EXPECT_NE(result.message.find("plain"), std::string::npos) << result.message;
}

}  // namespace
}  // namespace tallowin::portal
