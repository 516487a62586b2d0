/*
 * Finds the card decks installed on the machine and draws the 52 faces of a chosen one at a wanted
 * width. InstalledDecks turns folders and font families into DeckSource records;
 * DeckRenderer::Open loads one record into Impl, and Render, called after a successful Open,
 * paints each card on an opaque surface and copies it to a Bitmap. Sheet decks are drawn whole and
 * cut up, the other kinds go card by card through Impl::Draw. A card index from 0 to 51 links the
 * steps: index / 13 is the suit and index % 13 + 1 the rank, ace to king.
 */
#include "tools/learn_decks/deck_sources.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tallowin {

namespace {

namespace fs = std::filesystem;

// 64 MiB. ReadBytes gives nothing for a longer file, so such a deck does not open.
constexpr std::size_t kMaxDeckBytes = std::size_t{64} << 20;

// Gives back the one reference the pointer owns. unique_ptr does not call its deleter for null, so
// neither this nor the deleters below need a test for it.
struct HandleFree {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct PixbufFree {
  void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
struct SurfaceFree {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct CairoFree {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleFree>;
using Pixbuf = std::unique_ptr<GdkPixbuf, PixbufFree>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Cairo = std::unique_ptr<cairo_t, CairoFree>;

// Decks whose suits are not spades, hearts, diamonds and clubs.
bool ForeignSuits(const std::string& stem) {
  static const char* const kNames[] = {"swiss-xvii", "tarocco", "xskat-german", "atlasnye_skat"};
  // The names are looked for anywhere in the stem, so a folder name with a prefix such as "svg-"
  // is caught too.
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](const char* name) { return stem.find(name) != std::string::npos; });
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  char buffer[65536];
  // The last read usually comes up short and fails, yet gcount() still tells what it got; without
  // the second test the end of the file would be lost. A file of 70000 bytes arrives as 65536 and
  // then 4464.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kMaxDeckBytes) return {};
  }
  return bytes;
}

Handle OpenSvg(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  // A missing, empty or overlong file all look alike here and give a null handle.
  if (bytes.empty()) return nullptr;
  GError* error = nullptr;
  Handle handle(rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error));
  // On a parse error the handle is null and the error object belongs to the caller, hence the
  // free.
  if (error != nullptr) g_error_free(error);
  return handle;
}

// KDE decks name their card elements "1_club" .. "10_club", "jack_club" ..
// "king_club".
std::string KdeElement(int rank, char suit) {
  static const char* const kFaces[] = {"jack", "queen", "king"};
  // Rank 11 is the first face, so rank 12 with 'H' gives "#queen_heart". Ranks must lie in 1 to
  // 13.
  std::string name = rank <= 10 ? std::to_string(rank) : kFaces[rank - 11];
  switch (suit) {
    case 'S':
      return "#" + name + "_spade";
    case 'H':
      return "#" + name + "_heart";
    case 'D':
      return "#" + name + "_diamond";
    default:
      return "#" + name + "_club";
  }
}

std::string PysolFile(int rank, char suit) {
  char name[8];
  // The suit letter is made lower case: rank 1 and 'S' give "01s". The extension is added by Open.
  std::snprintf(name, sizeof name, "%02d%c", rank, suit + ('a' - 'A'));
  return name;
}

// The surface's pixels as a Bitmap; premultiplied colours over an opaque
// background are plain colours.
Bitmap ToBitmap(cairo_surface_t* surface) {
  // Cairo may still hold back drawing; the flush brings the pixels up to date before they are read
  // directly.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  Bitmap out(width, height);
  for (int y = 0; y < height; ++y) {
    // Rows are stepped by the stride, which may be larger than four bytes times the width.
    const unsigned char* from = data + static_cast<std::size_t>(y) * stride;
    std::uint8_t* to = out.Row(y);
    for (int x = 0; x < width; ++x) {
      // On a little-endian machine a cairo pixel lies in memory as blue, green, red and a fourth
      // byte. The first three are copied in that order and the fourth is dropped.
      to[3 * x] = from[4 * x];
      to[3 * x + 1] = from[4 * x + 1];
      to[3 * x + 2] = from[4 * x + 2];
    }
  }
  return out;
}

// A picture as a premultiplied cairo surface.
Surface PixbufSurface(GdkPixbuf* pixbuf) {
  if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB ||
      gdk_pixbuf_get_bits_per_sample(pixbuf) != 8)
    return nullptr;
  const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  if (channels < (alpha ? 4 : 3)) return nullptr;
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int to = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const guchar* p = pixels + static_cast<std::size_t>(y) * stride + channels * x;
      const int a = alpha ? p[3] : 255;
      unsigned char* q = data + static_cast<std::size_t>(y) * to + 4 * x;
      // Cairo wants blue first and colours already multiplied by alpha, while a pixbuf holds plain
      // red, green, blue. A red of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
      q[0] = static_cast<unsigned char>(p[2] * a / 255);
      q[1] = static_cast<unsigned char>(p[1] * a / 255);
      q[2] = static_cast<unsigned char>(p[0] * a / 255);
      q[3] = static_cast<unsigned char>(a);
    }
  // The pixels were written behind cairo's back, so it must be told before it draws from the
  // surface.
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

