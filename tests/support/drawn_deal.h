#pragma once

// A TriPeaks deal drawn with a deck no recognizer knows, for the unknown
// game's tests and the learning window's.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"
#include "engine/tableau.h"
#include "vision/image.h"

namespace tallowin::testing {

// A deal drawn as a TriPeaks game draws one, with cards no recognizer
// knows: each face shows its number as a block pattern in its corner, so the
// user names them. Cards are numbered 0..51: rank id % 13 + 1, suit "SHDC"[id
// / 13].
struct DrawnDeal {
  std::map<int, int> faceUp;  // by slot, the card
  std::vector<int> faceDown;  // slots
  bool stock = true;
  int waste = 0;
  bool button = false;  // a new-deal button below the tableau

  static constexpr int kCard = 80, kHeight = 112, kStep = 86, kRowStep = 56;
  static constexpr int kLeft = 60, kFront = 400;
  static Rect Place(int slot) {
    const TableauPlace& p = kTableauShape[static_cast<std::size_t>(slot)];
    const int x = kLeft + static_cast<int>((p.col + p.row / 2.0) * kStep);
    const int y = kFront - p.row * kRowStep;
    return {x, y, x + kCard - 1, y + kHeight - 1};
  }
  static Rect Stock() { return {kLeft + 3 * kStep, 560, kLeft + 3 * kStep + kCard - 1, 671}; }
  static Rect Waste() {
    const Rect s = Stock();
    return {s.left + 110, s.top, s.right + 110, s.bottom};
  }
  static constexpr Point kButton{800, 620};
};

inline void DrawCard(Bitmap& b, const Rect& r, int card) {
  const int radius = 5;
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      const int cx = std::min(x - r.left, r.right - x);
      const int cy = std::min(y - r.top, r.bottom - y);
      if (cx < radius && cy < radius &&
          (radius - cx) * (radius - cx) + (radius - cy) * (radius - cy) > radius * radius)
        continue;
      Colour c = Rgb(250, 250, 246);
      if (cx == 0 || cy == 0) {
        c = Rgb(40, 40, 40);
      } else if (card < 0) {
        c = (cx == 3 || cy == 3) ? Rgb(230, 230, 230) : Rgb(30, 60, 150);
      } else {
        // The number's six bits in two columns of three, from the corner,
        // over a bar that marks every face; a pip below them.
        const int u = x - r.left, v = y - r.top;
        const Colour ink = card / 13 == 1 || card / 13 == 2 ? Rgb(190, 10, 10) : Rgb(20, 20, 20);
        if (u >= 5 && u < 15 && v >= 5 && v < 29) {
          const int bit = (v - 5) / 8 * 2 + (u - 5) / 5;
          if (v >= 25 || ((card + 1) >> bit & 1) || (card + 1) >> 6 << 6 != 0) c = ink;
        } else if (u >= 6 && u < 13 && v >= 33 && v < 40) {
          c = ink;
        }
      }
      b.SetPixel(x, y, c);
    }
  }
}

inline Bitmap Draw(const DrawnDeal& deal) {
  Bitmap b(1000, 720);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, Rgb(22, 96, 58));
  for (int s = kTableauSlots - 1; s >= 0; --s) {
    if (const auto it = deal.faceUp.find(s); it != deal.faceUp.end())
      DrawCard(b, DrawnDeal::Place(s), it->second);
    for (const int down : deal.faceDown)
      if (down == s) DrawCard(b, DrawnDeal::Place(s), -1);
  }
  if (deal.stock) DrawCard(b, DrawnDeal::Stock(), -1);
  DrawCard(b, DrawnDeal::Waste(), deal.waste);
  if (deal.button) {
    const Point p = DrawnDeal::kButton;
    for (int y = p.y - 15; y <= p.y + 15; ++y)
      for (int x = p.x - 50; x <= p.x + 50; ++x)
        b.SetPixel(x, y,
                   std::abs(y - p.y) < 3 && x % 7 < 4 ? Rgb(255, 255, 255) : Rgb(200, 120, 0));
  }
  return b;
}

// A fresh deal: the front row face up, the rest face down.
inline DrawnDeal FreshDeal() {
  DrawnDeal deal;
  for (int s = 0; s < 10; ++s) deal.faceUp[s] = 4 * s + 1;
  for (int s = 10; s < kTableauSlots; ++s) deal.faceDown.push_back(s);
  deal.waste = 50;
  return deal;
}

}  // namespace tallowin::testing
