#pragma once

#include <string>

namespace tallowin {

// The user's settings. Fields in the order the settings file is read.
struct Settings {
  int PlaySpeed = 4;  // 2..10 after loading; the play interval is PlaySpeed x 301 ms
  bool AlwaysHint = true;
  bool MinimizeToTray = false;
  bool AlwaysOnTop = true;
  bool AlwaysPlayAgain = true;  // forced on while PlayTime < 6
  int PlayTime = 6;             // index into PlayTimeChoice
  bool streak = true;           // use a wild card to reach a streak of 10
  bool win = true;              // use a wild card to win
  bool PlaySoundOnStart2 = false;
  std::string SoundFile = "Marrowick.wav";
  bool wildbadge = false;   // use wild cards for badges
  bool ExpertPlay = false;  // decide by weighing the unseen cards (SearchRules::expert)
};

// The choices of the play-time list, by PlayTime index.
struct PlayTimeEntry {
  const char* text;
  long long milliseconds;  // 0: no limit
};
inline constexpr PlayTimeEntry PlayTimeChoice[] = {
    {"1 hour", 3'600'000LL},   {"2 hours", 7'200'000LL},   {"4 hours", 14'400'000LL},
    {"8 hours", 28'800'000LL}, {"16 hours", 57'600'000LL}, {"24 hours", 86'400'000LL},
    {"Never Stop", 0},
};
inline constexpr int kPlayTimeChoices = 7;

}  // namespace tallowin
