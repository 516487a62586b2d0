#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tallowin {

// One card picture at one size: blue, green, red per pixel, row by row from
// the top, and whether the picture paints the pixel (rounded corners do not).
struct CardImage {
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

// A PySolFC card set: a folder of pictures (01c.gif .. 13s.gif, the backs)
// with a config.txt naming the set (line 2, after ';'), its card size (line
// 3) and its default back (line 5). The game scales the pictures to the
// window; Scaled gives them at the size the screen shows, made once per size.
class PysolCardset {
 public:
  // False when the folder holds no readable set.
  bool Load(const std::string& folder, const std::string& backName = {});
  bool Loaded() const { return !faces_.empty(); }
  const std::string& Folder() const { return folder_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The 52 faces (index suit * 13 + rank - 1, suits in the order C D H S)
  // and the back (index 52) at width x height; empty when it cannot scale.
  const std::vector<CardImage>& Scaled(int width, int height);

  static constexpr int kBackIndex = 52;
  static constexpr char kSuitOrder[4] = {'C', 'D', 'H', 'S'};

 private:
  std::string folder_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::string> faces_;  // the 52 face files and the back's, in index order
  std::vector<CardImage> scaled_;
};

// The set's name and back named for French decks in the text of PySolFC's
// options.cfg ("1 = Neo, back01.png" under [cardsets], or the "0" key);
// PySolFC's own default, Neo, when none is set.
struct CardsetChoice {
  std::string name;
  std::string back;
};
CardsetChoice ChosenCardset(const std::string& optionsText);

// The name a card set's config.txt gives; empty when it is not a set.
std::string CardsetName(const std::string& folder);

// The folder of the set named `name` under one of `roots` (each a folder of
// card-set folders), the first found; empty when none is.
std::string FindCardset(const std::string& name, const std::vector<std::string>& roots);

// Where PySolFC keeps card sets: the user's ~/.PySolFC/cardsets (and its
// data folder's), then where distributions and Flatpak put them.
std::vector<std::string> CardsetRoots(const std::string& home);

// The font PySolFC prints its piles' counts in: the family (fontconfig's
// names, Tk's "helvetica" by default) and its style.
struct TableFont {
  std::string family = "helvetica";
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TableFont&, const TableFont&) = default;
};
// The table's font named in the text of options.cfg (`canvas_default =
// FAMILY, SIZE[, bold][, italic]` under [fonts]); the default without one.
TableFont ChosenTableFont(const std::string& optionsText);

// The set PySolFC shows for `home`: its name, its folder (empty when it
// cannot be found) and the back; and the table's font.
struct CardsetInUse {
  std::string name;
  std::string folder;
  std::string back;
  TableFont font;
};
CardsetInUse CardsetForHome(const std::string& home);
// The same for $HOME.
CardsetInUse CurrentCardset();

}  // namespace tallowin
