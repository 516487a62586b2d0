/*
 * Turns drawn decks into training samples for the corner networks, and into scores for a finished
 * model. Learning draws the decks that are not held out in LearningStyles, finds the corner index
 * of each face and hands its features to TrainNet. Measuring draws a deck in the caller's styles
 * and compares each reading with the face's index i, where i / 13 is the suit and i % 13 the rank
 * counted from 0. Measuring in play sends the deals of DealCaptures through a DeckMemory.
 */
#include "tools/learn_decks/deck_training.h"

#include <algorithm>
#include <cstdio>

#include "tools/learn_decks/net_training.h"
#include "vision/cards/deck_memory.h"

namespace tallowin {

const std::vector<std::string>& HeldOutDecks() {
  static const std::vector<std::string> kDecks = {
      "gnome:bellot", "gnome:tango", "kde:nicu-white",
      "kde:standard", "pysol:gpl",   "pysol:oxymoron",
  };
  return kDecks;
}

bool IsHeldOut(const std::string& deckName) {
  const auto& held = HeldOutDecks();
  return std::find(held.begin(), held.end(), deckName) != held.end();
}

std::vector<RenderStyle> LearningStyles() {
  // Widths from the smallest card read to a large one, each moved by its
  // own fraction of a pixel, with a margin of background of its own.
  static const Colour kGrounds[] = {Rgb(0, 110, 40), Rgb(30, 30, 30), Rgb(120, 20, 20),
                                    Rgb(200, 200, 190)};
  std::vector<RenderStyle> styles;
  int n = 0;
  for (int width : {40, 44, 48, 54, 60, 66, 74, 84, 96, 110, 120}) {
    // shiftX repeats after 4 styles and shiftY after 5, so no two of these eleven widths share a
    // pair of shifts. For n = 6, width 74, shiftX is 0.5, shiftY is 18 % 5 * 0.2 = 0.6, the margin
    // 2 and the ground the third.
    styles.push_back({width, (n % 4) * 0.25, ((n * 3) % 5) * 0.2, n % 4, kGrounds[n % 4]});
    ++n;
  }
  // The small sizes once more, moved otherwise: their glyphs change most.
  for (int width : {40, 46, 52}) styles.push_back({width, 0.6, 0.45, 2, Rgb(30, 30, 30)});
  return styles;
}

// Widths 40, 60 and 110 are learned from too, so the shifts and backgrounds must differ from
// LearningStyles, or learned decks would be measured on the very pictures they taught.
std::vector<RenderStyle> MeasuringStyles() {
  std::vector<RenderStyle> styles;
  for (int width : {40, 60, 80, 110}) {
    styles.push_back({width, 0.25, 0.6, 1, Rgb(90, 90, 100)});
    styles.push_back({width, 0.7, 0.1, 3, Rgb(20, 40, 120)});
  }
  return styles;
}

namespace {

// The 14 learning styles give 14 * 52 = 728 faces of a deck, so at least 619 corners must be found
// (0.85 * 728 = 618.8).
constexpr double kLeastFound = 0.85;

// Networks learned apart (each from its own start and order of samples),
// and their sizes.
constexpr std::uint32_t kNetworks = 3;
constexpr int kRankHidden = 64;
constexpr int kSuitHidden = 32;
constexpr int kEpochs = 30;

}  // namespace

CornerModel LearnDecks(const std::vector<DeckSource>& decks, std::string* log) {
  std::vector<NetSample> ranks, suits;
  DeckRenderer renderer;
  for (const DeckSource& deck : decks) {
    if (IsHeldOut(deck.name) || !renderer.Open(deck)) continue;
    int found = 0, drawn = 0;
    // Kept apart until every style has been tried, because only then is the share of found corners
    // known.
    std::vector<NetSample> deckRanks, deckSuits;
    for (const RenderStyle& style : LearningStyles()) {
      std::vector<Bitmap> faces;
      if (!renderer.Render(style, faces)) continue;
      for (int i = 0; i < 52; ++i) {
        ++drawn;
        const CornerIndex index = FindCornerIndex(faces[static_cast<std::size_t>(i)]);
        if (!index.found || !index.suitFound) continue;
        ++found;
        // Labels count from 0: face 27 gets rank label 1 (the two) and suit label 2 (diamonds).
        deckRanks.push_back({i % 13, CornerModel::RankFeatures(index.rank)});
        deckSuits.push_back({i / 13, CornerModel::SuitFeatures(index.suit)});
      }
    }
    // A deck whose corners are mostly not found has its index elsewhere (or
    // none): what was found there is pictures, and would teach wrong shapes.
    const bool used = found >= kLeastFound * drawn;
    if (used) {
      ranks.insert(ranks.end(), deckRanks.begin(), deckRanks.end());
      suits.insert(suits.end(), deckSuits.begin(), deckSuits.end());
    }
    if (log != nullptr)
      *log += deck.name + ": " + std::to_string(found) + " of " + std::to_string(drawn) +
              " corners" + (used ? "\n" : ", left out\n");
  }
  CornerModel model;
  std::vector<GlyphNet> rankNets, suitNets;
  for (std::uint32_t seed = 1; seed <= kNetworks; ++seed) {
    NetTraining training;
    training.epochs = kEpochs;
    training.seed = seed;
    training.hidden = kRankHidden;
    rankNets.push_back(TrainNet(ranks, 13, training));
    training.seed = seed + 100;
    training.hidden = kSuitHidden;
    suitNets.push_back(TrainNet(suits, 4, training));
    if (log != nullptr) {
      char line[160];
      // These shares are taken on the samples just learned, so they do not tell how unseen decks
      // will be read.
      std::snprintf(line, sizeof line, "network %u: ranks %.2f %% of %zu, suits %.2f %% of %zu\n",
                    seed, 100 * NetAccuracy(rankNets.back(), ranks), ranks.size(),
                    100 * NetAccuracy(suitNets.back(), suits), suits.size());
      *log += line;
    }
  }
  model.SetNetworks(std::move(rankNets), std::move(suitNets));
  return model;
}

bool MeasureDeck(const CornerModel& model, const DeckSource& deck,
                 const std::vector<RenderStyle>& styles, DeckScore& score) {
  score = DeckScore{deck.name};
  DeckRenderer renderer;
  if (!renderer.Open(deck)) return false;
  for (const RenderStyle& style : styles) {
    std::vector<Bitmap> faces;
    if (!renderer.Render(style, faces)) return false;
    for (int i = 0; i < 52; ++i) {
      const CardReading reading = model.Read(faces[static_cast<std::size_t>(i)]);
      const bool right = reading.rank == i % 13 + 1 && reading.suit == CornerModel::kSuits[i / 13];
      ++score.cards;
      // Doubt is asked first, so a doubtful reading that is right does not count as right, and the
      // three counts add up to `cards`.
      if (reading.doubtful)
        ++score.doubtful;
      else if (right)
        ++score.right;
      else
        ++score.misread;
    }
  }
  return true;
}

// Slides a window of at most kShownFor cards over the shuffled order. It gives 42 captures: the
// first shows positions 0 to 10, the second 0 to 11, the third 1 to 12, the last 40 to 51.
std::vector<std::vector<int>> DealCaptures(std::uint32_t seed) {
  std::vector<int> order(52);
  for (int i = 0; i < 52; ++i) order[static_cast<std::size_t>(i)] = i;
  // This generator never leaves the state 0, so seed 0 is replaced and deals as seed 1 does.
  std::uint32_t state = seed == 0 ? 1 : seed;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[next() % i]);
  std::vector<std::vector<int>> captures;
  for (int shown = 11; shown <= 52; ++shown)
    captures.emplace_back(order.begin() + std::max(0, shown - kShownFor), order.begin() + shown);
  return captures;
}