// The type faces of the fonts scripts/setup installs (URW base 35, DejaVu)
// that have figures and capitals of their own.
constexpr const char* kFontFamilies[] = {
    "C059",           "DejaVu Sans",  "DejaVu Sans Mono", "DejaVu Serif",
    "Nimbus Mono PS", "Nimbus Roman", "Nimbus Sans",      "Nimbus Sans Narrow",
    "P052",           "URW Bookman",  "URW Gothic",
};

bool FontInstalled(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  // Lists only fonts that really have the family. A call for the best match would return a
  // substitute, and a missing family would pass as installed.
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

std::string FontDeckName(std::string family, bool bold) {
  // "DejaVu Sans" in bold becomes "font:dejavu-sans-bold". The cast keeps tolower from getting a
  // negative value, which it does not allow.
  for (char& c : family)
    c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "font:" + family + (bold ? "-bold" : "");
}

// A small hash of the numbers given, for the choices a font deck makes per
// card: the same card of the same deck at the same width is drawn alike.
double Choice(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t what) {
  std::uint32_t h = 2166136261u;
  for (std::uint32_t v : {a, b, c, what}) {
    h ^= v;
    h *= 16777619u;
    // Multiplying carries bits upwards only; the shift brings the high ones back down, so that
    // they count in the remainder below.
    h ^= h >> 15;
  }
  // The remainder is at most 10006, so the result is at least 0 and always below 1. DrawFontCard
  // relies on that when it picks from a table.
  return static_cast<double>(h % 10007) / 10007.0;
}

}  // namespace

std::vector<DeckSource> InstalledDecks(const DeckFolders& folders) {
  std::vector<DeckSource> decks;
  std::error_code error;
  // A folder that is not named or does not exist adds no decks, and the other sources are still
  // searched.
  if (!folders.aisleriot.empty() && fs::is_directory(folders.aisleriot, error)) {
    for (const auto& entry : fs::directory_iterator(folders.aisleriot, error)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".svgz" && path.extension() != ".svg"))
        continue;
      const std::string stem = path.stem().string();
      // Only plain ASCII names: one theme is installed twice, once under a
      // Cyrillic name.
      if (ForeignSuits(stem) ||
          std::any_of(stem.begin(), stem.end(), [](char c) { return (c & 0x80) != 0; }))
        continue;
      decks.push_back({"gnome:" + stem, DeckKind::kAisleriotSheet, path.string()});
    }
  }
  if (!folders.kde.empty() && fs::is_directory(folders.kde, error)) {
    for (const auto& folder : fs::directory_iterator(folders.kde, error)) {
      if (!folder.is_directory()) continue;
      const std::string name = folder.path().filename().string();
      if (name.rfind("svg-", 0) != 0 || ForeignSuits(name)) continue;
      for (const auto& entry : fs::directory_iterator(folder.path(), error)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".svgz" || extension == ".svg")) {
          // The deck is named after its folder without "svg-", and the break takes one SVG file
          // per folder, so that no two entries come from the same folder.
          decks.push_back({"kde:" + name.substr(4), DeckKind::kKdeSvg, entry.path().string()});
          break;
        }
      }
    }
  }
  if (!folders.pysol.empty() && fs::is_directory(folders.pysol, error)) {
    for (const auto& folder : fs::directory_iterator(folders.pysol, error)) {
      const std::string name = folder.path().filename().string();
      if (!folder.is_directory() || name.rfind("cardset-", 0) != 0) continue;
      // A folder counts as a card set only if it holds a config.txt. Whether all 52 faces are
      // there shows later, in Open.
      if (!fs::exists(folder.path() / "config.txt", error)) continue;
      decks.push_back({"pysol:" + name.substr(8), DeckKind::kPysolSet, folder.path().string()});
    }
  }
  if (folders.fonts)
    for (const char* family : kFontFamilies) {
      if (!FontInstalled(family)) continue;
      for (bool bold : {false, true})
        decks.push_back({FontDeckName(family, bold), DeckKind::kFont, family, bold});
    }
  // Directories are listed in no fixed order, so sorting by name keeps the result the same from
  // run to run.
  std::sort(decks.begin(), decks.end(),
            [](const DeckSource& a, const DeckSource& b) { return a.name < b.name; });
  return decks;
}

