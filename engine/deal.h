#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tallowin {

// The deals of the practice table. A seed names one deal everywhere: the
// page and this generator shuffle the 52 cards (board order: spades ace..king,
// diamonds, hearts, clubs) with the same 32-bit generator and Fisher-Yates.
class DealRandom {
 public:
  explicit DealRandom(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next() {
    state_ += 0x6D2B79F5u;
    std::uint32_t t = (state_ ^ (state_ >> 15)) * (1u | state_);
    t = (t + ((t ^ (t >> 7)) * (61u | t))) ^ t;
    return t ^ (t >> 14);
  }

 private:
  std::uint32_t state_;
};

// A card as its index in board order: rank index % 13 + 1, suit index / 13.
struct Deal {
  std::uint32_t seed = 0;
  std::array<int, 10> row0{};  // front row, columns 0..9
  std::array<int, 9> row1{};   // columns 0..8
  std::array<int, 6> row2{};   // columns 0, 1, 3, 4, 6, 7
  std::array<int, 3> row3{};   // peak tops, columns 0, 3, 6
  int waste = 0;
  std::array<int, 23> stock{};  // first drawn first
};

// The card dealt to slot `slot` of the tableau's shape (engine/tableau.h).
int DealtAt(const Deal& deal, int slot);

Deal MakeDeal(std::uint32_t seed);

int CardRank(int index);   // 1..13
char CardSuit(int index);  // 'S', 'D', 'H', 'C'
// "AS", "TD", "KC": rank letter (A 2..9 T J Q K) and suit letter.
std::string CardName(int index);

// One JSON line: {"seed":1,"row0":[...],"row1":[...],"row2":[...],"row3":[...],
// "waste":"QC","stock":[...]}
std::string DealJson(const Deal& deal);

}  // namespace tallowin
