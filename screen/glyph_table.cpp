#include "screen/glyph_table.h"

#include <algorithm>

namespace tallowin {

namespace {

// One glyph record per line, as the learning mode logs it (with the final -1
// replaced by the character's code), so that learned records paste straight in.
// clang-format off
constexpr int kGlyphTableData[] = {
    // Digits of the game's number displays; the rest are rebuilt with the learning mode.
    2001, 70, 0,
    1,7,1,0,1,7,1,0,7,1,1,0,6,1,2,0,5,2,2,0,5,1,3,0,5,1,3,0,4,1,4,0,4,1,4,0,4,1,4,0,3,1,5,0,3,1,5,0,3,1,5,0,-7, // 1: 7 9x13
    2000,
    // Smaller digits and letters of the number displays; rebuilt with the learning mode.
    2004, 50, 0,
    2000,
    // Suit symbols: clubs C, diamonds D, hearts H, spades S.
    2007, 70, 0,
    5,1,5,0,4,3,4,0,3,5,3,0,2,6,3,0,1,8,2,0,1,9,1,0,1,9,1,0,2,7,2,0,3,5,3,0,4,3,4,0,4,2,5,0,-68, // 1: D 11x11
    6,1,6,0,5,3,5,0,4,5,4,0,2,9,2,0,1,11,1,0,1,11,1,0,1,11,1,0,1,11,1,0,2,3,1,1,1,3,2,0,6,1,6,0,6,1,6,0,5,1,7,0,-83, // 2: S 13x12
    5,3,5,0,4,5,4,0,3,8,2,0,2,10,1,0,1,11,1,0,1,11,1,0,2,10,1,0,3,2,1,1,1,3,2,0,6,1,6,0,6,1,6,0,-83, // 3: S 13x10
    5,2,5,0,5,2,5,0,4,4,4,0,3,6,3,0,2,8,2,0,1,10,1,0,2,8,2,0,3,6,3,0,3,6,3,0,4,4,4,0,5,2,5,0,-68, // 4: D 12x11
    5,1,5,0,4,3,4,0,3,4,4,0,2,6,3,0,1,8,2,0,1,9,1,0,1,8,2,0,2,7,2,0,3,5,3,0,3,4,4,0,4,2,5,0,-68, // 5: D 11x11
    3,1,4,2,3,0,2,3,2,4,2,0,1,5,1,5,1,0,1,11,1,0,1,11,1,0,1,10,2,0,2,9,2,0,4,5,4,0,5,3,5,0,6,1,6,0,-72, // 6: H 13x10
    3,2,4,1,3,0,2,4,2,3,2,0,2,10,1,0,1,11,1,0,1,11,1,0,2,10,1,0,2,9,2,0,4,5,4,0,5,3,5,0,6,1,6,0,-72, // 7: H 13x10
    6,2,5,0,4,5,4,0,3,8,2,0,2,10,1,0,1,11,1,0,1,11,1,0,2,10,1,0,3,2,1,1,1,3,2,0,6,1,6,0,6,2,5,0,-83, // 8: S 13x10
    4,4,5,0,4,4,5,0,4,4,5,0,4,4,5,0,1,10,2,0,1,11,1,0,1,11,1,0,1,10,2,0,13,0,5,2,6,0,5,2,6,0,-67, // 9: C 13x11
    6,1,6,0,4,4,5,0,4,4,5,0,4,4,5,0,4,4,5,0,1,10,2,0,1,11,1,0,1,11,1,0,1,10,2,0,13,0,5,2,6,0,-67, // 10: C 13x11
    6,1,6,0,4,4,5,0,4,5,4,0,4,5,4,0,4,4,5,0,1,10,2,0,1,11,1,0,1,11,1,0,1,10,2,0,13,0,6,1,6,0,-67, // 11: C 13x11
    5,3,5,0,4,5,4,0,4,5,4,0,5,3,5,0,2,9,2,0,1,11,1,0,1,11,1,0,1,11,1,0,2,2,2,1,2,2,2,0,6,1,6,0,5,2,6,0,-67, // 12: C 13x11
    5,3,5,0,4,5,4,0,4,5,4,0,5,4,4,0,2,9,2,0,2,10,1,0,1,11,1,0,2,10,1,0,2,3,1,1,2,2,2,0,6,1,6,0,6,2,5,0,-67, // 13: C 13x11
    5,3,5,0,4,5,4,0,4,5,4,0,5,4,4,0,2,9,2,0,1,11,1,0,1,11,1,0,2,10,1,0,2,3,1,1,2,2,2,0,6,1,6,0,6,2,5,0,-67, // 14: C 13x11
    2000,
    // Card ranks; T is the ten, whose two digits touch.
    2005, 70, 0,
    12,2,4,0,2,3,5,6,2,0,3,2,4,2,3,2,2,0,3,2,4,2,4,2,1,0,3,2,3,2,5,2,1,0,3,2,3,2,5,2,1,0,3,2,3,2,5,2,1,0,3,2,3,2,5,2,1,0,3,2,3,2,5,2,1,0,3,2,3,2,5,2,1,0,3,2,4,2,4,2,1,0,3,2,4,2,3,3,1,0,1,7,2,6,2,0,1,6,4,3,4,0,-84, // 1: T 18x14
    6,3,5,0,5,4,5,0,5,4,5,0,5,1,2,2,4,0,4,2,2,2,4,0,4,2,2,2,4,0,4,1,4,2,3,0,3,2,4,2,3,0,3,8,3,0,3,2,5,2,2,0,2,2,6,2,2,0,2,2,6,2,2,0,1,4,4,4,1,0,-65, // 11: A 14x13
    2000,
    // One of each digit; rebuilt with the learning mode.
    2006, 75, 0,
    2000,
};
// clang-format on

}  // namespace

constinit const std::span<const int> GlyphTable{kGlyphTableData};

std::optional<GlyphSet> FindGlyphSet(std::span<const int> table, int id) {
  std::size_t at = 0;
  while (at + 3 <= table.size()) {
    const auto first = table.begin() + static_cast<std::ptrdiff_t>(at + 3);
    const auto end = std::find(first, table.end(), kGlyphSetEnd);
    if (table[at] == id) return GlyphSet{id, table[at + 1], std::span<const int>(first, end)};
    if (end == table.end()) break;
    at = static_cast<std::size_t>(end - table.begin()) + 1;
  }
  return std::nullopt;
}

char GlyphCharacter(int code) {
  if (code == -9999) return '0';
  if (code >= -9 && code <= -1) return static_cast<char>('0' - code);
  return static_cast<char>(-code);
}

}  // namespace tallowin
