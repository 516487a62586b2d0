#pragma once

#include <array>
#include <utility>

#include "base/bitmap.h"
#include "games/reading.h"

namespace tallowin {

// Pictures of the game for the window's board display: each element as it
// first showed, and the game table at its last reading with the area it was
// cut from.
class ScreenPictures {
 public:
  // Keeps a picture of the table cut by the game itself, and where from.
  void KeepTable(Bitmap table, const Rect& area) {
    table_ = std::move(table);
    tableArea_ = area;
  }
  // Keeps the picture of the game's own button (or its dialog) now showing.
  void KeepButton(Bitmap button) { button_ = std::move(button); }

  const std::array<Bitmap, kScreenElementCount>& Elements() const { return elements_; }
  std::array<Bitmap, kScreenElementCount>& Elements() { return elements_; }
  const Bitmap& Table() const { return table_; }
  const Bitmap& Button() const { return button_; }
  const Rect& TableArea() const { return tableArea_; }

 private:
  std::array<Bitmap, kScreenElementCount> elements_;
  Bitmap table_;
  Rect tableArea_;
  Bitmap button_;
};

}  // namespace tallowin
