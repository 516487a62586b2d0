#include "ui/board_display.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "resources/resources.h"
#include "ui/wx_picture.h"

namespace tallowin {
namespace {
constexpr int kSkinId = 156;
constexpr int kMarkerId = 158;
constexpr int kWildCardId = 168;
constexpr int kCardBackId = 167;
}  // namespace

wxBEGIN_EVENT_TABLE(BoardDisplay, wxWindow) EVT_PAINT(BoardDisplay::OnPaint) wxEND_EVENT_TABLE()

    BoardDisplay::BoardDisplay(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, Game& screen, const Settings& settings)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE),
      screen_(screen),
      settings_(settings),
      background_(LoadWxBitmap(kSkinId)),
      markerPicture_(LoadPicture(kMarkerId)) {
  // Every paint covers the whole control from a buffer: nothing to erase.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  auto& pictures = screen_.Pictures().Elements();
  pictures[kWildCardAvailable] = LoadPicture(kWildCardId);
  pictures[kEyeMarker] = LoadPicture(kCardBackId);
}

void BoardDisplay::ShowScreen(const std::optional<GameButton>& button) {
  shown_ = button;
  Refresh(true);
}

void BoardDisplay::Clear() {
  shown_.reset();
  marker_.SetHint(tallowin::GameAction{}, kNoPoint, Rect{});
  Refresh(true);
}

void BoardDisplay::SetHint(const tallowin::GameAction& action, Point movePoint) {
  marker_.SetHint(action, movePoint, screen_.Pictures().TableArea());
  Refresh(true);
}

void BoardDisplay::Render(wxDC& dc) {
  const wxSize size = GetClientSize();
  if (background_.IsOk()) {
    wxMemoryDC skin;
    skin.SelectObjectAsSource(background_);
    dc.Blit(0, 0, size.x, size.y, &skin, kSkinOffset.x, kSkinOffset.y);
  }
  if (!shown_) return;

  // A button or dialog standing on the screen is shown instead of the table;
  // a picture moved to fit takes the marker pointing at it along.
  Point wanted = BoardMarker::kNone;
  Point placed = BoardMarker::kNone;
  if (const std::optional<GameButton>& button = *shown_) {
    const TransparentPicture picture(screen_.Pictures().Button());
    wanted = ButtonPosition(button->startsNextDeal);
    const Rect fit = FitElement(wanted, {picture.Width(), picture.Height()}, {size.x, size.y});
    placed = Point{fit.left, fit.top};
    if (fit.Width() == picture.Width()) {
      picture.DrawTransparent(dc, fit.left, fit.top);
    } else {
      picture.DrawTransparentStretched(dc, fit.left, fit.top, fit.Width(), fit.Height());
    }
  } else {
    const Point shrunk = ShrunkTableSize(screen_.Pictures().TableArea());
    TransparentPicture(screen_.Pictures().Table())
        .DrawTransparentStretched(dc, kTableOffset.x, kTableOffset.y, shrunk.x, shrunk.y);
  }

  for (Point p : marker_.Paint(settings_.AlwaysHint)) {
    if (p == wanted) p = placed;
    markerPicture_.DrawTransparent(dc, p.x - 12, p.y - 12);
  }
}

void BoardDisplay::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  Render(dc);
}

}  // namespace tallowin