std::string DefaultPysolFolder(const std::string& sourceDir) {
  const fs::path folder = fs::path(sourceDir) / ".." / "shared" / "games" / "pysolfc" / "cardsets";
  std::error_code error;
  // An empty string stands for a missing folder, which InstalledDecks skips when it is given as
  // one of its folders.
  return fs::is_directory(folder, error) ? fs::weakly_canonical(folder, error).string()
                                         : std::string();
}

// What Open loaded for one deck. The kind decides which fields are filled: the handle and sizes
// for the two SVG kinds, the pictures for a PySolFC set, and the deck record alone for a font.
struct DeckRenderer::Impl {
  DeckSource deck;
  Handle svg;
  // For an Aisleriot sheet the size of all 13 x 5 cards together; for a KDE deck the size of a
  // single card.
  double sheetWidth = 0, sheetHeight = 0;
  double documentWidth = 0, documentHeight = 0;  // KDE: the whole document
  std::vector<Pixbuf> pictures;                  // PySolFC: the 52 faces in index order

  // Draws card `index` into cr, whose origin is the card's top-left corner
  // and whose unit is one pixel, `width` x `height` pixels.
  bool Draw(cairo_t* cr, int index, int width, int height) {
    // Index 24 is rank 24 % 13 + 1 = 12 in suit 24 / 13 = 1, the queen of hearts.
    const int rank = index % 13 + 1;
    const char suit = kSuits[index / 13];
    GError* error = nullptr;
    switch (deck.kind) {
      case DeckKind::kAisleriotSheet:
        return false;  // cut from the whole sheet in Render
      case DeckKind::kFont:
        return DrawFontCard(cr, index, width, height);
      case DeckKind::kKdeSvg: {
        // The element drawn where it lies in the whole document, with the
        // transforms of the groups around it, moved to the card's place.
        const std::string id = KdeElement(rank, suit);
        RsvgRectangle ink{}, logical{};
        const RsvgRectangle document{0, 0, documentWidth, documentHeight};
        // Gives the element's place within the document at its full size. An empty size is
        // refused, as the scaling below divides by it.
        if (!rsvg_handle_get_geometry_for_layer(svg.get(), id.c_str(), &document, &ink, &logical,
                                                nullptr) ||
            logical.width <= 0 || logical.height <= 0)
          return false;
        // The clip is set before the scaling, so it is measured in pixels and keeps the element's
        // drawing out of the margin.
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_clip(cr);
        cairo_scale(cr, width / logical.width, height / logical.height);
        // Cairo applies the later transform first: a point is moved by the element's origin, then
        // scaled. With an element at x 200, 100 wide, and a card of 50 pixels, the right edge goes
        // from 300 to 100 to 50.
        cairo_translate(cr, -logical.x, -logical.y);
        const bool ok = rsvg_handle_render_layer(svg.get(), cr, id.c_str(), &document, &error);
        if (error != nullptr) g_error_free(error);
        return ok;
      }
      case DeckKind::kPysolSet: {
        GdkPixbuf* picture = pictures[static_cast<std::size_t>(index)].get();
        // Must come before the source is set, because a source is fixed to the transform in force
        // at that moment.
        cairo_scale(cr, static_cast<double>(width) / gdk_pixbuf_get_width(picture),
                    static_cast<double>(height) / gdk_pixbuf_get_height(picture));
        Surface source = PixbufSurface(picture);
        if (!source) return false;
        cairo_set_source_surface(cr, source.get(), 0, 0);
        // The filter belongs to the pattern made by the call above, so it can only be set after
        // it.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        return true;
      }
    }
    return false;
  }