bool MeasureDeckInPlay(const CornerModel& model, const DeckSource& deck,
                       const std::vector<RenderStyle>& styles, int orders, DeckScore& score) {
  score = DeckScore{deck.name};
  DeckRenderer renderer;
  if (!renderer.Open(deck)) return false;
  for (const RenderStyle& style : styles) {
    std::vector<Bitmap> faces;
    if (!renderer.Render(style, faces)) return false;
    for (int seed = 1; seed <= orders; ++seed) {
      // A new memory for each deal and style, so nothing remembered from one order of cards
      // reaches the next. Within a deal the captures must go through it in order.
      DeckMemory memory(model);
      for (const std::vector<int>& shown : DealCaptures(static_cast<std::uint32_t>(seed))) {
        std::vector<Bitmap> capture;
        for (int i : shown) capture.push_back(faces[static_cast<std::size_t>(i)]);
        const std::vector<CardReading> readings = memory.ReadAll(capture);
        for (std::size_t k = 0; k < shown.size(); ++k) {
          const int i = shown[k];
          const CardReading& reading = readings[k];
          ++score.cards;
          if (reading.doubtful)
            ++score.doubtful;
          else if (reading.rank == i % 13 + 1 && reading.suit == CornerModel::kSuits[i / 13])
            ++score.right;
          else
            ++score.misread;
        }
      }
    }
  }
  return true;
}

}  // namespace tallowin
