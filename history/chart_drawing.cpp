#include "history/chart_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "history/cairo_handles.h"

namespace tallowin {

namespace {

constexpr Colour kBackground = Rgb(255, 255, 255);
constexpr Colour kGrid = Rgb(229, 231, 235);
constexpr Colour kAxis = Rgb(196, 200, 206);  // the 0 % line
constexpr Colour kLabel = Rgb(107, 114, 128);
constexpr Colour kLine = Rgb(37, 99, 235);
constexpr Colour kAverage = Rgb(120, 126, 138);
constexpr Colour kWon = Rgb(34, 160, 75);
constexpr Colour kLost = Rgb(224, 49, 49);
constexpr double kAreaOpacity = 0.14;
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr double kFontPixels = 11;

void SetColour(cairo_t* cr, Colour colour, double opacity = 1) {
  cairo_set_source_rgba(cr, RedOf(colour) / 255.0, GreenOf(colour) / 255.0, BlueOf(colour) / 255.0,
                        opacity);
}

// The centre of a line `width` pixels thick drawn at about `at`, placed so
// that the line covers whole pixels.
double Crisp(double at, double width) {
  const double whole = std::max(1.0, std::round(width));
  return std::round(at - whole / 2) + whole / 2;
}

void HorizontalLine(cairo_t* cr, double x0, double x1, double y, double width, Colour colour) {
  const double whole = std::max(1.0, std::round(width));
  cairo_set_line_width(cr, whole);
  cairo_move_to(cr, x0, Crisp(y, whole));
  cairo_line_to(cr, x1, Crisp(y, whole));
  SetColour(cr, colour);
  cairo_stroke(cr);
}

void FillSquare(cairo_t* cr, double centreX, double centreY, double side, Colour colour) {
  const double whole = std::max(1.0, std::round(side));
  cairo_rectangle(cr, std::round(centreX - whole / 2), std::round(centreY - whole / 2), whole,
                  whole);
  SetColour(cr, colour);
  cairo_fill(cr);
}

// Labels in one face and size, unhinted and grey-scale anti-aliased on every
// surface, so that the PNG, the SVG and the window set their text alike
// whatever the desktop's font settings.
class TextPen {
 public:
  TextPen(cairo_t* cr, double pixels) : cr_(cr), layout_(pango_cairo_create_layout(cr)) {
    const PangoFont font(pango_font_description_from_string(kFontFamily));
    pango_font_description_set_absolute_size(font.get(), pixels * PANGO_SCALE);
    pango_layout_set_font_description(layout_.get(), font.get());
    const CairoFontOptions options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout_.get()), options.get());
    pango_layout_context_changed(layout_.get());
    pango_layout_set_text(layout_.get(), "0", -1);
    height_ = Extents().height;
    baseline_ = static_cast<double>(pango_layout_get_baseline(layout_.get())) / PANGO_SCALE;
  }

  double Height() const { return height_; }

  double Width(const std::string& text) {
    pango_layout_set_text(layout_.get(), text.c_str(), static_cast<int>(text.size()));
    return Extents().width;
  }

  // Draws `text` with its left end (align 0), middle (0.5) or right end (1)
  // at x and the middle of its line at y. The text starts on a whole pixel
  // and stands on one, where a picture's glyphs go anyway.
  void Draw(const std::string& text, double x, double y, double align, Colour colour) {
    const double width = Width(text);
    const double baseline = std::round(y - height_ / 2 + baseline_);
    SetColour(cr_, colour);
    cairo_move_to(cr_, std::round(x - align * width), baseline - baseline_);
    pango_cairo_show_layout(cr_, layout_.get());
  }

 private:
  struct Size {
    double width = 0;
    double height = 0;
  };
  Size Extents() const {
    PangoRectangle logical{};
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE};
  }

  cairo_t* cr_;
  PangoLayoutPtr layout_;
  double height_ = 0;
  double baseline_ = 0;  // from the top of a line
};

std::string Percent(int percent) {
  return std::to_string(percent) + " %";
}

// Where the parts of the chart go, in the context's units.
struct Layout {
  double scale = 1;
  double pad = 0;                                   // around the whole chart
  double gap = 0;                                   // between a label and what it labels
  double left = 0, right = 0, top = 0, bottom = 0;  // the plot
  double stripMiddle = 0;                           // the marks, one per game
  double markSide = 0;                              // the largest mark
  double axisMiddle = 0;                            // dates or game numbers
  double legendMiddle = 0;
  double slot = 0;  // the width given to each game

  double YOf(double rate) const { return bottom - rate * (bottom - top); }
  double SlotLeft(int game) const { return left + game * slot; }
  double SlotMiddle(int game) const { return left + (game + 0.5) * slot; }
};

