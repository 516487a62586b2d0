#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _RsvgHandle;

namespace tallowin {

// One card face (or the back) as the theme draws it at one size: blue,
// green, red per pixel, row by row from the top, and whether the theme
// paints the pixel fully (the rounded corners are not).
struct CardPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgr;
  std::vector<std::uint8_t> opaque;

  const std::uint8_t* At(int x, int y) const {
    return bgr.data() + 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x));
  }
  bool Opaque(int x, int y) const {
    return opaque[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)] != 0;
  }
};

// Aisleriot's SVG card themes: one sheet of 13 columns (ace..king) and five
// rows (clubs, diamonds, hearts, spades, then the back in the third column),
// each card an element named like "#heart_queen" or "#back". A card is its
// element alone, drawn with its cell scaled to the card size the game shows,
// as the game draws it. Each size is rendered once and kept.
class CardTheme {
 public:
  // The theme file (.svg or .svgz); false when it cannot be read as SVG.
  bool Load(const std::string& path);
  bool Loaded() const { return !svg_.empty(); }
  const std::string& Path() const { return path_; }

  // The 52 faces (index suit * 13 + rank - 1, suits in the order C D H S)
  // and the back (index 52) at `width` x `height`; false when the sheet
  // cannot be rendered at that size.
  bool Render(int width, int height);
  // The back alone at that size, leaving the rendered cards as they are.
  bool RenderBack(int width, int height, CardPicture& back) const;
  // The height the game gives a card `width` wide.
  int HeightFor(int width) const;
  // The width of a card `height` high.
  int WidthFor(int height) const;
  // The share of a card's width and height its back paints: a theme may
  // leave a clear margin inside the card's cell, which the screen shows as
  // baize.
  double InkWidthShare() const { return inkWidth_; }
  double InkHeightShare() const { return inkHeight_; }
  // The last column the back paints at the size rendered.
  int InkRight() const { return inkRight_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<CardPicture>& Cards() const { return cards_; }

  // The size chosen for cards measured at `measured` on the screen, kept so
  // that later captures of the same layout render nothing.
  struct SizeChoice {
    int measuredWidth = 0, measuredHeight = 0, width = 0, height = 0;
  };
  SizeChoice& LastChoice() { return choice_; }

  static constexpr int kBackIndex = 52;
  static constexpr char kSuitOrder[4] = {'C', 'D', 'H', 'S'};

 private:
  bool Paint(int width, int height, bool backOnly);

  std::string path_;
  std::vector<std::uint8_t> svg_;        // the file's bytes, compressed or not
  std::shared_ptr<_RsvgHandle> handle_;  // the parsed sheet
  double aspect_ = 0;                    // a card's height over its width
  double sheetWidth_ = 0;                // the sheet's own size
  double sheetHeight_ = 0;
  double inkWidth_ = 1;
  double inkHeight_ = 1;
  int width_ = 0;
  int height_ = 0;
  int inkRight_ = 0;
  std::vector<CardPicture> cards_;
  SizeChoice choice_;
};

// The theme Aisleriot shows, found as the game finds it. Its settings file
// (`gnome-games/aisleriot` under the user's configuration folder) may name
// one ("Theme=svg:NAME.svgz" or "Theme=NAME.svgz" in [Aisleriot Config]);
// with none the game takes gnomangelo_bitmap.svgz. It looks in
// $AR_CARD_THEME_PATH_SVG's folders, then its own; a name that does not
// load there gives whichever theme its table of themes holds first.
inline constexpr const char* kAisleriotDefaultTheme = "gnomangelo_bitmap.svgz";
inline constexpr const char* kAisleriotCardFolder = "/usr/share/aisleriot/cards";

// The value of the Theme key under `configHome` ($XDG_CONFIG_HOME or
// ~/.config); empty when there is none.
std::string AisleriotThemeSetting(const std::string& configHome);
// The file name a setting asks for (the default for an empty one); empty
// when the game would load no file by that name.
std::string AisleriotThemeFile(const std::string& setting);
// The theme file the game shows for `setting` with these folders, the first
// being the one a name is looked for in; empty when no theme loads.
std::string AisleriotThemePath(const std::string& setting, const std::vector<std::string>& folders);
// The game's folders and configuration folder from the environment.
std::vector<std::string> AisleriotThemeFolders();
std::string AisleriotConfigHome();
// The theme from the environment.
std::string AisleriotThemePath();

}  // namespace tallowin
