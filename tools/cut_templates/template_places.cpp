#include "tools/cut_templates/template_places.h"

#include <array>

namespace tallowin {
namespace {

// The page puts the game table's origin at (262, 100); the between-games
// screen's origin, the dimmed emblem, at (559, 482); the house icon's centre
// at (825, 111) on a page 848 pixels wide.
constexpr std::array kPlaces = {
    // Locate pass: the house icon and the two emblems.
    TemplatePlace{988, "table", 814, 100, 23, 23},
    TemplatePlace{199, "between-6a", 550, 473, 19, 19},
    TemplatePlace{171, "table", 550, 473, 19, 19},
    // Between games: the start button and the three looks of Play Again.
    TemplatePlace{206, "start", 256, 362, 63, 33},
    TemplatePlace{200, "between-6a", 331, 357, 62, 34},
    TemplatePlace{201, "between-6b", 331, 357, 62, 34},
    TemplatePlace{202, "between-5a", 332, 362, 63, 31},
    TemplatePlace{203, "between-5b", 332, 362, 63, 31},
    TemplatePlace{204, "between-3a", 274, 357, 36, 34},
    TemplatePlace{205, "between-3b", 274, 357, 36, 34},
    // Game table: draw bar, eye, deal markers, wild card ornament.
    TemplatePlace{180, "table", 272, 413, 38, 13},
    TemplatePlace{191, "table-b", 272, 413, 38, 13},
    TemplatePlace{181, "table-empty", 274, 407, 17, 17},
    TemplatePlace{179, "table", 31, 384, 6, 58},
    TemplatePlace{190, "table-b", 31, 409, 7, 7},
    TemplatePlace{1044, "table", 436, 400, 27, 34},
    // Interstitial buttons, centred on their words.
    TemplatePlace{987, "continue-a", 387, 437, 85, 8},
    TemplatePlace{986, "continue-b", 387, 437, 85, 8},
    TemplatePlace{991, "continuegame-a", 406, 207, 78, 9},
    TemplatePlace{992, "continuegame-b", 404, 207, 83, 8},
    TemplatePlace{989, "backtogame-a", 394, 207, 82, 9},
    TemplatePlace{990, "backtogame-b", 394, 207, 83, 9},
    // Pictures of the board display, drawn small by the page.
    TemplatePlace{158, "art", 10, 10, 23, 23},
    TemplatePlace{167, "art", 50, 10, 25, 39},
    TemplatePlace{168, "art", 90, 10, 25, 39},
};

constexpr std::array<std::string_view, 19> kCaptures = {
    "start",      "table",          "table-b",        "table-empty",  "table-wild",   "between-6a",
    "between-6b", "between-5a",     "between-5b",     "between-3a",   "between-3b",   "continue-a",
    "continue-b", "continuegame-a", "continuegame-b", "backtogame-a", "backtogame-b", "lobby",
    "art",
};

}  // namespace

std::span<const TemplatePlace> TemplatePlaces() {
  return kPlaces;
}
std::span<const std::string_view> CaptureNames() {
  return kCaptures;
}

}  // namespace tallowin