Layout PlaceParts(TextPen& pen, ChartSize size, int games) {
  Layout at;
  const double s = size.scale;
  at.scale = s;
  at.pad = 8 * s;
  at.gap = 6 * s;
  const double line = pen.Height();
  // "100 %" is the widest label on either side (the all-games figure right).
  const double labelWidth = pen.Width(Percent(100));
  at.left = std::round(at.pad + labelWidth + at.gap);
  at.right = std::round(size.width - at.pad - labelWidth - at.gap);
  at.top = std::round(at.pad + line / 2);
  at.legendMiddle = size.height - at.pad - line / 2;
  at.axisMiddle = at.legendMiddle - line - 2 * s;
  at.markSide = std::round(8 * s);
  at.stripMiddle = std::round(at.axisMiddle - line / 2 - 3 * s - at.markSide / 2);
  at.bottom = std::round(at.stripMiddle - at.markSide / 2 - 6 * s);
  at.slot = (at.right - at.left) / std::max(1, games);
  return at;
}

void DrawGrid(cairo_t* cr, TextPen& pen, const Layout& at) {
  for (const int percent : {0, 25, 50, 75, 100}) {
    const double y = at.YOf(percent / 100.0);
    HorizontalLine(cr, at.left, at.right, y, at.scale, percent == 0 ? kAxis : kGrid);
    pen.Draw(Percent(percent), at.left - at.gap, y, 1, kLabel);
  }
}

// Dates: each label at the start of its date, with a thin line there. From
// the latest date back, a label that would run into the one after it is left
// out; only the latest one may move left of its line, to stay on the chart,
// and the first one (the left end, where its date may have begun earlier)
// into the margin.
void DrawDates(cairo_t* cr, TextPen& pen, const Layout& at, const ChartData& data, ChartSize size) {
  const std::size_t count = data.days.size();
  struct Label {
    double x = 0;
    bool shown = false;
  };
  std::vector<Label> labels(count);
  double limit = size.width - at.pad;  // where the label to the right begins
  for (std::size_t i = count; i-- > 0;) {
    const double width = pen.Width(data.days[i].label);
    double x = at.SlotLeft(data.days[i].game) + (i == 0 ? 0 : 2 * at.scale);
    if (x + width > limit) {
      if (i != 0 && i + 1 != count) continue;
      x = limit - width;
    }
    if (x < (i == 0 ? at.pad : at.left)) continue;
    labels[i] = {x, true};
    limit = x - 2 * at.gap;
  }

  cairo_new_path(cr);
  cairo_set_line_width(cr, std::max(1.0, std::round(at.scale)));
  SetColour(cr, kGrid);
  for (std::size_t i = 1; i < count; ++i) {
    if (!labels[i].shown) continue;
    const double x = Crisp(at.SlotLeft(data.days[i].game), at.scale);
    cairo_move_to(cr, x, at.top);
    cairo_line_to(cr, x, at.stripMiddle + at.markSide / 2);
  }
  cairo_stroke(cr);
  for (std::size_t i = 0; i < count; ++i) {
    if (labels[i].shown) pen.Draw(data.days[i].label, labels[i].x, at.axisMiddle, 0, kLabel);
  }
}

// Game numbers at a round step wide enough for the longest of them.
void DrawGameNumbers(TextPen& pen, const Layout& at, const ChartData& data) {
  const int games = static_cast<int>(data.games.size());
  if (!(at.slot > 0)) return;
  const std::int64_t last = data.firstNumber + games - 1;
  const double widest = pen.Width(std::to_string(last)) + at.gap;
  std::int64_t step = 1;  // 1, 2, 5, 10, 20, 50, 100, ...
  for (std::int64_t power = 1; step * at.slot < widest; power *= 10) {
    for (const int digit : {1, 2, 5}) {
      step = digit * power;
      if (step * at.slot >= widest) break;
    }
  }
  pen.Draw("game", at.left - at.gap, at.axisMiddle, 1, kLabel);
  for (int game = 0; game < games; ++game) {
    const std::int64_t number = data.firstNumber + game;
    if (number % step == 0) {
      pen.Draw(std::to_string(number), at.SlotMiddle(game), at.axisMiddle, 0.5, kLabel);
    }
  }
}

// The running rate through the middle of each game's slot, held level out to
// the plot's sides.
std::vector<std::pair<double, double>> RateLine(const Layout& at, const ChartData& data) {
  std::vector<std::pair<double, double>> points;
  const int games = static_cast<int>(data.games.size());
  for (int game = 0; game < games; ++game) {
    const double y = at.YOf(data.games[game].rate);
    if (game == 0) points.emplace_back(at.left, y);
    points.emplace_back(at.SlotMiddle(game), y);
    if (game == games - 1) points.emplace_back(at.right, y);
  }
  return points;
}

