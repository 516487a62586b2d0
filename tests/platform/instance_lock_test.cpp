/*
 * Checks the lock that lets one holder at a time have a path, and the bell by which another caller
 * can reach the listener on a path. Both work through files in a temporary folder. The lock
 * follows its object through moves and ends with Release or the object's end, while its file
 * stays.
 */
#include "platform/instance_lock.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tallowin {
namespace {

// A fresh folder of the test's own, removed afterwards.
class InstanceLockTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return temp.File(name); }

  testing::TempFolder temp;
  // Set from temp, so it has to be declared after it.
  const std::string folder = temp.path();
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndTheLockGoesWithItsObject) {
  const std::string path = File("run/tallowin/autoplay.lock");  // folders made on the way
  FileLock first(path);
  ASSERT_TRUE(first.Held());
  // Refused even within the same process, so the lock belongs to the object and not to the
  // process.
  EXPECT_FALSE(FileLock(path).Held());

  FileLock moved = std::move(first);
  EXPECT_FALSE(first.Held());
  EXPECT_TRUE(moved.Held());
  EXPECT_FALSE(FileLock(path).Held());

  moved.Release();
  EXPECT_FALSE(moved.Held());
  // The file stays behind and blocks no one.
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_TRUE(FileLock(path).Held());
}

TEST_F(InstanceLockTest, ALockThatCannotBeMadeIsNotHeld) {
  EXPECT_FALSE(FileLock("").Held());
  std::ofstream(File("plain")) << "x";
  // A plain file stands where a folder would be needed, so the path cannot be made.
  EXPECT_FALSE(FileLock(File("plain/under/a/file.lock")).Held());
}

TEST_F(InstanceLockTest, TheBellIsHeardOnceForEachRingUntilItsListenerGoes) {
  const std::string path = File("run/window.bell");
  EXPECT_FALSE(DoorBell::Ring(path));
  {
    // A dead copy's socket file in the way is replaced.
    DoorBell dead(path);
    ASSERT_TRUE(dead.Listening());
  }
  std::ofstream(path) << "left over";
  DoorBell bell(path);
  ASSERT_TRUE(bell.Listening());
  EXPECT_FALSE(bell.Answer());
  EXPECT_TRUE(DoorBell::Ring(path));
  EXPECT_TRUE(DoorBell::Ring(path));
  // Two rings before an answer count as one: this call takes both, and the next finds nothing.
  EXPECT_TRUE(bell.Answer());
  EXPECT_FALSE(bell.Answer());
}

TEST_F(InstanceLockTest, NoBellWhereNoneCanListen) {
  // Longer than the address of a Unix socket can hold.
  const std::string tooLong = File(std::string(200, 'b'));
  EXPECT_FALSE(DoorBell(tooLong).Listening());
  EXPECT_FALSE(DoorBell::Ring(tooLong));
  DoorBell none;
  EXPECT_FALSE(none.Answer());
}

}  // namespace
}  // namespace tallowin
