// The start-up sound the build makes: a well-formed short PCM file that
// starts and ends in silence, peaks well below clipping, and falls from a
// higher note to a lower one; the same bytes on every run.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

using tallowin::testing::ReadFile;
using tallowin::testing::TempFolder;

std::uint32_t Le(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}

// Frequency of a window from its upward zero crossings.
double Pitch(const std::vector<int>& samples, int rate, double from, double to) {
  const int first = static_cast<int>(from * rate), last = static_cast<int>(to * rate);
  int crossings = 0;
  for (int i = first + 1; i < last; ++i) crossings += samples[i - 1] < 0 && samples[i] >= 0;
  return crossings / (to - from);
}

class Chime : public testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ReadFile(SOUND_FILE);
    ASSERT_GE(bytes_.size(), 44u);
  }
  std::string bytes_;
};

TEST_F(Chime, IsSixteenBitMonoPcmAtTheStatedRate) {
  EXPECT_EQ(bytes_.substr(0, 4), "RIFF");
  EXPECT_EQ(Le(bytes_, 4, 4), bytes_.size() - 8);
  EXPECT_EQ(bytes_.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le(bytes_, 16, 4), 16u);
  EXPECT_EQ(Le(bytes_, 20, 2), 1u);  // PCM
  EXPECT_EQ(Le(bytes_, 22, 2), 1u);  // one channel
  EXPECT_EQ(Le(bytes_, 24, 4), 22050u);
  EXPECT_EQ(Le(bytes_, 28, 4), 22050u * 2);
  EXPECT_EQ(Le(bytes_, 32, 2), 2u);
  EXPECT_EQ(Le(bytes_, 34, 2), 16u);
  EXPECT_EQ(bytes_.substr(36, 4), "data");
  EXPECT_EQ(Le(bytes_, 40, 4), bytes_.size() - 44);
}

TEST_F(Chime, IsAShortQuietEndedFallingTwoNoteSound) {
  const int rate = static_cast<int>(Le(bytes_, 24, 4));
  std::vector<int> samples;
  for (std::size_t at = 44; at + 1 < bytes_.size(); at += 2)
    samples.push_back(static_cast<std::int16_t>(Le(bytes_, at, 2)));
  const double seconds = static_cast<double>(samples.size()) / rate;
  EXPECT_GT(seconds, 0.3);
  EXPECT_LT(seconds, 0.5);

  int peak = 0;
  for (int s : samples) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 32767 / 4);       // audible
  EXPECT_LT(peak, 32767 * 9 / 10);  // no clipping
  // No click at either end.
  EXPECT_LT(std::abs(samples.front()), 32767 / 100);
  EXPECT_LT(std::abs(samples.back()), 32767 / 100);

  const double first = Pitch(samples, rate, 0.01, 0.12);
  const double second = Pitch(samples, rate, 0.2, 0.35);
  EXPECT_GT(first, second * 1.1) << first << " Hz then " << second << " Hz";
  for (double pitch : {first, second}) {
    EXPECT_GT(pitch, 200);
    EXPECT_LT(pitch, 2000);
  }
}

TEST_F(Chime, TheGeneratorWritesTheSameBytesEveryTime) {
  const TempFolder folder;
  const std::string again = folder.File("chime.wav");
  ASSERT_EQ(std::system(("'" MAKE_CHIME "' '" + again + "'").c_str()), 0);
  EXPECT_EQ(ReadFile(again), bytes_);
  EXPECT_NE(std::system("'" MAKE_CHIME "' /dev/full 2>/dev/null"), 0);
}

}  // namespace
