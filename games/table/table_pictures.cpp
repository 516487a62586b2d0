/*
 * Copies the table and the screen elements that one reading found out of its frame into the
 * picture store, then picks the button's picture from the elements just filled.
 */
#include "games/table/table_pictures.h"

#include "games/table/table_geometry.h"
#include "vision/image.h"

namespace tallowin {

void KeepTablePictures(ScreenPictures& pictures, Frame& frame, const Reading& reading) {
  // The origin is used only on the game table; on other readings the table kept earlier is left
  // alone.
  if (reading.OnGameTable()) {
    const Rect area = TableArea(reading.origin);
    Bitmap table;
    CaptureRegion(frame.images, frame.window, area.left, area.top, area.right, area.bottom, table);
    pictures.KeepTable(std::move(table), area);
  }
  auto& elements = pictures.Elements();
  for (int i = 0; i < kScreenElementCount; ++i) {
    const auto element = static_cast<ScreenElement>(i);
    // An element not showing now keeps the picture from an earlier reading, and its rectangle is
    // not looked at.
    if (!reading.elements.Has(element)) continue;
    const std::size_t index = static_cast<std::size_t>(i);
    // The Continue buttons move about: they are taken afresh where found.
    const bool moves = element == kContinueButton || element == kContinueGameButton;
    if (elements[index].Empty() || moves) {
      const Rect& r = reading.elementRects[index];
      CaptureRegion(frame.images, frame.window, r.left, r.top, r.right, r.bottom, elements[index]);
    }
  }
  // The button to press is the first dialog showing.
  if (const std::optional<ScreenElement> dialog = reading.elements.FirstDialog())
    pictures.KeepButton(elements[static_cast<std::size_t>(*dialog)]);
}

}  // namespace tallowin
