// tallowin-learn-decks: learns the card corner model from the installed
// decks, or measures a model on the decks held out from learning.
//
//   tallowin-learn-decks --out FILE [--pysol DIR]
//   tallowin-learn-decks --measure [--model FILE] [--all] [--pysol DIR]

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/learn_decks/deck_training.h"

namespace {

using namespace tallowin;

int Usage() {
  std::fprintf(stderr,
               "usage: tallowin-learn-decks --out FILE [--pysol DIR]\n"
               "       tallowin-learn-decks --measure [--model FILE] [--all] [--pysol DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, modelPath, pysol = DefaultPysolFolder(TALLOWIN_SOURCE_DIR);
  bool measure = false, all = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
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
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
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
  DeckScore total{"all"};
  for (const DeckSource& deck : decks) {
    if (!all && !IsHeldOut(deck.name)) continue;
    DeckScore score;
    if (!MeasureDeck(model, deck, MeasuringStyles(), score)) {
      std::printf("%-28s cannot be drawn\n", deck.name.c_str());
      continue;
    }
    std::printf("%-28s %s %5d cards  %7.2f %% right  %4d doubtful  %3d misread\n",
                deck.name.c_str(), IsHeldOut(deck.name) ? "held-out" : "learned ", score.cards,
                100 * score.Accuracy(), score.doubtful, score.misread);
    total.cards += score.cards;
    total.right += score.right;
    total.doubtful += score.doubtful;
    total.misread += score.misread;
  }
  std::printf("%-28s %5d cards  %7.2f %% right  %4d doubtful  %3d misread\n", "total", total.cards,
              100 * total.Accuracy(), total.doubtful, total.misread);
  return 0;
}
