#include <gtest/gtest.h>

#include "tests/cards/synthetic_cards.h"
#include "vision/cards/builtin_model.h"
#include "vision/cards/corner_model.h"
#include "vision/cards/deck_memory.h"

namespace tallowin {
namespace {

using test::SyntheticCard;

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kRed = Rgb(210, 0, 0);

// A model that knows three ranks (A, 2, K) and two suits (S black, H red)
// of the synthetic cards, learned at two widths.
CornerModel SyntheticModel() {
  CornerModel model;
  const int ranks[3] = {1, 2, 13};
  for (int width : {40, 80})
    for (int glyph = 0; glyph < 3; ++glyph)
      for (int pip = 3; pip < 5; ++pip) {
        const CornerIndex index =
            FindCornerIndex(SyntheticCard(width, glyph, pip, pip == 3 ? kBlack : kRed));
        model.AddRank(ranks[glyph], index.rank);
        model.AddSuit(pip - 3, index.suit);
      }
  return model;
}

// The same card drawn a little otherwise: one paper pixel of its corner is
// off-white.
Bitmap Recut(const Bitmap& card) {
  Bitmap other = card;
  other.SetPixel(6, 30, Rgb(250, 250, 250));
  return other;
}

TEST(CornerModel, ReadsTheCardsItLearned) {
  const CornerModel model = SyntheticModel();
  struct Case {
    int glyph, pip, width;
    CardReading expected;
  };
  const Case cases[] = {
      {0, 3, 60, {1, 'S', false}},
      {1, 4, 80, {2, 'H', false}},
      {2, 3, 120, {13, 'S', false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "glyph " << c.glyph << " width " << c.width);
    EXPECT_EQ(model.Read(SyntheticCard(c.width, c.glyph, c.pip, c.pip == 3 ? kBlack : kRed)),
              c.expected);
  }
}

// `card` with the index of `other` upside down in its bottom-right corner,
// as decks print their index twice.
Bitmap WithSecondIndex(const Bitmap& card, const Bitmap& other) {
  Bitmap out = card;
  const int w = card.Width(), h = card.Height();
  for (int y = h / 2; y < h; ++y)
    for (int x = 0; x < w; ++x) out.SetPixel(x, y, other.Pixel(w - 1 - x, h - 1 - y));
  return out;
}

TEST(CornerModel, BothIndicesOfACardAreRead) {
  const CornerModel model = SyntheticModel();
  const Bitmap ace = SyntheticCard(60, 0, 3, kBlack);
  const Bitmap king = SyntheticCard(60, 2, 3, kBlack);
  struct Case {
    const char* what;
    Bitmap card;
    CardReading expected;
  };
  const Case cases[] = {
      {"one index", ace, {1, 'S', false}},
      {"the same index twice", WithSecondIndex(ace, ace), {1, 'S', false}},
      // Two cards in one picture: the first index is read, but not trusted.
      {"another card's index", WithSecondIndex(ace, king), {1, 'S', true}},
  };
  for (const Case& c : cases) EXPECT_EQ(model.Read(c.card), c.expected) << c.what;
}

TEST(CornerModel, NothingReadIsDoubtful) {
  const CornerModel model = SyntheticModel();
  EXPECT_EQ(model.Read(Bitmap()), CardReading{});
  EXPECT_TRUE(CornerModel().Read(SyntheticCard(80, 0, 3, kBlack)).doubtful);
}

TEST(CornerModel, FileRoundTripsAndBrokenFilesAreRefused) {
  const CornerModel model = SyntheticModel();
  const std::vector<std::uint8_t> bytes = model.Serialise();
  CornerModel again;
  ASSERT_TRUE(again.Parse(bytes));
  EXPECT_EQ(again.Serialise(), bytes);
  EXPECT_EQ(again.RankShapes(), model.RankShapes());

  auto changed = [&](std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> b = bytes;
    b[at] = value;
    return b;
  };
  std::vector<std::uint8_t> trailing = bytes;
  trailing.push_back(0);
  const std::vector<std::vector<std::uint8_t>> broken = {
      {},
      std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 6),
      std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1),
      trailing,
      changed(0, 'X'),                 // magic
      changed(4, 9),                   // version
      changed(5, kRankGridWidth + 1),  // grid size
      changed(12, 14),                 // first rank label out of range
      changed(8, 0xFF),                // rank count beyond the file
  };
  for (std::size_t i = 0; i < broken.size(); ++i) {
    SCOPED_TRACE(i);
    CornerModel m = model;
    EXPECT_FALSE(m.Parse(broken[i]));
    EXPECT_TRUE(m.Empty());
  }
}

TEST(CornerModel, BuiltinModelIsSmallAndLoads) {
  const auto bytes = BuiltinCornerModelBytes();
  EXPECT_LT(bytes.size(), std::size_t{1} << 20);
  EXPECT_FALSE(CornerModel::Builtin().Empty());
}

TEST(DeckMemory, ASureReadLeavesItsExactPictureBehind) {
  const CornerModel model = SyntheticModel();
  DeckMemory memory(model);
  const Bitmap ace = SyntheticCard(60, 0, 3, kBlack);
  EXPECT_EQ(memory.Read(ace), (CardReading{1, 'S', false}));
  EXPECT_EQ(memory.Sure(), 1u);
  EXPECT_EQ(memory.Read(ace), (CardReading{1, 'S', false}));
  EXPECT_EQ(memory.Sure(), 1u);
  // Another picture of the card (one pixel of its corner differs) is
  // another picture to remember; the body of the card is not compared.
  const Bitmap other = Recut(ace);
  Bitmap body = ace;
  body.SetPixel(body.Width() / 2, body.Height() - 10, kBlack);
  memory.Read(other);
  memory.Read(body);
  EXPECT_EQ(memory.Sure(), 2u);
}

TEST(DeckMemory, TwoPlacesReadAsOneCardAreBothDoubtful) {
  const CornerModel model = SyntheticModel();
  DeckMemory memory(model);
  const Bitmap first = SyntheticCard(60, 1, 4, kRed);
  const Bitmap second = Recut(first);
  const Bitmap king = SyntheticCard(60, 2, 3, kBlack);
  const std::vector<Bitmap> capture = {first, king, second};
  const std::vector<CardReading> readings = memory.ReadAll(capture);
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_TRUE(readings[0].doubtful);
  EXPECT_EQ(readings[1], (CardReading{13, 'S', false}));
  EXPECT_TRUE(readings[2].doubtful);
  // Neither picture is trusted afterwards, even alone.
  EXPECT_TRUE(memory.Read(first).doubtful);
  EXPECT_TRUE(memory.Read(second).doubtful);
  EXPECT_EQ(memory.Sure(), 1u);
  EXPECT_EQ(memory.Doubtful(), 2u);
}

// One picture in two places (a frame caught while a card moves on) is doubted
// in that capture only: the picture itself was not misread.
TEST(DeckMemory, OnePictureInTwoPlacesIsDoubtedInThatCaptureOnly) {
  const CornerModel model = SyntheticModel();
  DeckMemory memory(model);
  const Bitmap five = SyntheticCard(60, 1, 4, kRed);
  const std::vector<CardReading> readings = memory.ReadAll(std::vector<Bitmap>{five, five});
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_TRUE(readings[0].doubtful);
  EXPECT_TRUE(readings[1].doubtful);
  EXPECT_FALSE(memory.Read(five).doubtful);
  EXPECT_EQ(memory.Sure(), 1u);
}

TEST(DeckMemory, TheUsersNameMakesAPictureSure) {
  const CornerModel model = SyntheticModel();
  DeckMemory memory(model);
  const Bitmap first = SyntheticCard(60, 1, 4, kRed);
  const Bitmap second = Recut(first);
  memory.ReadAll(std::vector<Bitmap>{first, second});
  ASSERT_TRUE(memory.Read(first).doubtful);
  ASSERT_TRUE(memory.Name(first, 2, 'H'));
  EXPECT_EQ(memory.Read(first), (CardReading{2, 'H', false}));
  EXPECT_TRUE(memory.Read(second).doubtful);
  // A named picture stays sure when a new picture elsewhere is read as the
  // same card; the new one is not trusted.
  Bitmap third = first;
  third.SetPixel(7, 31, Rgb(251, 251, 251));
  const std::vector<CardReading> again = memory.ReadAll(std::vector<Bitmap>{first, third});
  EXPECT_TRUE(again[0].doubtful);
  EXPECT_TRUE(again[1].doubtful);
  EXPECT_EQ(memory.Read(first), (CardReading{2, 'H', false}));
  EXPECT_TRUE(memory.Read(third).doubtful);

  struct Bad {
    int rank;
    char suit;
  };
  for (const Bad bad : {Bad{0, 'H'}, Bad{14, 'S'}, Bad{5, 'X'}, Bad{5, '.'}})
    EXPECT_FALSE(memory.Name(first, bad.rank, bad.suit));
  EXPECT_FALSE(memory.Name(Bitmap(), 3, 'S'));
}

// The synthetic model with one more "king" whose glyph is the 2's: every 2
// is then as near a king as a 2, and doubtful.
CornerModel AmbiguousModel() {
  CornerModel model = SyntheticModel();
  model.AddRank(13, FindCornerIndex(SyntheticCard(60, 1, 3, kBlack)).rank);
  return model;
}

TEST(DeckMemory, ADoubtfulCardIsReadFromTheGlyphsItsDeckShowed) {
  const CornerModel model = AmbiguousModel();
  DeckMemory memory(model);
  const Bitmap twoOfHearts = SyntheticCard(60, 1, 4, kRed);
  ASSERT_TRUE(model.Read(twoOfHearts).doubtful);
  const std::vector<CardReading> first = memory.ReadAll(
      std::vector<Bitmap>{SyntheticCard(60, 0, 3, kBlack), SyntheticCard(60, 2, 3, kBlack),
                          SyntheticCard(60, 0, 4, kRed), twoOfHearts});
  EXPECT_EQ(first[0], (CardReading{1, 'S', false}));
  EXPECT_EQ(first[1], (CardReading{13, 'S', false}));
  EXPECT_EQ(first[2], (CardReading{1, 'H', false}));
  // No 2 has been shown: its glyph is near no ace's or king's, but it may be
  // any rank not seen yet.
  EXPECT_TRUE(first[3].doubtful);
  EXPECT_TRUE(memory.Exemplars().HasRank(13));
  EXPECT_FALSE(memory.Exemplars().HasRank(2));

  // Once the user names a 2, the deck's own 2 and heart tell the card.
  ASSERT_TRUE(memory.Name(SyntheticCard(60, 1, 3, kBlack), 2, 'S'));
  EXPECT_EQ(memory.ReadAll(std::vector<Bitmap>{twoOfHearts})[0], (CardReading{2, 'H', false}));
  EXPECT_EQ(memory.Read(twoOfHearts), (CardReading{2, 'H', false}));

  // Another picture of the 2 of hearts: both hearts and spades of rank 2 are
  // held by sure pictures, and no diamond or club has been shown.
  EXPECT_TRUE(memory.Read(Recut(twoOfHearts)).doubtful);
  EXPECT_EQ(memory.Sure(), 5u);
}

// The synthetic 2 of hearts with `pips` heart-like pips in its body (and
// glyph `indexPip` for the index's pip).
Bitmap TwoWithPips(int pips, Colour colour = kRed, int indexPip = 4) {
  Bitmap card = SyntheticCard(60, 1, indexPip, kRed);
  const std::vector<std::string>& heart = test::SyntheticGlyph(4);
  for (int i = 0; i < pips; ++i) {
    const int x0 = card.Width() * (i % 2 == 0 ? 35 : 60) / 100;
    const int y0 = card.Height() * (15 + 14 * (i / 2)) / 100;
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx)
        if (heart[static_cast<std::size_t>(gy)][static_cast<std::size_t>(gx)] == '#')
          for (int d = 0; d < 4; ++d)
            card.SetPixel(x0 + 2 * gx + d % 2, y0 + 2 * gy + d / 2, colour);
  }
  return card;
}

