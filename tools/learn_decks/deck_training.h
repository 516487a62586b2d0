#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/learn_decks/deck_sources.h"
#include "vision/cards/corner_model.h"

namespace tallowin {

// The decks kept out of learning, to measure the recognizer on decks it has
// never seen: two of each source, of different looks.
const std::vector<std::string>& HeldOutDecks();
bool IsHeldOut(const std::string& deckName);

// The ways a deck is drawn to learn from it, and the other ways it is drawn
// to measure: every card width, other fractions of a pixel, other margins
// and backgrounds.
std::vector<RenderStyle> LearningStyles();
std::vector<RenderStyle> MeasuringStyles();

// Learns a model from every deck of `decks` that is not held out. The same
// decks give the same model, byte for byte.
CornerModel LearnDecks(const std::vector<DeckSource>& decks, std::string* log = nullptr);

struct DeckScore {
  std::string deck;
  int cards = 0;     // face-up card pictures read
  int right = 0;     // read right and sure
  int doubtful = 0;  // read with doubt (right or not)
  int misread = 0;   // read wrong and sure
  double Accuracy() const { return cards > 0 ? static_cast<double>(right) / cards : 0; }
};

// Reads every card of the deck in every style; false when it cannot be drawn.
bool MeasureDeck(const CornerModel& model, const DeckSource& deck,
                 const std::vector<RenderStyle>& styles, DeckScore& score);

// Reads the deck as a game shows it, with one deck memory per deal: the 52
// cards in a shuffled order (one order per seed, 1 .. orders), the first
// captures showing the ten cards first turned up and the waste, each later
// one a card more, a card leaving the table when it has been shown in
// kShownFor captures. Each face-up card of each capture counts once. False
// when the deck cannot be drawn.
inline constexpr int kShownFor = 12;
bool MeasureDeckInPlay(const CornerModel& model, const DeckSource& deck,
                       const std::vector<RenderStyle>& styles, int orders, DeckScore& score);
// The captures of one deal: for each, the indices (0..51) of the faces shown.
std::vector<std::vector<int>> DealCaptures(std::uint32_t seed);

}  // namespace tallowin
