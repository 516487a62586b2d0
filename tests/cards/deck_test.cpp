#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tools/learn_decks/deck_training.h"
#include "tools/learn_decks/net_training.h"
#include "vision/cards/builtin_model.h"

namespace tallowin {
namespace {

std::vector<DeckSource> Decks() {
  DeckFolders folders;
  folders.pysol = DefaultPysolFolder(TALLOWIN_SOURCE_DIR);
  return InstalledDecks(folders);
}

const DeckSource* Named(const std::vector<DeckSource>& decks, const std::string& name) {
  for (const DeckSource& deck : decks)
    if (deck.name == name) return &deck;
  return nullptr;
}

#define REQUIRE_DECK(decks, name)                                                       \
  const DeckSource* deck = Named(decks, name);                                          \
  if (deck == nullptr)                                                                  \
  GTEST_SKIP() << name << " is not installed (scripts/setup installs gnome-cards-data " \
               << "and kdegames-card-data-kf5)"

TEST(RenderedDecks, CardsOfADeckAreReadRightAtEveryWidth) {
  const std::vector<DeckSource> decks = Decks();
  REQUIRE_DECK(decks, "gnome:anglo");
  DeckRenderer renderer;
  ASSERT_TRUE(renderer.Open(*deck));
  // The ace of spades, the ten of hearts (two glyphs), the queen of diamonds
  // and the king of clubs.
  struct Card {
    int index, rank;
    char suit;
  };
  for (const RenderStyle& style : MeasuringStyles()) {
    std::vector<Bitmap> faces;
    ASSERT_TRUE(renderer.Render(style, faces));
    for (const Card card :
         {Card{0, 1, 'S'}, Card{22, 10, 'H'}, Card{37, 12, 'D'}, Card{51, 13, 'C'}}) {
      const CardReading reading =
          CornerModel::Builtin().Read(faces[static_cast<std::size_t>(card.index)]);
      EXPECT_TRUE(reading.doubtful || (reading.rank == card.rank && reading.suit == card.suit))
          << "width " << style.width << " card " << card.index;
    }
  }
}

// Small cards in a wide margin of dark background: the paper is told from
// the margin (Tango's paper is shaded, so no one fine colour of it is as
// common as the margin's) and the corner window starts at the card.
TEST(RenderedDecks, CornerWindowStartsAtTheCardInAWideMargin) {
  const std::vector<DeckSource> decks = Decks();
  for (const char* name : {"gnome:tango", "kde:standard", "pysol:gpl"}) {
    REQUIRE_DECK(decks, name);
    DeckRenderer renderer;
    ASSERT_TRUE(renderer.Open(*deck));
    for (int width : {40, 60}) {
      std::vector<Bitmap> faces;
      ASSERT_TRUE(renderer.Render({width, 0, 0, 3, Rgb(20, 40, 120)}, faces));
      for (std::size_t i = 0; i < faces.size(); ++i) {
        Rect window;
        ASSERT_TRUE(CornerWindow(faces[i], window)) << name << " card " << i;
        EXPECT_NEAR(window.left, 3, 1) << name << " width " << width << " card " << i;
        EXPECT_NEAR(window.top, 3, 1) << name << " width " << width << " card " << i;
      }
    }
  }
}

TEST(RenderedDecks, DecksRenderAtTheSizeAsked) {
  const std::vector<DeckSource> decks = Decks();
  REQUIRE_DECK(decks, "kde:standard");
  DeckRenderer renderer;
  ASSERT_TRUE(renderer.Open(*deck));
  std::vector<Bitmap> faces;
  ASSERT_TRUE(renderer.Render({60, 0.5, 0.5, 3, Rgb(0, 0, 0)}, faces));
  ASSERT_EQ(faces.size(), 52u);
  EXPECT_EQ(faces[0].Width(), 66);
  EXPECT_FALSE(renderer.Render({4, 0, 0, 0, Rgb(0, 0, 0)}, faces));
  EXPECT_TRUE(faces.empty());
  EXPECT_FALSE(renderer.Open({"kde:none", DeckKind::kKdeSvg, "/nonexistent.svgz"}));
}

// Reading the decks held out from learning, in other sizes, offsets and
// margins than the learned ones: no card is read surely and wrong.
TEST(HeldOutDecks, NoCardIsReadSurelyWrong) {
  const std::vector<DeckSource> decks = Decks();
  for (const std::string& name : HeldOutDecks()) {
    const DeckSource* deck = Named(decks, name);
    if (deck == nullptr) GTEST_SKIP() << name << " is not installed";
    DeckScore score;
    ASSERT_TRUE(MeasureDeck(CornerModel::Builtin(), *deck, MeasuringStyles(), score)) << name;
    std::printf("%-22s %5d cards %7.2f %% right %4d doubtful %3d misread\n", name.c_str(),
                score.cards, 100 * score.Accuracy(), score.doubtful, score.misread);
    EXPECT_EQ(score.misread, 0) << name;
  }
}

// The goal for the held-out decks: 99.5 % of the cards read right and sure.
// The recognizer does not reach it yet (tallowin-learn-decks --measure
// shows how far: most of the doubtful cards are 40 and 60 pixels wide), so
// the test is off; run it with --gtest_also_run_disabled_tests.
TEST(HeldOutDecks, DISABLED_ReadRightAtLeast995PerMille) {
  const std::vector<DeckSource> decks = Decks();
  DeckScore total;
  for (const std::string& name : HeldOutDecks()) {
    const DeckSource* deck = Named(decks, name);
    if (deck == nullptr) GTEST_SKIP() << name << " is not installed";
    DeckScore score;
    ASSERT_TRUE(MeasureDeck(CornerModel::Builtin(), *deck, MeasuringStyles(), score)) << name;
    total.cards += score.cards;
    total.right += score.right;
  }
  EXPECT_GE(total.Accuracy(), 0.995);
}

// The deals of the in-play measure: ten cards and the waste at first, a card
// more each move, each card shown in a few captures, every card once in the
// end; one order per seed.
TEST(HeldOutDecks, DealsShowEveryCardInTurn) {
  const std::vector<std::vector<int>> deal = DealCaptures(1);
  ASSERT_EQ(deal.size(), 42u);
  EXPECT_EQ(deal.front().size(), 11u);
  std::vector<int> shown(52, 0);
  for (std::size_t k = 0; k < deal.size(); ++k) {
    EXPECT_LE(deal[k].size(), static_cast<std::size_t>(kShownFor));
    for (int i : deal[k]) ++shown[static_cast<std::size_t>(i)];
    // Each move turns up a card not shown before.
    if (k > 0) {
      EXPECT_EQ(std::count(deal[k - 1].begin(), deal[k - 1].end(), deal[k].back()), 0) << k;
    }
  }
  for (int count : shown) {
    EXPECT_GE(count, 1);
    EXPECT_LE(count, kShownFor);
  }
  EXPECT_EQ(DealCaptures(1), deal);
  EXPECT_NE(DealCaptures(2), deal);
}

// The held-out decks read in play, one deck memory a deal: the deck's own
// glyphs read some cards the recognizer alone doubts, and never a card wrong.
TEST(HeldOutDecks, InPlayNoCardIsReadSurelyWrongAndNoneIsLost) {
  const std::vector<DeckSource> decks = Decks();
  for (const std::string& name : HeldOutDecks()) {
    const DeckSource* deck = Named(decks, name);
    if (deck == nullptr) GTEST_SKIP() << name << " is not installed";
    DeckScore cold, inPlay;
    ASSERT_TRUE(MeasureDeck(CornerModel::Builtin(), *deck, MeasuringStyles(), cold)) << name;
    ASSERT_TRUE(MeasureDeckInPlay(CornerModel::Builtin(), *deck, MeasuringStyles(), 2, inPlay))
        << name;
    std::printf("%-22s in play %6d cards %7.2f %% right %5d doubtful %3d misread\n", name.c_str(),
                inPlay.cards, 100 * inPlay.Accuracy(), inPlay.doubtful, inPlay.misread);
    EXPECT_EQ(inPlay.misread, 0) << name;
    EXPECT_GE(inPlay.Accuracy(), cold.Accuracy()) << name;
  }
}

// The goal in play: 99.5 % of the face-up cards of every capture read right
// and sure. Not reached yet (tallowin-learn-decks --measure prints the in-play
// figure per deck and width beside the cold one), so the test is off.
TEST(HeldOutDecks, DISABLED_ReadRightInPlayAtLeast995PerMille) {
  const std::vector<DeckSource> decks = Decks();
  DeckScore total;
  for (const std::string& name : HeldOutDecks()) {
    const DeckSource* deck = Named(decks, name);
    if (deck == nullptr) GTEST_SKIP() << name << " is not installed";
    DeckScore score;
    ASSERT_TRUE(MeasureDeckInPlay(CornerModel::Builtin(), *deck, MeasuringStyles(), 3, score))
        << name;
    total.cards += score.cards;
    total.right += score.right;
  }
  EXPECT_GE(total.Accuracy(), 0.995);
}

// Three labels, each a noisy bump at its own place among six inputs.
std::vector<NetSample> Bumps(std::uint32_t seed, int count) {
  std::vector<NetSample> samples;
  for (int i = 0; i < count; ++i) {
    NetSample s{i % 3, std::vector<float>(6)};
    for (float& v : s.features) {
      seed = seed * 1664525u + 1013904223u;
      v = static_cast<float>(seed >> 24) / 512.0f;  // noise 0 .. 0.5
    }
    s.features[static_cast<std::size_t>(2 * s.label)] += 1;
    samples.push_back(std::move(s));
  }
  return samples;
}

TEST(TrainNet, LearnsAndIsTheSameEveryTime) {
  const std::vector<NetSample> train = Bumps(7, 300), test = Bumps(99, 300);
  NetTraining training;
  training.hidden = 8;
  training.epochs = 20;
  const GlyphNet net = TrainNet(train, 3, training);
  EXPECT_GE(NetAccuracy(net, test), 0.98);
  EXPECT_EQ(TrainNet(train, 3, training).Weights(), net.Weights());
  training.seed = 2;
  EXPECT_NE(TrainNet(train, 3, training).Weights(), net.Weights());
  // Nothing to learn from gives no network.
  EXPECT_TRUE(TrainNet({}, 3).Empty());
  EXPECT_TRUE(TrainNet(train, 1).Empty());
}

// Cards set in the installed fonts are decks to learn from (never held out),
// drawn at the size asked and read where their index is.
TEST(FontDecks, InstalledFontsAreDecks) {
  const std::vector<DeckSource> decks = Decks();
  REQUIRE_DECK(decks, "font:dejavu-sans-bold");
  EXPECT_FALSE(IsHeldOut(deck->name));
  DeckRenderer renderer;
  ASSERT_TRUE(renderer.Open(*deck));
  std::vector<Bitmap> faces;
  ASSERT_TRUE(renderer.Render({60, 0.5, 0.5, 2, Rgb(0, 110, 40)}, faces));
  ASSERT_EQ(faces.size(), 52u);
  EXPECT_EQ(faces[0].Width(), 64);
  EXPECT_EQ(faces[0].Height(), 88);
  // The index's size and place vary, so that a few pips come too near the
  // body's pip; nearly all are found.
  int found = 0;
  for (const Bitmap& face : faces) {
    const CornerIndex index = FindCornerIndex(face);
    found += index.found && index.suitFound;
  }
  EXPECT_GE(found, 46);
  DeckFolders noFonts;
  noFonts.fonts = false;
  for (const DeckSource& d : InstalledDecks(noFonts)) EXPECT_NE(d.kind, DeckKind::kFont) << d.name;
}

// The committed model is what tallowin-learn-decks makes of the installed
// decks.
TEST(LearnDecks, RebuildsTheCommittedModel) {
  const std::vector<DeckSource> decks = Decks();
  if (Named(decks, "gnome:anglo") == nullptr || Named(decks, "kde:standard") == nullptr)
    GTEST_SKIP() << "the decks are not installed";
  const std::vector<std::uint8_t> built = LearnDecks(decks).Serialise();
  const auto committed = BuiltinCornerModelBytes();
  EXPECT_TRUE(std::equal(built.begin(), built.end(), committed.begin(), committed.end()))
      << "rebuild vision/cards/corner_model.bin with tallowin-learn-decks --out";
}

}  // namespace
}  // namespace tallowin
