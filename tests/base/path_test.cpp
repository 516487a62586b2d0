/*
 * Checks how FolderOf and FileNameOf split a path at its last slash, with one table of expected
 * pairs.
 */
#include "base/path.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

TEST(Path, FolderAndNameOfEveryShapeOfPath) {
  const struct {
    const char* path;
    // Never empty: "." when the path has no slash, and the root keeps its slash.
    const char* folder;
    const char* name;
  } cases[] = {
      {"/home/ann/.config/tallowin/Marrowick.ini", "/home/ann/.config/tallowin", "Marrowick.ini"},
      {"reports/today.txt", "reports", "today.txt"},
      {"Marrowick.ini", ".", "Marrowick.ini"},  // a bare name lives where we are
      {"/tallowin", "/", "tallowin"},
      {"/", "/", ""},
      {"logs/", "logs", ""},
      {"", ".", ""},
  };
  for (const auto& c : cases) {
    // EXPECT, not ASSERT, so a failing row doesn't hide later ones.
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace tallowin