  // A plain card: paper, a thin outline with rounded corners, the rank in
  // the deck's font and the suit below it in DejaVu's suit symbols, red or
  // black, with a pip of the card's body to the right. Size and place of
  // the index vary from card to card as they do from deck to deck.
  bool DrawFontCard(cairo_t* cr, int index, int width, int height) {
    const int rank = index % 13 + 1, suit = index / 13;
    std::uint32_t deckId = 2166136261u;
    // The hash covers the whole deck name, so the regular and bold decks of one family make
    // different choices.
    for (char c : deck.name) deckId = (deckId ^ static_cast<unsigned char>(c)) * 16777619u;
    const std::uint32_t card = static_cast<std::uint32_t>(index);
    const std::uint32_t size = static_cast<std::uint32_t>(width);
    // The number `what` names a choice, and asking again with the same number gives the same
    // fraction. A new choice needs a number of its own or it will move in step with another. A
    // fraction of 0.5 between 0.1 and 0.15 gives 0.125.
    auto pick = [&](std::uint32_t what, double low, double high) {
      return low + (high - low) * Choice(deckId, card, size, what);
    };
    const double radius = width * pick(1, 0.02, 0.08);
    cairo_new_path(cr);
    // The half pixel puts the one-pixel outline on pixel centres, so its straight sides stay
    // sharp. Cairo joins the four arcs with lines, which form the card's sides.
    cairo_arc(cr, radius + 0.5, radius + 0.5, radius, M_PI, 1.5 * M_PI);
    cairo_arc(cr, width - radius - 0.5, radius + 0.5, radius, 1.5 * M_PI, 2 * M_PI);
    cairo_arc(cr, width - radius - 0.5, height - radius - 0.5, radius, 0, 0.5 * M_PI);
    cairo_arc(cr, radius + 0.5, height - radius - 0.5, radius, 0.5 * M_PI, M_PI);
    cairo_close_path(cr);
    const double paper = pick(2, 0.93, 1.0);
    cairo_set_source_rgb(cr, paper, paper, pick(3, 0.88, 1.0) * paper);
    // Keeps the path, which the outline below strokes.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    const bool red = suit == 1 || suit == 2;
    if (red)
      cairo_set_source_rgb(cr, pick(4, 0.75, 1.0), 0, pick(5, 0, 0.15));
    else
      cairo_set_source_rgb(cr, pick(4, 0, 0.2), pick(4, 0, 0.2), pick(4, 0, 0.2));
    static const char* const kRanks[] = {"A", "2", "3",  "4", "5", "6", "7",
                                         "8", "9", "10", "J", "Q", "K"};
    cairo_select_font_face(cr, deck.path.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           deck.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    const double rankHeight = height * pick(6, 0.1, 0.15);
    cairo_set_font_size(cr, rankHeight * 1.38);
    cairo_text_extents_t text{};
    const char* label = kRanks[rank - 1];
    cairo_text_extents(cr, label, &text);
    // A label without ink means the card cannot be drawn, and Render then gives up the whole deck.
    if (text.height <= 0) return false;
    // Squeezed sideways now and then, as narrow index faces are.
    const double squeeze = pick(7, 0, 1) < 0.3 ? pick(8, 0.7, 1.0) : 1.0;
    const double left = width * pick(9, 0.04, 0.09), top = height * pick(10, 0.025, 0.07);
    // The middle of the label as squeezed; the suit is centred on it further down.
    const double centre = left + text.width * squeeze / 2;
    cairo_save(cr);
    // Taking off the bearings puts the ink's top-left corner, not the text origin, at (left, top).
    // Only the x bearing is squeezed, since the scaling below leaves heights alone. Save and
    // restore keep the squeeze from the suit symbols.
    cairo_translate(cr, left - text.x_bearing * squeeze, top - text.y_bearing);
    cairo_scale(cr, squeeze, 1);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, label);
    cairo_restore(cr);

    static const char* const kPips[] = {"\u2660", "\u2665", "\u2666", "\u2663"};
    // The suits of the deck's own font (each of the installed faces has
    // them) or of a symbol font.
    static const char* const kSuitFaces[] = {"DejaVu Sans", "Standard Symbols PS", "DejaVu Serif",
                                             "DejaVu Sans Mono"};
    const double face = pick(11, 0, 1);
    cairo_select_font_face(
        cr, face < 0.5 ? deck.path.c_str() : kSuitFaces[int((face - 0.5) * 8)],
        CAIRO_FONT_SLANT_NORMAL,
        deck.bold && face < 0.5 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    const double pipHeight = rankHeight * pick(12, 0.6, 1.0);
    cairo_set_font_size(cr, pipHeight * 1.45);
    cairo_text_extents(cr, kPips[suit], &text);
    if (text.height <= 0) {  // a face without the suits: DejaVu's
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_text_extents(cr, kPips[suit], &text);
      if (text.height <= 0) return false;
    }
    const double pipTop = top + text.height * 0 + rankHeight + height * pick(13, 0.01, 0.035);
    cairo_move_to(cr, centre - text.width / 2 - text.x_bearing, pipTop - text.y_bearing);
    cairo_show_text(cr, kPips[suit]);
    // A pip of the card's body, away from the index.
    cairo_set_font_size(cr, rankHeight * 2.2);
    // No bearings are taken off here, so this point is the symbol's origin on the baseline and the
    // pip stands above it.
    cairo_move_to(cr, width * pick(14, 0.3, 0.4), height * pick(15, 0.12, 0.3));
    cairo_show_text(cr, kPips[suit]);
    return true;
  }

  // A card's height over its width.
  double Aspect() const {
    switch (deck.kind) {
      case DeckKind::kFont:
        return 1.4;
      case DeckKind::kAisleriotSheet:
        // The sheet has five rows of thirteen, though only four rows hold suits. A sheet of 1300 x
        // 700 gives 140 / 100 = 1.4.
        return (sheetHeight / 5) / (sheetWidth / 13);
      case DeckKind::kKdeSvg:
        return sheetHeight > 0 ? sheetHeight / sheetWidth : 0;
      case DeckKind::kPysolSet:
        return static_cast<double>(gdk_pixbuf_get_height(pictures.front().get())) /
               gdk_pixbuf_get_width(pictures.front().get());
    }
    return 0;
  }
};

DeckRenderer::DeckRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
DeckRenderer::~DeckRenderer() = default;

bool DeckRenderer::Open(const DeckSource& deck) {
  *impl_ = Impl{};
  impl_->deck = deck;
  // Nothing is loaded for a font; whether it has the needed signs shows only when a card is drawn.
  if (deck.kind == DeckKind::kFont) return true;
  if (deck.kind == DeckKind::kPysolSet) {
    for (int index = 0; index < 52; ++index) {
      const std::string stem = PysolFile(index % 13 + 1, kSuits[index / 13]);
      Pixbuf picture;
      for (const char* extension : {".png", ".gif"}) {
        const fs::path path = fs::path(deck.path) / (stem + extension);
        std::error_code error;
        if (!fs::is_regular_file(path, error)) continue;
        picture.reset(gdk_pixbuf_new_from_file(path.c_str(), nullptr));
        // The first file that exists decides: a PNG that cannot be decoded fails the deck even if
        // a GIF lies beside it.
        break;
      }
      // One missing face fails the deck, so the list holds either 52 pictures or none. Draw and
      // Aspect index it without a check.
      if (!picture) {
        impl_->pictures.clear();
        return false;
      }
      impl_->pictures.push_back(std::move(picture));
    }
    return true;
  }
  impl_->svg = OpenSvg(deck.path);
  if (!impl_->svg) return false;
  if (deck.kind == DeckKind::kAisleriotSheet) {
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(impl_->svg.get(), &width, &height) ||
        width <= 0 || height <= 0)
      return false;
    impl_->sheetWidth = width;
    impl_->sheetHeight = height;
  } else {
    // Every card of a KDE deck has the size of its ace of spades.
    gdouble width = 0, height = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(impl_->svg.get(), &width, &height) ||
        width <= 0 || height <= 0)
      return false;
    impl_->documentWidth = width;
    impl_->documentHeight = height;
    RsvgRectangle ink{}, logical{};
    const RsvgRectangle document{0, 0, width, height};
    if (!rsvg_handle_get_geometry_for_layer(impl_->svg.get(), "#1_spade", &document, &ink, &logical,
                                            nullptr) ||
        logical.width <= 0 || logical.height <= 0)
      return false;
    impl_->sheetWidth = logical.width;
    impl_->sheetHeight = logical.height;
  }
  return true;
}

