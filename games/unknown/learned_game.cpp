/*
 * Keeps one learned game in a folder as a text file of keyword lines with PNG pictures beside it,
 * and reads it back. Saving writes the pictures first and puts the text file in place last, so its
 * lines name pictures already written. Loading parses into a local game, checks the numbers, works
 * the slot rectangles out again from the card size, steps and front corner, and hands the result
 * over only once the whole file has passed.
 */
#include "games/unknown/learned_game.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/user_folders.h"
#include "resources/picture_file.h"

namespace tallowin {

namespace {

constexpr const char* kHeader = "tallowin-learned-game 1";
constexpr const char* kLayoutFile = "game.txt";
constexpr const char* kButtonFile = "button.png";
constexpr const char* kSuits = "SHDC";
// Sizes no capture of a window comes near: a file that names one is broken.
constexpr int kLargest = 1 << 15;

bool Plausible(int v) {
  return v >= -kLargest && v <= kLargest;
}

// Saving and loading both build the name here, after ValidCard has passed the rank and suit: rank
// 12 and suit H give card-12H.png.
std::string CardFile(int rank, char suit) {
  return "card-" + std::to_string(rank) + suit + ".png";
}

bool ValidCard(int rank, char suit) {
  return rank >= 1 && rank <= 13 && suit != '\0' &&
         std::string_view(kSuits).find(suit) != std::string_view::npos;
}

}  // namespace

std::string LearnedGamesFolder() {
  const std::string data = UserDataFolder();
  return data.empty() ? std::string() : data + "/learned-games";
}

// Only the first 64 characters count, so longer classes that differ after them share a name.
// "My.Game 2" becomes "My_Game_2", "-x" becomes "_-x" and an empty class "_".
std::string LearnedGameName(const std::string& windowClass) {
  std::string name;
  for (const char c : windowClass.substr(0, 64)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    name += plain ? c : '_';
  }
  return name.empty() || name[0] == '-' ? "_" + name : name;
}

bool SaveLearnedGame(const std::string& folder, const LearnedGame& game) {
  if (folder.empty() || !MakeFolders(folder)) return false;
  std::ostringstream text;
  text << kHeader << "\n";
  const PeaksLayout& l = game.layout;
  // Without a layout none of its lines are written, which the loader takes as a game with no
  // layout rather than a broken one.
  if (l.found) {
    text << "card " << l.cardWidth << " " << l.cardHeight << "\n";
    text << "steps " << l.columnStep << " " << l.rowStep << "\n";
    text << "front " << l.frontLeft << " " << l.frontTop << "\n";
    for (const Rect& r : l.offTableau)
      text << "off " << r.left << " " << r.top << " " << r.right << " " << r.bottom << "\n";
    text << "stock " << l.stock << "\nwaste " << l.waste << "\n";
  }
  if (game.button.Known()) {
    if (!SavePngFile(game.button.picture, folder + "/" + kButtonFile)) return false;
    text << "button " << game.button.at.x << " " << game.button.at.y << "\n";
  }
  for (const LearnedCard& card : game.cards) {
    // A card that can't be named or has no picture is left out without failing the save.
    if (!ValidCard(card.rank, card.suit) || card.picture.Empty()) continue;
    if (!SavePngFile(card.picture, folder + "/" + CardFile(card.rank, card.suit))) return false;
    text << "learned " << card.rank << " " << card.suit << "\n";
  }
  // Written beside, then put in place: a reader never sees half a file.
  const std::string path = folder + "/" + kLayoutFile;
  const std::string partial = path + ".new";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << text.str();
    // The flush brings out write errors still held in the buffer; the block then closes the file
    // before the rename.
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  return !error;
}

bool LoadLearnedGame(const std::string& folder, LearnedGame& game) {
  // Cleared first, so that every failure below leaves the caller an empty game.
  game = {};
  std::ifstream in(folder + "/" + kLayoutFile);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return false;
  LearnedGame read;
  PeaksLayout& l = read.layout;
  bool card = false, steps = false, front = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string what;
    words >> what;
    // Stays true for a keyword not known here, so such a line is passed over.
    bool ok = true;
    if (what == "card") {
      ok = card = static_cast<bool>(words >> l.cardWidth >> l.cardHeight) && l.cardWidth > 0 &&
                  l.cardHeight > 0 && l.cardWidth < kLargest && l.cardHeight < kLargest;
    } else if (what == "steps") {
      ok = steps = static_cast<bool>(words >> l.columnStep >> l.rowStep) && l.columnStep > 0 &&
                   l.rowStep > 0 && l.columnStep < kLargest && l.rowStep < kLargest;
    } else if (what == "front") {
      ok = front = static_cast<bool>(words >> l.frontLeft >> l.frontTop) &&
                   Plausible(static_cast<int>(l.frontLeft)) &&
                   Plausible(static_cast<int>(l.frontTop));
    } else if (what == "off") {
      Rect r;
      // The size is tested before the push: a seventeenth rectangle fails the load.
      ok = static_cast<bool>(words >> r.left >> r.top >> r.right >> r.bottom) &&
           Plausible(r.left) && Plausible(r.top) && Plausible(r.right) && Plausible(r.bottom) &&
           l.offTableau.size() < 16;
      if (ok) l.offTableau.push_back(r);
    } else if (what == "stock") {
      ok = static_cast<bool>(words >> l.stock);
    } else if (what == "waste") {
      ok = static_cast<bool>(words >> l.waste);
    } else if (what == "button") {
      ok = static_cast<bool>(words >> read.button.at.x >> read.button.at.y) &&
           Plausible(read.button.at.x) && Plausible(read.button.at.y);
      if (ok) read.button.picture = LoadPictureFile(folder + "/" + kButtonFile);
    } else if (what == "learned") {
      LearnedCard learned;
      ok = static_cast<bool>(words >> learned.rank >> learned.suit) &&
           ValidCard(learned.rank, learned.suit);
      if (ok)
        learned.picture = LoadPictureFile(folder + "/" + CardFile(learned.rank, learned.suit));
      // An empty picture drops this card only; the rest of the game still loads.
      if (ok && !learned.picture.Empty()) read.cards.push_back(std::move(learned));
    }
    if (!ok) return false;
  }
  if (card && steps && front) {
    const int count = static_cast<int>(l.offTableau.size());
    // Checked after the loop because the range depends on how many "off" lines there were: with
    // three, -1 (none) to 2 pass.
    if (l.stock < -1 || l.stock >= count || l.waste < -1 || l.waste >= count) return false;
    l.found = true;
    l.confidence = 1;
    for (int s = 0; s < kTableauSlots; ++s) {
      const TableauPlace& place = kTableauShape[static_cast<std::size_t>(s)];
      const Point tl = l.PlaceAt(place.row, place.col);
      // Right and bottom are inclusive: left 100 and width 70 give right 169.
      l.slots[static_cast<std::size_t>(s)] = {tl.x, tl.y, tl.x + l.cardWidth - 1,
                                              tl.y + l.cardHeight - 1};
    }
  } else if (card || steps || front) {
    // The card size, steps and front corner count only together; a part of them means a broken
    // file.
    return false;
  } else {
    l = {};
  }
  if (!read.button.Known()) read.button = {};
  game = std::move(read);
  return true;
}

}  // namespace tallowin
