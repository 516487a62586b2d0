/*
 * Paints the latest reading of the game and a marker for the suggested move. ShowScreen, SetHint,
 * SetView and Clear only change the stored state and request a repaint; Render does the drawing,
 * from the skin at the bottom through the button, table picture or cards to the marker on top. The
 * marker's place depends on both hint and view, so PlaceMarker runs when either is set. Positions
 * of cards come from a BoardLayout made from the current client size, which drawing and marker
 * placement share.
 */
#include "ui/board_display.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "engine/tableau.h"
#include "resources/resources.h"
#include "ui/wx_picture.h"

namespace tallowin {
namespace {
constexpr int kSkinId = 156;
constexpr int kMarkerId = 158;
constexpr int kWildCardId = 168;
constexpr int kCardBackId = 167;

const wxColour kFace(255, 255, 250);
const wxColour kEdge(90, 90, 90);
const wxColour kRed(200, 0, 0);
const wxColour kBlack(20, 20, 20);
const wxColour kBack(40, 70, 150);
const wxColour kUnread(190, 190, 190);
const wxColour kMarkRed(220, 30, 30);

wxRect ToWx(const Rect& r) {
  // wxRect wants a width and height where Rect holds its right and bottom edges.
  return {r.left, r.top, r.Width(), r.Height()};
}

// The height is in pixels, and a width of 0 leaves the letter width to the font. The colour is
// whatever the caller has set on dc.
void DrawText(wxDC& dc, const std::string& text, const wxRect& box, int height, bool bold) {
  wxFont font(wxFontInfo(wxSize(0, height)).Family(wxFONTFAMILY_SWISS).Bold(bold));
  dc.SetFont(font);
  dc.DrawLabel(wxString::FromUTF8(text), box, wxALIGN_CENTRE_HORIZONTAL | wxALIGN_TOP);
}

// A face the reader read: its rank over its suit, red or black.
void DrawFace(wxDC& dc, const Rect& place, const CardFace& face) {
  const wxRect box = ToWx(place);
  const bool read = FaceRead(face);
  dc.SetPen(wxPen(read ? kEdge : kMarkRed, 1, read ? wxPENSTYLE_SOLID : wxPENSTYLE_SHORT_DASH));
  dc.SetBrush(wxBrush(read ? kFace : kUnread));
  dc.DrawRectangle(box);
  // Unread is tested first, so a face that could not be read is not coloured by its suit.
  const wxColour ink = !read                    ? kMarkRed
                       : face.rank == kWildRank ? wxColour(120, 40, 160)
                       : RedSuit(face.suit)     ? kRed
                                                : kBlack;
  dc.SetTextForeground(ink);
  // The letters take 11/19 of the card's width but at least 7 pixels: a width of 38 gives 22,
  // while a width of 10 would give 5 and is raised to 7.
  const int height = std::max(7, place.Width() * 11 / 19);
  DrawText(dc, RankLabel(face), wxRect(box.x, box.y + 1, box.width, height + 2), height, true);
  // An unread card shows just the "?" that RankLabel returns; a second one for the suit would add
  // nothing.
  if (read) {
    DrawText(dc, SuitLabel(face), wxRect(box.x, box.y + height + 2, box.width, height + 4),
             height + 2, false);
  }
}

void DrawBack(wxDC& dc, const Rect& place) {
  dc.SetPen(wxPen(wxColour(200, 210, 240)));
  dc.SetBrush(wxBrush(kBack));
  dc.DrawRectangle(ToWx(place));
}

// A place with no card: its outline only.
void DrawEmpty(wxDC& dc, const Rect& place) {
  dc.SetPen(wxPen(wxColour(150, 130, 100), 1, wxPENSTYLE_DOT));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(ToWx(place));
}

}  // namespace

wxBEGIN_EVENT_TABLE(BoardDisplay, wxWindow) EVT_PAINT(BoardDisplay::OnPaint)
    EVT_LEFT_DOWN(BoardDisplay::OnClick) wxEND_EVENT_TABLE()

        BoardDisplay::BoardDisplay(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, Game& screen, const Settings& settings)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE),
      screen_(screen),
      settings_(settings),
      background_(LoadWxBitmap(kSkinId)),
      markerPicture_(LoadPicture(kMarkerId)) {
  // Every paint covers the whole control from a buffer: nothing to erase.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // These two pictures go into the collection held by the Game, not by this display. The Game and
  // the settings are kept as references and must outlive it.
  auto& pictures = screen_.Pictures().Elements();
  pictures[kWildCardAvailable] = LoadPicture(kWildCardId);
  pictures[kEyeMarker] = LoadPicture(kCardBackId);
  UpdateToolTip();
}

