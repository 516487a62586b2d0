// An unknown TriPeaks read and played behind the game seam: the cards read
// from their corners on captures of the known games (whose own readers tell
// what the cards are) and of the practice table in other looks, never a card
// read wrong; the deal's end, the new-deal button the user showed; the game
// in its window on a fake desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/tableau.h"
#include "games/unknown/unknown_reading.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

// A card as the practice table names it ("TD": ten of diamonds).
bool ParseCard(const std::string& name, int& rank, char& suit) {
  static const std::string kRanks = "A23456789TJQK";
  if (name.size() != 2 || kRanks.find(name[0]) == std::string::npos) return false;
  rank = static_cast<int>(kRanks.find(name[0])) + 1;
  suit = name[1];
  return suit == 'S' || suit == 'H' || suit == 'D' || suit == 'C';
}

// What the page drew face up in a capture of the table in other looks
// (tests/table/capture_looks.js writes it beside each NAME.png).
struct DrawnFaces {
  std::map<int, std::pair<int, char>> up;  // by slot
  std::pair<int, char> top{0, '.'};
};

bool ReadFaces(const std::string& path, DrawnFaces& out) {
  std::ifstream in(path);
  std::string line;
  bool any = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string what, card;
    int slot = -1, rank = 0;
    char suit = '.';
    words >> what;
    if (what == "up" && words >> slot >> card && ParseCard(card, rank, suit)) {
      out.up[slot] = {rank, suit};
    } else if (what == "top" && words >> card && ParseCard(card, rank, suit)) {
      out.top = {rank, suit};
      any = true;
    }
  }
  return any;
}

// Every card of a reading against what was drawn: right, left unread, or
// wrong (which must never be).
struct Tally {
  int right = 0, unread = 0, wrong = 0;
};

void Compare(const UnknownTable& table, const DrawnFaces& faces, Tally& tally) {
  for (const auto& [slot, face] : faces.up) {
    const TableauPlace& p = kTableauShape[static_cast<std::size_t>(slot)];
    const UnknownTable::Seen& seen = table.faceUp[p.row][p.col];
    if (seen.rank == 0) {
      ++tally.unread;
    } else if (seen.rank == face.first && seen.suit == face.second) {
      ++tally.right;
    } else {
      ++tally.wrong;
      ADD_FAILURE() << "slot " << slot << " read " << seen.rank << seen.suit << ", drawn "
                    << face.first << face.second;
    }
  }
  if (table.waste.rank == 0) {
    ++tally.unread;
  } else if (table.waste.rank == faces.top.first && table.waste.suit == faces.top.second) {
    ++tally.right;
  } else {
    ++tally.wrong;
    ADD_FAILURE() << "waste read " << table.waste.rank << table.waste.suit;
  }
}

TEST(UnknownReader, ReadsTheTableInOtherLooks) {
  const char* folder = std::getenv("UNKNOWN_CAPTURES");
  if (folder == nullptr) GTEST_SKIP() << "UNKNOWN_CAPTURES names no folder of captures";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().string());
    DrawnFaces faces;
    std::filesystem::path txt = entry.path();
    ASSERT_TRUE(ReadFaces(txt.replace_extension(".txt").string(), faces));
    UnknownReader reader;
    const Reading reading = reader.Read(LoadPictureFile(entry.path().string()));
    ASSERT_TRUE(reading.Located());
    Tally tally;
    // Read with doubt, no card counts as read.
    Compare(reader.Table(), faces, tally);
    std::printf("%s: %d right, %d unread, %d wrong, %d unsure\n", entry.path().filename().c_str(),
                tally.right, tally.unread, tally.wrong, reader.Table().unsure);
    EXPECT_EQ(tally.wrong, 0);
  }
}

}  // namespace
}  // namespace tallowin
