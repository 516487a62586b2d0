#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/bitmap.h"
#include "base/geometry.h"

namespace tallowin {

// The card decks installed on this machine that the corner recognizer learns
// from and is measured on: Aisleriot's SVG sheets, the KDE SVG decks (one
// element per card) and PySolFC's card sets; and plain cards whose index is
// set in an installed font, for the many type faces real decks use.
enum class DeckKind { kAisleriotSheet, kKdeSvg, kPysolSet, kFont };

struct DeckSource {
  std::string name;  // "gnome:tango", "kde:oxygen", "pysol:kenney", "font:nimbus-sans-bold"
  DeckKind kind = DeckKind::kAisleriotSheet;
  std::string path;   // the SVG file, the card set's folder, or the font's family
  bool bold = false;  // a font deck's weight
};

// Where the decks are looked for; the defaults are where Debian puts them
// and the PySolFC card sets shipped beside the project.
struct DeckFolders {
  std::string aisleriot = "/usr/share/aisleriot/cards";
  std::string kde = "/usr/share/carddecks";
  std::string pysol;
  bool fonts = true;
};

// The decks found, sorted by name. Decks with other suits than the French
// ones (German, Swiss, Italian patterns) and with no card pictures are left
// out, and so is a file that is not a deck.
std::vector<DeckSource> InstalledDecks(const DeckFolders& folders);

// The folder of the PySolFC card sets next to the source tree, or empty.
std::string DefaultPysolFolder(const std::string& sourceDir);

// How one card is drawn as a capture would cut it: the card `width` pixels
// wide (its height from the deck's proportions), moved right and down by a
// fraction of a pixel, with `margin` pixels of `background` around it.
struct RenderStyle {
  int width = 80;
  double shiftX = 0;
  double shiftY = 0;
  int margin = 0;
  Colour background = Rgb(0, 110, 40);
};

// Renders the 52 faces of one deck, index suit * 13 + rank - 1 with the suits
// in the order S H D C; false (and nothing) when the deck cannot be drawn.
class DeckRenderer {
 public:
  DeckRenderer();
  ~DeckRenderer();
  DeckRenderer(const DeckRenderer&) = delete;
  DeckRenderer& operator=(const DeckRenderer&) = delete;

  bool Open(const DeckSource& deck);
  bool Render(const RenderStyle& style, std::vector<Bitmap>& faces);

  static constexpr char kSuits[4] = {'S', 'H', 'D', 'C'};

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tallowin
