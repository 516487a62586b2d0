/*
 * Builds a fake desktop whose one top-level window and its page child share a rectangle, and
 * refits both to each picture it is given.
 */
#include "platform/fake/page_desktop.h"

namespace tallowin {

PageDesktop::PageDesktop() {
  // Right equals left and bottom equals top, so both windows start out empty until a picture gives
  // them a size.
  const Rect none{kWindowCorner.x, kWindowCorner.y, kWindowCorner.x, kWindowCorner.y};
  window_ =
      platform_.AddWindow(FakeWindow{"Chromium", "TriPeaks", none, true, false, false, "pop-up"});
  page_ = platform_.AddWindow(FakeWindow{"Chromium", "TriPeaks", none}, window_);
  platform_.SetForegroundWindow(window_);
}

bool PageDesktop::ShowPage(const Bitmap& page) {
  if (page.Empty()) return false;
  const Rect rect{kWindowCorner.x, kWindowCorner.y, kWindowCorner.x + page.Width(),
                  kWindowCorner.y + page.Height()};
  platform_.Window(window_)->rect = rect;
  platform_.Window(page_)->rect = rect;
  // A black screen just large enough, with the page on it.
  platform_.SetScreenSize(rect.right, rect.bottom);
  platform_.DrawPicture(kWindowCorner, page);
  return true;
}

}  // namespace tallowin
