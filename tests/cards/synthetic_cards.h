#pragma once

#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin::test {

// Glyphs of 5 x 7 cells ('#' ink) standing in for ranks and pips, so that
// the corner finder and the deck memory can be tested without any deck.
inline const std::vector<std::string>& SyntheticGlyph(int which) {
  static const std::vector<std::vector<std::string>> kGlyphs = {
      {"..#..", ".#.#.", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
      {"#####", "....#", "....#", "#####", "#....", "#....", "#####"},  // 2
      {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"},  // K
      {"..#..", ".###.", "#####", "#####", "..#..", ".###.", "....."},  // spade-like
      {".#.#.", "#####", "#####", ".###.", "..#..", ".....", "....."},  // heart-like
  };
  return kGlyphs[static_cast<std::size_t>(which)];
}

// A white card `width` wide with `margin` pixels of green around it, the
// rank glyph in its top-left corner and the pip glyph below it.
inline Bitmap SyntheticCard(int width, int rankGlyph, int pipGlyph, Colour ink, int margin = 2) {
  const int height = width * 7 / 5;
  Bitmap card(width + 2 * margin, height + 2 * margin);
  for (int y = 0; y < card.Height(); ++y)
    for (int x = 0; x < card.Width(); ++x) {
      const bool inside = x >= margin && y >= margin && x < margin + width && y < margin + height;
      card.SetPixel(x, y, inside ? Rgb(255, 255, 255) : Rgb(0, 110, 40));
    }
  const int cell = std::max(1, width / 40);
  auto draw = [&](const std::vector<std::string>& glyph, int left, int top) {
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx)
        if (glyph[static_cast<std::size_t>(gy)][static_cast<std::size_t>(gx)] == '#')
          for (int dy = 0; dy < cell; ++dy)
            for (int dx = 0; dx < cell; ++dx)
              card.SetPixel(left + gx * cell + dx, top + gy * cell + dy, ink);
  };
  const int left = margin + width / 12, top = margin + height / 20;
  draw(SyntheticGlyph(rankGlyph), left, top);
  draw(SyntheticGlyph(pipGlyph), left, top + 8 * cell + 1);
  return card;
}

}  // namespace tallowin::test
