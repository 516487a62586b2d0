#include "ui/sound.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

// Whatever the machine's sound, a file that is not there plays nothing and
// nothing breaks.
TEST(SoundTest, MissingOrEmptyFilesAreSilence) {
  SoundPlayer player;
  EXPECT_FALSE(player.Play(""));
  EXPECT_FALSE(player.Play("/nonexistent/Marrowick.wav"));
  EXPECT_FALSE(player.Play("/"));
}

}  // namespace
}  // namespace tallowin
