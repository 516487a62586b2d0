#pragma once

#include <atomic>
#include <string>

namespace tallowin {

// A bool that one thread may read while another writes it: every access is a
// single relaxed atomic load or store, so a reader sees the old or the new
// value, never a torn one. Copyable, so records holding it stay values.
class SharedBool {
 public:
  SharedBool(bool value = false) : value_(value) {}  // NOLINT: implicit by design
  SharedBool(const SharedBool& other) : value_(other.Get()) {}
  SharedBool& operator=(const SharedBool& other) {
    Set(other.Get());
    return *this;
  }
  SharedBool& operator=(bool value) {
    Set(value);
    return *this;
  }
  operator bool() const { return Get(); }  // NOLINT: implicit by design
  bool Get() const { return value_.load(std::memory_order_relaxed); }
  void Set(bool value) { value_.store(value, std::memory_order_relaxed); }

 private:
  std::atomic<bool> value_;
};

// The user's settings. Fields in the order the settings file is read.
struct Settings {
  int PlaySpeed = 4;  // 2..10 after loading; the play interval is PlaySpeed x 301 ms
  bool AlwaysHint = true;
  bool MinimizeToTray = false;
  bool AlwaysOnTop = true;
  bool AlwaysPlayAgain = true;  // forced on while PlayTime < 6
  int PlayTime = 6;             // index into PlayTimeChoice
  SharedBool streak = true;     // read by the search worker
  SharedBool win = true;        // read by the search worker
  bool PlaySoundOnStart2 = false;
  std::string SoundFile = "Marrowick.wav";
  SharedBool wildbadge = false;  // read by the search worker
};

// The process-wide settings record. Written on the user-interface thread only.
extern Settings ProgramSettings;

// The choices of the play-time list, by PlayTime index.
struct PlayTimeEntry {
  const char* text;
  long long milliseconds;  // 0: no limit
};
inline constexpr PlayTimeEntry PlayTimeChoice[] = {
    {"1 hour", 3'600'000LL},   {"2 hour", 7'200'000LL},   {"4 hour", 14'400'000LL},
    {"8 hour", 28'800'000LL},  {"16 hour", 57'600'000LL}, {"24 hour", 86'400'000LL},
    {"Never Stop", 0},
};
inline constexpr int kPlayTimeChoices = 7;

// Shared flags tying the options dialog, the controller and the screen reader
// together. All false at start; written on the user-interface thread.
extern bool OptionsChanged;  // forces one new move search
extern bool AutoPlayOn;      // auto-play runs (also while a Play Hint is carried out)
extern bool PlayHintOnce;    // the current auto-play run plays one move only

}  // namespace tallowin
