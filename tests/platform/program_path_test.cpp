#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"

namespace tallowin {
namespace {

// The program's own file, whatever the working directory: this test binary.
TEST(RunningProgramPath, NamesThisProgramsFile) {
  const std::string path = RunningProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(std::filesystem::path(path).is_absolute());
  EXPECT_EQ(std::filesystem::path(path).filename(), "platform_tests");
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tallowin