void DrawRates(cairo_t* cr, TextPen& pen, const Layout& at, const ChartData& data) {
  const auto line = RateLine(at, data);
  cairo_new_path(cr);
  for (const auto& [x, y] : line) cairo_line_to(cr, x, y);
  cairo_line_to(cr, at.right, at.bottom);
  cairo_line_to(cr, at.left, at.bottom);
  cairo_close_path(cr);
  SetColour(cr, kLine, kAreaOpacity);
  cairo_fill(cr);

  const double average = at.YOf(data.allTimeRate);
  const double dashes[] = {std::round(4 * at.scale), std::round(3 * at.scale)};
  cairo_set_dash(cr, dashes, 2, 0);
  HorizontalLine(cr, at.left, at.right, average, at.scale, kAverage);
  cairo_set_dash(cr, nullptr, 0, 0);
  pen.Draw(Percent(data.allTimePercent), at.right + at.gap, average, 0, kAverage);

  cairo_new_path(cr);
  for (const auto& [x, y] : line) cairo_line_to(cr, x, y);
  cairo_set_line_width(cr, 2 * at.scale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, kLine);
  cairo_stroke(cr);
}

void DrawMarks(cairo_t* cr, const Layout& at, const ChartData& data) {
  const double side = std::max(2.0, std::min(at.markSide, std::floor(at.slot * 0.8)));
  for (std::size_t game = 0; game < data.games.size(); ++game) {
    FillSquare(cr, at.SlotMiddle(static_cast<int>(game)), at.stripMiddle, side,
               data.games[game].won ? kWon : kLost);
  }
}

// "— win rate of the last 10 games  - - all games: 40 %  ■ won  ■ lost",
// as much of it as fits, under the plot's left end when there is room.
void DrawLegend(cairo_t* cr, TextPen& pen, const Layout& at, const ChartData& data,
                ChartSize size) {
  enum class Key { kLine, kDashes, kWon, kLost };
  const struct {
    Key key;
    std::string text;
  } items[] = {
      {Key::kLine, "win rate of the last " + std::to_string(kChartWindow) + " games"},
      {Key::kDashes, "all games: " + Percent(data.allTimePercent)},
      {Key::kWon, "won"},
      {Key::kLost, "lost"},
  };
  const double s = at.scale;
  const double swatch = std::round(16 * s), square = at.markSide, space = 12 * s, inner = 4 * s;
  const auto keyWidth = [&](Key key) {
    return key == Key::kLine || key == Key::kDashes ? swatch : square;
  };
  double total = 0;
  for (const auto& item : items) total += keyWidth(item.key) + inner + pen.Width(item.text) + space;
  total -= space;
  double x = std::max(at.pad, std::min(at.left, size.width - at.pad - total));
  const double y = at.legendMiddle;
  for (const auto& item : items) {
    const double key = keyWidth(item.key);
    const double end = x + key + inner + pen.Width(item.text);
    if (end > size.width - at.pad) break;
    switch (item.key) {
      case Key::kLine:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        HorizontalLine(cr, x + s, x + key - s, y, 2 * s, kLine);
        break;
      case Key::kDashes: {
        const double dashes[] = {std::round(4 * s), std::round(3 * s)};
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_dash(cr, dashes, 2, 0);
        HorizontalLine(cr, x, x + key, y, s, kAverage);
        cairo_set_dash(cr, nullptr, 0, 0);
        break;
      }
      case Key::kWon:
      case Key::kLost:
        FillSquare(cr, x + key / 2, y, key, item.key == Key::kWon ? kWon : kLost);
        break;
    }
    pen.Draw(item.text, x + key + inner, y, 0, kLabel);
    x = end + space;
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

}  // namespace

bool IsChartSize(ChartSize size) {
  if (!(size.scale >= kMinChartScale && size.scale <= kMaxChartScale)) return false;
  return size.width >= kMinChartWidth * size.scale && size.height >= kMinChartHeight * size.scale &&
         size.width <= kMaxChartSide && size.height <= kMaxChartSide;
}

bool DrawChart(cairo_t* cr, const ChartData& data, ChartSize size) {
  if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || !IsChartSize(size)) {
    return false;
  }
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, size.width, size.height);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  SetColour(cr, kBackground);
  cairo_paint(cr);

  TextPen pen(cr, kFontPixels * size.scale);
  const Layout at = PlaceParts(pen, size, static_cast<int>(data.games.size()));
  DrawGrid(cr, pen, at);
  if (data.games.empty()) {
    pen.Draw("No games recorded yet", (at.left + at.right) / 2, at.YOf(0.625), 0.5, kLabel);
  } else {
    if (data.axis == ChartAxis::kDates) {
      DrawDates(cr, pen, at, data, size);
    } else {
      DrawGameNumbers(pen, at, data);
    }
    DrawRates(cr, pen, at, data);
    DrawMarks(cr, at, data);
    DrawLegend(cr, pen, at, data, size);
  }
  cairo_restore(cr);
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace tallowin
