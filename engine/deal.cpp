/*
 * Turns a seed into a complete deal by shuffling the indexes 0 to 51, then names, prints or looks
 * up the cards by index. The seed fixes the result, so changing the order of the draws or of the
 * row filling changes every numbered deal.
 */
#include "engine/deal.h"

#include <numeric>
#include <utility>

#include "engine/tableau.h"

namespace tallowin {

namespace {

// Writes its own leading comma, so a field must already stand before it.
template <std::size_t N>
void AppendCards(std::string& out, const char* name, const std::array<int, N>& cards) {
  out += ",\"";
  out += name;
  out += "\":[";
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) out += ',';
    out += '"' + CardName(cards[i]) + '"';
  }
  out += ']';
}

}  // namespace

Deal MakeDeal(std::uint32_t seed) {
  std::array<int, 52> cards{};
  std::iota(cards.begin(), cards.end(), 0);
  DealRandom random(seed);
  for (int i = 51; i >= 1; --i) {
    // The range 0..i includes i itself, so a card may stay where it is.
    const auto j = random.Next() % static_cast<std::uint32_t>(i + 1);
    std::swap(cards[static_cast<std::size_t>(i)], cards[j]);
  }
  Deal deal;
  deal.seed = seed;
  std::size_t next = 0;
  // Peaks take indexes 0 to 2 and the other rows run up to 27; the waste is 28 and the stock 29 to
  // 51.
  for (int& card : deal.row3) card = cards[next++];
  for (int& card : deal.row2) card = cards[next++];
  for (int& card : deal.row1) card = cards[next++];
  for (int& card : deal.row0) card = cards[next++];
  deal.waste = cards[next++];
  for (int& card : deal.stock) card = cards[next++];
  return deal;
}

int CardRank(int index) {
  return index % 13 + 1;
}

char CardSuit(int index) {
  return "SDHC"[index / 13 % 4];
}

// Index 48 has 48 % 13 = 9 and 48 / 13 = 3, giving "TC".
std::string CardName(int index) {
  return std::string{"A23456789TJQK"[index % 13], CardSuit(index)};
}

std::string DealJson(const Deal& deal) {
  std::string out = "{\"seed\":" + std::to_string(deal.seed);
  AppendCards(out, "row0", deal.row0);
  AppendCards(out, "row1", deal.row1);
  AppendCards(out, "row2", deal.row2);
  AppendCards(out, "row3", deal.row3);
  out += ",\"waste\":\"" + CardName(deal.waste) + '"';
  AppendCards(out, "stock", deal.stock);
  out += '}';
  return out;
}

// The slot must be a valid index of the shape, as nothing checks it. With ten front slots, slot 12
// steps back to 10 and reads row1[2].
int DealtAt(const Deal& deal, int slot) {
  // The shape lists the rows front first, left to right: a slot's index in
  // its row is its distance from the row's first slot.
  const int row = kTableauShape[static_cast<std::size_t>(slot)].row;
  int first = slot;
  while (first > 0 && kTableauShape[static_cast<std::size_t>(first - 1)].row == row) --first;
  const auto i = static_cast<std::size_t>(slot - first);
  switch (row) {
    case 0:
      return deal.row0[i];
    case 1:
      return deal.row1[i];
    case 2:
      return deal.row2[i];
    default:
      return deal.row3[i];
  }
}

}  // namespace tallowin