bool DeckRenderer::Render(const RenderStyle& style, std::vector<Bitmap>& faces) {
  // Cleared at the start and filled only at the very end, so the caller gets all 52 faces or none.
  faces.clear();
  if ((!impl_->svg && impl_->pictures.empty() && impl_->deck.kind != DeckKind::kFont) ||
      style.width < 8 || style.width > 1000)
    return false;
  const int width = style.width;
  // A width of 79 at 1.4 gives 110.6, rounded to 111.
  const int height = static_cast<int>(std::lround(width * impl_->Aspect()));
  if (height < 8 || height > 2000) return false;
  // A sheet is drawn once, moved by the fraction of a pixel, and each card
  // cut from it: drawing the whole sheet for every card takes long.
  Surface sheet;
  if (impl_->deck.kind == DeckKind::kAisleriotSheet) {
    // The extra column and row take up the shift of part of a pixel. Cards of 80 x 112 need 1041 x
    // 561.
    sheet.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 13 * width + 1, 5 * height + 1));
    if (cairo_surface_status(sheet.get()) != CAIRO_STATUS_SUCCESS) return false;
    Cairo cr(cairo_create(sheet.get()));
    // Moved before scaling, so the shift counts in output pixels and not in units of the sheet.
    cairo_translate(cr.get(), style.shiftX, style.shiftY);
    // Both directions are stretched so that each card covers exactly width x height whole pixels;
    // the cuts below depend on that.
    cairo_scale(cr.get(), 13.0 * width / impl_->sheetWidth, 5.0 * height / impl_->sheetHeight);
    const RsvgRectangle viewport{0, 0, impl_->sheetWidth, impl_->sheetHeight};
    GError* error = nullptr;
    const bool ok = rsvg_handle_render_document(impl_->svg.get(), cr.get(), &viewport, &error);
    if (error != nullptr) g_error_free(error);
    if (!ok) return false;
  }
  std::vector<Bitmap> out;
  for (int index = 0; index < 52; ++index) {
    // The margin lies on all four sides. The background painted next fills everything, which gives
    // ToBitmap the opaque ground it needs.
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width + 2 * style.margin,
                                               height + 2 * style.margin));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    Cairo cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), RedOf(style.background) / 255.0,
                         GreenOf(style.background) / 255.0, BlueOf(style.background) / 255.0);
    cairo_paint(cr.get());
    if (sheet) {
      // Sheet rows: clubs, diamonds, hearts, spades.
      const int row = 3 - index / 13, column = index % 13;
      cairo_translate(cr.get(), style.margin, style.margin);
      // The clip moves with the shift the sheet was drawn with, so that it follows the card's
      // edges and keeps the neighbouring cards out.
      cairo_rectangle(cr.get(), style.shiftX, style.shiftY, width, height);
      cairo_clip(cr.get());
      // Pulls the sheet left and up until the wanted card lies at the margin: column 11 at width
      // 80 means -880. The shift is not added again, as the sheet already has it.
      cairo_set_source_surface(cr.get(), sheet.get(), -column * width, -row * height);
      cairo_paint(cr.get());
    } else {
      cairo_translate(cr.get(), style.margin + style.shiftX, style.margin + style.shiftY);
      if (!impl_->Draw(cr.get(), index, width, height)) return false;
    }
    cr.reset();
    out.push_back(ToBitmap(surface.get()));
  }
  faces = std::move(out);
  return true;
}

}  // namespace tallowin
