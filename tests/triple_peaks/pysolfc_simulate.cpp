// Plays given deals by the rules of PySolFC's Three Peaks (no wild card, K
// and A wrap, one pass through the stock) the way the assistant plays them
// live, the engine choosing every click from what the board reader records.
// Each line of standard input is one deal, 52 card names (A 2..9 T J Q K and
// a suit letter) separated by spaces, in dealing order: the three peak tops
// left to right, the six cards of the row below, the nine, the front ten,
// the waste card, then the stock from its first draw to its last. A line may
// begin with a label ending in ':' (the deal's number), which is echoed.
//   pysolfc-simulate [--expert] < DEALS
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/deal.h"
#include "engine/engine.h"
#include "games/reading.h"
#include "practice/practice_game.h"

namespace {

using namespace tallowin;

bool RunInline(std::function<void()> job) {
  job();
  return true;
}

// The board index of a card name; -1 for a name that is none.
int CardIndexOf(std::string_view name) {
  static constexpr std::string_view kRanks = "A23456789TJQK";
  static constexpr std::string_view kSuits = "SDHC";  // board order
  if (name.size() != 2) return -1;
  const auto rank = kRanks.find(name[0]);
  const auto suit = kSuits.find(name[1]);
  if (rank == std::string_view::npos || suit == std::string_view::npos) return -1;
  return static_cast<int>(suit * 13 + rank);
}

bool ParseDeal(const std::vector<std::string>& names, Deal& deal) {
  if (names.size() != 52) return false;
  std::vector<int> cards;
  std::vector<bool> used(52, false);
  for (const std::string& name : names) {
    const int index = CardIndexOf(name);
    if (index < 0 || used[static_cast<std::size_t>(index)]) return false;
    used[static_cast<std::size_t>(index)] = true;
    cards.push_back(index);
  }
  std::size_t next = 0;
  for (int& c : deal.row3) c = cards[next++];
  for (int& c : deal.row2) c = cards[next++];
  for (int& c : deal.row1) c = cards[next++];
  for (int& c : deal.row0) c = cards[next++];
  deal.waste = cards[next++];
  for (int& c : deal.stock) c = cards[next++];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool expert = argc == 2 && std::string_view(argv[1]) == "--expert";
  if (argc > 2 || (argc == 2 && !expert)) {
    std::fprintf(stderr, "usage: pysolfc-simulate [--expert] < DEALS\n");
    return 2;
  }
  Engine engine(RunInline);
  engine.SetRules(SearchRules{.expert = expert});
  CardBoard board;
  ResetDeck(board);
  DealLatch latch;
  int deals = 0, won = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::vector<std::string> names;
    std::string label, word;
    while (words >> word) {
      if (names.empty() && label.empty() && word.back() == ':') {
        label = word.substr(0, word.size() - 1);
      } else {
        names.push_back(word);
      }
    }
    if (names.empty()) continue;
    Deal deal;
    if (!ParseDeal(names, deal)) {
      std::fprintf(stderr, "not a deal: %s\n", line.c_str());
      return 1;
    }
    PracticeGame game(deal, 0);
    // Every click plays a card or draws one; a misclick would loop.
    int clicks = 0;
    while (!game.Won() && clicks < 28 + 23 + 1) {
      const Reading reading = game.ReadTable(board, latch);
      const Move move = engine.GetMove(reading.position);
      if (move.IsNone()) break;
      ++clicks;
      const PracticeGame::Outcome outcome = game.Click(TableMovePoint(move, reading));
      if (outcome == PracticeGame::Outcome::kLost || outcome == PracticeGame::Outcome::kMisclick)
        break;
    }
    engine.PositionLost();
    ++deals;
    won += game.Won();
    std::printf("deal %s: %s, %d cards left\n", label.empty() ? "-" : label.c_str(),
                game.Won() ? "won" : "lost", game.CardsLeft());
  }
  std::printf("simulated %d deals%s: won %d\n", deals, expert ? " with expert play" : "", won);
  return 0;
}
