#pragma once

#include <optional>
#include <span>

namespace tallowin {

// Glyph sets: the type faces the game draws, one set per kind of text.
inline constexpr int kGlyphSetNumbers = 2001;       // digits of the game's number displays
inline constexpr int kGlyphSetSmallNumbers = 2004;  // smaller digits and letters of the displays
inline constexpr int kGlyphSetSuits = 2007;         // suit symbols, read as C, D, H and S
inline constexpr int kGlyphSetRanks = 2005;         // card ranks 2-9, A, J, K, Q and T (ten)
inline constexpr int kGlyphSetDigits = 2006;        // one of each digit
inline constexpr int kGlyphSetEnd = 2000;           // closes every set

// The stored glyphs: sets one after another, each made of its id, its
// acceptance threshold in percent, a 0, its glyph records and kGlyphSetEnd.
// A glyph record is a glyph code (for each row from the top its run lengths,
// background first, then 0) whose final value is the character's code: -9999
// for '0', -1 to -9 for '1' to '9', and -c for any other character c.
extern const std::span<const int> GlyphTable;

struct GlyphSet {
  int id = 0;
  int threshold = 0;
  std::span<const int> records;  // without the closing kGlyphSetEnd
};

// The set `id` of `table`, found by walking the sets from the start; nothing
// when the table has no such set.
std::optional<GlyphSet> FindGlyphSet(std::span<const int> table, int id);

// The character that a record's final code stands for.
char GlyphCharacter(int code);

}  // namespace tallowin
