#pragma once

#include <string>
#include <vector>

#include "base/bitmap.h"
#include "games/unknown/peaks_layout.h"
#include "games/unknown/unknown_reading.h"

namespace tallowin {

// What the assistant learned of one game it had no pictures of, kept so that
// the next session reads it at once: the layout, the new-deal button the user
// showed, and a picture of each card read for sure (or named by the user).
struct LearnedCard {
  int rank = 0;  // 1..13
  char suit = '.';
  Bitmap picture;  // the card as cut from a capture
};
struct LearnedGame {
  PeaksLayout layout;  // found false: none kept
  NewDealButton button;
  std::vector<LearnedCard> cards;
};

// The folder that holds the games learned: below the user's data folder;
// empty when there is none.
std::string LearnedGamesFolder();
// A game's own folder name, from the class of its window: letters, digits,
// '-' and '_' kept, anything else made '_', never empty.
std::string LearnedGameName(const std::string& windowClass);

// Writes the game into `folder` (created); false when it could not be
// written whole. Reads it back; false (and `game` empty) when the folder
// holds no game or a broken one.
bool SaveLearnedGame(const std::string& folder, const LearnedGame& game);
bool LoadLearnedGame(const std::string& folder, LearnedGame& game);

}  // namespace tallowin
