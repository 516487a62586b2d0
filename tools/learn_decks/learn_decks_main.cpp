// tallowin-learn-decks: learns the card corner model from the installed
// decks, or measures a model on the decks held out from learning.
//
//   tallowin-learn-decks --out FILE [--pysol DIR]
//   tallowin-learn-decks --measure [--model FILE] [--all] [--pysol DIR]

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tools/learn_decks/deck_training.h"

namespace {

using namespace tallowin;

// Deals read in play per deck and style.
constexpr int kOrders = 3;

int Usage() {
  std::fprintf(stderr,
               "usage: tallowin-learn-decks --out FILE [--pysol DIR]\n"
               "       tallowin-learn-decks --measure [--model FILE] [--all] [--pysol DIR]\n");
  return 2;
}

}  // namespace

// Learning and measuring share the argument reading and the search for decks, then part. The exit
// status is 0 when done, 1 when there are no decks, no usable model or no written file, and 2 for
// wrong arguments.
int main(int argc, char** argv) {
  std::string out, modelPath, pysol = DefaultPysolFolder(TALLOWIN_SOURCE_DIR);
  bool measure = false, all = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that needs a value but stands last matches no branch and ends in Usage; when one
    // is given twice, the later value wins.
    if (arg == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (arg == "--model" && i + 1 < argc)
      modelPath = argv[++i];
    else if (arg == "--pysol" && i + 1 < argc)
      pysol = argv[++i];
    else if (arg == "--measure")
      measure = true;
    else if (arg == "--all")
      all = true;
    else
      return Usage();
  }
  // Exactly one of --measure and --out must be given: with both the test is true == true, with
  // neither false == false.
  if (measure == !out.empty()) return Usage();
  DeckFolders folders;
  folders.pysol = pysol;
  const std::vector<DeckSource> decks = InstalledDecks(folders);
  if (decks.empty()) {
    std::fprintf(stderr, "tallowin-learn-decks: no decks found\n");
    return 1;
  }

  if (!measure) {
    std::string log;
    const CornerModel model = LearnDecks(decks, &log);
    std::fputs(log.c_str(), stdout);
    const std::vector<std::uint8_t> bytes = model.Serialise();
    // Opened only after learning, so an earlier file keeps its contents until the new model is
    // ready.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed, so this one test covers them too; flushing
    // brings out errors of bytes still buffered.
    if (!file.flush()) {
      std::fprintf(stderr, "tallowin-learn-decks: cannot write %s\n", out.c_str());
      return 1;
    }
    std::printf("%zu rank networks, %zu suit networks, %zu bytes\n", model.RankNetworks().size(),
                model.SuitNetworks().size(), bytes.size());
    return 0;
  }

  CornerModel model = CornerModel::Builtin();
  if (!modelPath.empty()) {
    std::ifstream file(modelPath, std::ios::binary);
    // Read through the stream buffer, which does not skip white space bytes as formatted input
    // would.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    if (!model.Parse(bytes)) {
      std::fprintf(stderr, "tallowin-learn-decks: %s is not a model\n", modelPath.c_str());
      return 1;
    }
  }
  if (model.Empty()) {
    std::fprintf(stderr, "tallowin-learn-decks: the model is empty\n");
    return 1;
  }
  // Cold: each card read alone by the model. In play: the deals of
  // MeasureDeckInPlay, read with one deck memory per deal.
  std::vector<int> widths;
  // MeasuringStyles holds two styles for each width; this leaves 40, 60, 80 and 110, once each.
  for (const RenderStyle& style : MeasuringStyles())
    if (std::find(widths.begin(), widths.end(), style.width) == widths.end())
      widths.push_back(style.width);
  std::map<int, std::pair<DeckScore, DeckScore>> byWidth;
  std::pair<DeckScore, DeckScore> total;
  // Counts are added, not percentages, so a total weighs every card read alike.
  auto add = [](DeckScore& into, const DeckScore& score) {
    into.cards += score.cards;
    into.right += score.right;
    into.doubtful += score.doubtful;
    into.misread += score.misread;
  };
  auto line = [](const char* name, const char* kind, const char* width, const DeckScore& cold,
                 const DeckScore& inPlay) {
    std::printf("%-26s %-8s %5s  %7.2f %% %5d %3d   %7.2f %% %6d %3d\n", name, kind, width,
                100 * cold.Accuracy(), cold.doubtful, cold.misread, 100 * inPlay.Accuracy(),
                inPlay.doubtful, inPlay.misread);
  };
  std::printf("%-26s %-8s %5s  %-20s  %-20s\n", "deck", "", "width", "cold: right doubt mis",
              "in play: right doubt mis");
  for (const DeckSource& deck : decks) {
    if (!all && !IsHeldOut(deck.name)) continue;
    std::pair<DeckScore, DeckScore> whole;
    bool drawn = true;
    for (int width : widths) {
      std::vector<RenderStyle> styles;
      for (const RenderStyle& style : MeasuringStyles())
        if (style.width == width) styles.push_back(style);
      // With two styles to a width, a deck gives 2 * 52 = 104 cold readings and 2 * 3 * 503 = 3018
      // in play, 503 being the cards shown over one deal's captures.
      DeckScore cold, inPlay;
      if (!MeasureDeck(model, deck, styles, cold) ||
          !MeasureDeckInPlay(model, deck, styles, kOrders, inPlay)) {
        drawn = false;
        break;
      }
      // "learned" says only that the deck is not held out; LearnDecks may still have left it out
      // for corners it did not find.
      line(deck.name.c_str(), IsHeldOut(deck.name) ? "held-out" : "learned",
           std::to_string(width).c_str(), cold, inPlay);
      add(whole.first, cold);
      add(whole.second, inPlay);
      add(byWidth[width].first, cold);
      add(byWidth[width].second, inPlay);
    }
    // One deck that cannot be drawn neither ends the run nor changes the exit status.
    if (!drawn) {
      std::printf("%-26s cannot be drawn\n", deck.name.c_str());
      continue;
    }
    line(deck.name.c_str(), IsHeldOut(deck.name) ? "held-out" : "learned", "all", whole.first,
         whole.second);
    add(total.first, whole.first);
    add(total.second, whole.second);
  }
  for (const auto& [width, scores] : byWidth)
    line("total", "", std::to_string(width).c_str(), scores.first, scores.second);
  // When no deck was measured, `cards` is 0 and Accuracy gives 0 instead of dividing by it.
  line("total", "", "all", total.first, total.second);
  return 0;
}