// Made afresh on each call, so there is no stored layout to update after a resize.
BoardLayout BoardDisplay::Layout() const {
  const wxSize size = GetClientSize();
  return BoardLayout({size.x, size.y});
}

void BoardDisplay::ShowScreen(const Reading& reading) {
  // Replaces the reading alone; hint and marker stay as they were until SetHint or Clear.
  shown_ = reading;
  Refresh(true);
}

void BoardDisplay::Clear() {
  shown_.reset();
  // The hint goes with the reading, otherwise its marker would show up again on the next one.
  hint_ = GameAction{};
  hintPoint_ = kNoPoint;
  marker_.SetHintAt(BoardMarker::kNone);
  Refresh(true);
}

void BoardDisplay::SetHint(const tallowin::GameAction& action, Point movePoint) {
  hint_ = action;
  // Kept even when the cards view does not use it: a later switch to the picture view needs the
  // point.
  hintPoint_ = movePoint;
  PlaceMarker();
  Refresh(true);
}

void BoardDisplay::SetView(View view) {
  if (view == view_) return;
  view_ = view;
  UpdateToolTip();
  // The same hint has a different spot in each view, so the marker is placed again after view_ has
  // changed.
  PlaceMarker();
  Refresh(true);
}

void BoardDisplay::PlaceMarker() {
  // A button's picture, and the copy of the table, keep the marker where
  // they always had it; the cards read have it on the card itself.
  if (view_ == View::kPicture || hint_.IsNone() || hint_.IsButton()) {
    marker_.SetHint(hint_, hintPoint_, screen_.Pictures().TableArea());
    return;
  }
  const BoardLayout layout = Layout();
  const Rect place = layout.MovePlace(hint_.move);
  // A move without a place gets an empty rectangle from MovePlace, and the marker is then hidden
  // instead of landing in the corner.
  marker_.SetHintAt(place.Width() > 0 ? layout.MarkerCentre(place) : BoardMarker::kNone);
}

void BoardDisplay::UpdateToolTip() {
  SetToolTip(view_ == View::kRead ? "The cards as Tallowin read them. Click: the game's picture"
                                  : "The game as it was captured. Click: the cards as read");
}

void BoardDisplay::RenderRead(wxDC& dc, const Reading& reading) {
  const BoardLayout layout = Layout();
  const Rect note = layout.Note();
  if (!reading.OnGameTable()) {
    dc.SetTextForeground(kBlack);
    DrawText(dc, "The game shows no table", ToWx(note), 11, false);
    return;
  }
  const Position& position = reading.position;
  // Back rows first, so the front rows lie over them as in the game.
  for (int slot = kTableauSlots - 1; slot >= 0; --slot) {
    // A slot that is neither face down nor face up draws nothing, leaving the parchment or the
    // cards behind it visible.
    const SlotContent& content = position.tableau[static_cast<std::size_t>(slot)];
    const Rect place = layout.Slot(slot);
    if (content.state == SlotState::kFaceDown) DrawBack(dc, place);
    if (content.state == SlotState::kFaceUp) DrawFace(dc, place, content.card);
  }
  switch (position.stock) {
    case StockState::kDraws:
      DrawBack(dc, layout.Stock());
      // The cards it holds, for a game that prints how many.
      if (reading.stockCount) {
        const Rect stock = layout.Stock();
        // Sized like the letters on a face and centred vertically: on a stock 19 wide and 28 high
        // the digits are 11 high and start (28 - 11) / 2 = 8 below its top.
        const int height = std::max(7, stock.Width() * 11 / 19);
        dc.SetTextForeground(*wxWHITE);
        DrawText(dc, std::to_string(*reading.stockCount),
                 wxRect(stock.left, stock.top + (stock.Height() - height) / 2, stock.Width(),
                        height + 2),
                 height, true);
      }
      break;
    case StockState::kSpent:
      DrawEmpty(dc, layout.Stock());
      break;
    case StockState::kUnknown:
      DrawFace(dc, layout.Stock(), CardFace{});
      break;
  }
  if (position.waste) {
    DrawFace(dc, layout.Waste(), *position.waste);
  } else {
    DrawFace(dc, layout.Waste(), CardFace{});  // a waste that was not read
  }
  if (position.wildInHand) DrawFace(dc, layout.Wild(), CardFace{kWildRank, kWildSuit});

  // What the player should know of the reading, in a line under the cards.
  int unread = position.waste && FaceRead(*position.waste) ? 0 : 1;
  for (const SlotContent& content : position.tableau)
    unread += content.state == SlotState::kFaceUp && !FaceRead(content.card);
  std::string text;
  // Tested before the count, so a table with nothing read gets the plain message instead of a
  // number.
  if (NoCardRead(reading)) {
    text = "Cards not read";
  } else if (unread > 0) {
    text = unread == 1 ? "1 card not read (?)" : std::to_string(unread) + " cards not read (?)";
  } else {
    // Reached only with no card unread. An unread stock is not part of that count, so it is
    // reported here.
    text = position.stock == StockState::kSpent   ? "The stock is spent"
           : position.stock == StockState::kDraws ? "All cards read"
                                                  : "The stock was not read";
  }
  dc.SetTextForeground(unread > 0 ? kMarkRed : kBlack);
  DrawText(dc, text, ToWx(note), 11, unread > 0);
}

