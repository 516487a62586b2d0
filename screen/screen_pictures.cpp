#include "screen/screen_pictures.h"

#include "screen/image.h"
#include "screen/table_geometry.h"

namespace tallowin {

void ScreenPictures::Keep(Frame& frame, const Reading& reading) {
  if (reading.OnGameTable()) {
    tableArea_ = tallowin::TableArea(reading.origin);
    CaptureRegion(frame.images, frame.window, tableArea_.left, tableArea_.top, tableArea_.right,
                  tableArea_.bottom, table_);
  }
  for (int i = 0; i < kScreenElementCount; ++i) {
    const auto element = static_cast<ScreenElement>(i);
    if (!reading.elements.Has(element)) continue;
    const std::size_t index = static_cast<std::size_t>(i);
    // The Continue buttons move about: they are taken afresh where found.
    const bool moves = element == kContinueButton || element == kContinueGameButton;
    if (elements_[index].Empty() || moves) {
      const Rect& r = reading.elementRects[index];
      CaptureRegion(frame.images, frame.window, r.left, r.top, r.right, r.bottom, elements_[index]);
    }
  }
  // The button to press is the first dialog showing.
  if (const std::optional<ScreenElement> dialog = reading.elements.FirstDialog())
    button_ = elements_[static_cast<std::size_t>(*dialog)];
}

}  // namespace tallowin