// The pips of the body agree with the rank the recognizer puts first, and
// their suit (or the index's, when the recognizer is sure of it) with its
// suit: a card it doubted is read, in a memory that has seen no other.
TEST(DeckMemory, PipsOfTheBodyAgreeingWithTheRankReadTheCard) {
  const CornerModel model = AmbiguousModel();
  struct Case {
    const char* what;
    Bitmap card;
    bool doubtful;
  };
  const Case cases[] = {
      {"two pips", TwoWithPips(2), false},
      {"no pips", TwoWithPips(0), true},
      {"three pips", TwoWithPips(3), true},
      {"two black pips on a red card", TwoWithPips(2, kBlack), true},
      // A red "K" in place of the index's pip: no suit the model knows well.
      {"an unclear index pip, two clear hearts in the body", TwoWithPips(2, kRed, 2), false},
      {"an unclear index pip and no pips", TwoWithPips(0, kRed, 2), true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(model.Read(c.card).doubtful) << c.what;
    DeckMemory memory(model);
    const CardReading reading = memory.ReadAll(std::vector<Bitmap>{c.card})[0];
    EXPECT_EQ(reading.doubtful, c.doubtful) << c.what;
    if (!c.doubtful) {
      EXPECT_EQ(reading, (CardReading{2, 'H', false})) << c.what;
    }
  }
}

TEST(DeckMemory, ExemplarsOnlyMatchTheLabelsAllowed) {
  DeckExemplars exemplars;
  const CornerIndex ace = FindCornerIndex(SyntheticCard(60, 0, 3, kBlack));
  const CornerIndex king = FindCornerIndex(SyntheticCard(60, 2, 4, kRed));
  exemplars.Add(1, 0, ace);
  exemplars.Add(13, 1, king);
  const std::size_t grown = exemplars.Generation();
  exemplars.Add(1, 0, ace);  // kept once
  EXPECT_EQ(exemplars.Generation(), grown);

  DeckExemplars::Allowed every{};
  every.fill(true);
  DeckExemplars::Allowed noAce = every;
  noAce[1] = false;
  // The ace of another suit: the same glyph in red.
  const GlyphShape probe = FindCornerIndex(SyntheticCard(60, 0, 4, kRed)).rank;
  const GlyphMatch near = exemplars.MatchRank(probe, every);
  EXPECT_EQ(near.label, 1);
  EXPECT_TRUE(DeckExemplars::Decisive(near));
  const GlyphMatch other = exemplars.MatchRank(probe, noAce);
  EXPECT_EQ(other.label, 13);
  EXPECT_FALSE(DeckExemplars::Decisive(other));
  EXPECT_EQ(exemplars.MatchRank(probe, DeckExemplars::Allowed{}).label, -1);
  EXPECT_EQ(exemplars.MatchSuit(king.suit, every).label, 1);

  exemplars.Clear();
  EXPECT_FALSE(exemplars.HasRank(1));
  EXPECT_EQ(exemplars.MatchRank(probe, every).label, -1);
}

TEST(MarkRepeatedCards, OnlySureRepeatsBecomeDoubtful) {
  struct Case {
    std::vector<CardReading> in;
    std::vector<bool> doubtful;
  };
  const Case cases[] = {
      {{{1, 'S', false}, {1, 'H', false}, {2, 'S', false}}, {false, false, false}},
      {{{1, 'S', false}, {1, 'S', false}, {2, 'S', false}}, {true, true, false}},
      // A doubtful read does not make a sure one doubtful.
      {{{7, 'D', false}, {7, 'D', true}}, {false, true}},
      {{{7, 'D', false}, {0, '.', true}, {7, 'D', false}, {7, 'D', false}},
       {true, true, true, true}},
  };
  for (const Case& c : cases) {
    std::vector<CardReading> readings = c.in;
    MarkRepeatedCards(readings);
    for (std::size_t i = 0; i < readings.size(); ++i)
      EXPECT_EQ(readings[i].doubtful, c.doubtful[i]) << i;
  }
}

}  // namespace
}  // namespace tallowin
