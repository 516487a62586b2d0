#include "tools/learn_decks/deck_training.h"

#include <algorithm>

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
  std::vector<RenderStyle> styles;
  for (int width : {40, 44, 50, 60, 70, 80, 110})
    styles.push_back({width, width % 20 == 0 ? 0.0 : 0.5, 0.3, width / 40, Rgb(0, 110, 40)});
  // The small sizes once more, moved otherwise: their glyphs change most.
  for (int width : {40, 60}) styles.push_back({width, 0.5, 0.5, 2, Rgb(30, 30, 30)});
  return styles;
}

std::vector<RenderStyle> MeasuringStyles() {
  std::vector<RenderStyle> styles;
  for (int width : {40, 60, 80, 110}) {
    styles.push_back({width, 0.25, 0.6, 1, Rgb(90, 90, 100)});
    styles.push_back({width, 0.7, 0.1, 3, Rgb(20, 40, 120)});
  }
  return styles;
}

namespace {

constexpr float kLearningLead = 2.5f;

struct Sample {
  int label = 0;
  GlyphShape shape;
};

// Keeps the samples the model so far does not read right with a wide lead
// (Hart's condensing), over the samples in their order, until a pass adds nothing or
// after a few passes.
template <typename Add, typename Classify>
void Condense(const std::vector<Sample>& samples, Add add, Classify classify) {
  std::vector<bool> kept(samples.size(), false);
  for (int pass = 0; pass < 2; ++pass) {
    bool added = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      if (kept[i]) continue;
      const Vote vote = classify(samples[i].shape);
      // Kept unless read right with a wide lead: a sample read just surely
      // lies near a border between labels, which more shapes make clearer.
      if (vote.label == samples[i].label && CornerModel::Confident(vote) &&
          vote.other >= kLearningLead * vote.nearest)
        continue;
      add(samples[i].label, samples[i].shape);
      kept[i] = true;
      added = true;
    }
    if (!added) break;
  }
}

}  // namespace

CornerModel LearnDecks(const std::vector<DeckSource>& decks, std::string* log) {
  std::vector<Sample> ranks, suits;
  DeckRenderer renderer;
  for (const DeckSource& deck : decks) {
    if (IsHeldOut(deck.name) || !renderer.Open(deck)) continue;
    int found = 0;
    for (const RenderStyle& style : LearningStyles()) {
      std::vector<Bitmap> faces;
      if (!renderer.Render(style, faces)) continue;
      for (int i = 0; i < 52; ++i) {
        const CornerIndex index = FindCornerIndex(faces[static_cast<std::size_t>(i)]);
        if (!index.found || !index.suitFound) continue;
        ++found;
        ranks.push_back({i % 13 + 1, index.rank});
        suits.push_back({i / 13, index.suit});
      }
    }
    if (log != nullptr) *log += deck.name + ": " + std::to_string(found) + " corners\n";
  }
  CornerModel model;
  Condense(
      ranks, [&](int label, const GlyphShape& s) { model.AddRank(label, s); },
      [&](const GlyphShape& s) { return model.ClassifyRank(s); });
  Condense(
      suits, [&](int label, const GlyphShape& s) { model.AddSuit(label, s); },
      [&](const GlyphShape& s) { return model.ClassifySuit(s); });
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

}  // namespace tallowin