// Later steps paint over earlier ones, so their order is the order of the layers.
void BoardDisplay::Render(wxDC& dc) {
  const wxSize size = GetClientSize();
  if (background_.IsOk()) {
    wxMemoryDC skin;
    skin.SelectObjectAsSource(background_);
    // Copies the part of the skin this control covers: its pixel (0, 0) comes from (8, 11) of the
    // skin, so the two join without a seam.
    dc.Blit(0, 0, size.x, size.y, &skin, kSkinOffset.x, kSkinOffset.y);
  }
  // Leaving before marker_.Paint also means that an empty display does not advance the blink.
  if (!shown_) return;

  // A button or dialog standing on the screen is shown instead of the table;
  // a picture moved to fit takes the marker pointing at it along.
  Point wanted = BoardMarker::kNone;
  Point placed = BoardMarker::kNone;
  if (const std::optional<GameButton>& button = shown_->button) {
    const TransparentPicture picture(screen_.Pictures().Button());
    wanted = ButtonPosition(button->startsNextDeal);
    // wanted is where the button's picture belongs, fit where it goes within the display. Keeping
    // both lets the marker loop below recognise a marker aimed at the old spot.
    const Rect fit = FitElement(wanted, {picture.Width(), picture.Height()}, {size.x, size.y});
    placed = Point{fit.left, fit.top};
    // An unchanged width means the picture fitted as it is and is drawn unscaled.
    if (fit.Width() == picture.Width()) {
      picture.DrawTransparent(dc, fit.left, fit.top);
    } else {
      picture.DrawTransparentStretched(dc, fit.left, fit.top, fit.Width(), fit.Height());
    }
  } else if (view_ == View::kPicture) {
    const Point shrunk = ShrunkTableSize(screen_.Pictures().TableArea());
    TransparentPicture(screen_.Pictures().Table())
        .DrawTransparentStretched(dc, kTableOffset.x, kTableOffset.y, shrunk.x, shrunk.y);
  } else {
    RenderRead(dc, *shown_);
  }

  // Advances the blink and the count, so it must run just once per paint. An empty result means
  // that no marker shows this time, and the frame below then stays away too.
  const std::vector<Point> drawn = marker_.Paint(settings_.AlwaysHint);
  // On the cards read, the card to play is framed while its marker shows.
  if (!drawn.empty() && !shown_->button && view_ == View::kRead && !hint_.IsNone() &&
      !hint_.IsButton()) {
    const Rect place = Layout().MovePlace(hint_.move);
    if (place.Width() > 0) {
      dc.SetPen(wxPen(kMarkRed, 2));
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      // One pixel larger on each side, so the frame surrounds the card: {10, 20, 29, 48} becomes
      // {9, 19, 30, 49}.
      dc.DrawRectangle(ToWx({place.left - 1, place.top - 1, place.right + 1, place.bottom + 1}));
    }
  }
  for (Point p : drawn) {
    // The marker follows a button that was moved to fit. p is a copy, so the marker's own points
    // stay unchanged.
    if (p == wanted) p = placed;
    // Whole inside the display, wherever its point lies.
    p.x = std::clamp(p.x, 12, std::max(12, size.x - 12));
    // In a display 150 high, y = 145 becomes 138. The std::max keeps the upper bound from falling
    // below 12 in a tiny window, since std::clamp is undefined when its bounds are reversed.
    p.y = std::clamp(p.y, 12, std::max(12, size.y - 12));
    // Shifts from the centre of the marker to the top left corner the drawing call takes.
    markerPicture_.DrawTransparent(dc, p.x - 12, p.y - 12);
  }
}

void BoardDisplay::OnPaint(wxPaintEvent&) {
  wxBufferedPaintDC dc(this);
  Render(dc);
}

void BoardDisplay::OnClick(wxMouseEvent& event) {
  // Goes through SetView rather than setting view_, so that tooltip, marker and repaint follow the
  // switch.
  SetView(view_ == View::kRead ? View::kPicture : View::kRead);
  event.Skip();
}

}  // namespace tallowin
