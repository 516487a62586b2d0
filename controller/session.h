#pragma once

#include <utility>

#include "engine/search.h"
#include "settings/program_settings.h"

namespace tallowin {

// The controller's flags for one run of the program, tying the options
// dialog, the game loop and the move request together. One per program,
// owned by the main window; user-interface thread only.
struct Session {
  bool AutoPlayOn = false;      // auto-play runs (also while a Play Hint is carried out)
  bool PlayHintOnce = false;    // the current auto-play run plays one move only
  bool OptionsChanged = false;  // forces one new move search

  // Reads and clears OptionsChanged: the move request consumes it.
  bool TakeOptionsChanged() { return std::exchange(OptionsChanged, false); }
};

// The wild-card rules of the user's settings, as the search takes them.
inline SearchRules SearchRulesFrom(const Settings& settings) {
  return SearchRules{.streak = settings.streak,
                     .win = settings.win,
                     .wildbadge = settings.wildbadge,
                     .expert = settings.ExpertPlay};
}

}  // namespace tallowin
