#include "vision/cards/deck_memory.h"

#include <algorithm>
#include <cstring>

namespace tallowin {

namespace {

std::uint64_t Fnv1a(const Bitmap& bitmap) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  auto mix = [&](std::uint8_t byte) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  };
  mix(static_cast<std::uint8_t>(bitmap.Width()));
  mix(static_cast<std::uint8_t>(bitmap.Height()));
  for (std::uint8_t byte : bitmap.Bytes()) mix(byte);
  return hash;
}

int SuitIndex(char suit) {
  const char* at = std::find(std::begin(CornerModel::kSuits), std::end(CornerModel::kSuits), suit);
  return at == std::end(CornerModel::kSuits) ? -1 : static_cast<int>(at - CornerModel::kSuits);
}

}  // namespace

bool DeckMemory::CornerOf(const Bitmap& card, Bitmap& corner, std::uint64_t& hash) {
  Rect window;
  if (!CornerWindow(card, window)) return false;
  corner = Bitmap(window.Width(), window.Height());
  for (int y = 0; y < window.Height(); ++y)
    std::memcpy(corner.Row(y), card.Row(window.top + y) + 3 * window.left,
                static_cast<std::size_t>(window.Width()) * 3);
  hash = Fnv1a(corner);
  return true;
}

DeckMemory::Entry* DeckMemory::Find(const Bitmap& corner, std::uint64_t hash) {
  auto [first, last] = entries_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (it->second.corner == corner) return &it->second;
  return nullptr;
}

namespace {

// Hearts and diamonds are red, spades and clubs are not (as the recognizer
// judges a pip's colour).
bool ColourFits(const GlyphShape& pip, int suit) {
  const int redness = RedOf(pip.colour) - std::max(GreenOf(pip.colour), BlueOf(pip.colour));
  return suit == 1 || suit == 2 ? redness >= 60 : redness <= 30;
}

// What the indices' glyphs say of one label: the label a decisive match
// names, when every other index's glyph is nearest that label too (and with
// everyIndexNear, near its picture) or near no picture (a glyph not found
// right), and the recognizer's first choice is that label or one this deck
// has shown; or, when no match is near any
// picture, the recognizer's first choice if that is the one label allowed
// that has no picture yet. -1 when they do not tell.
int Decide(std::span<const GlyphMatch> matches, int guess, bool guessUnseen, bool onlyUnseen,
           bool everyIndexNear) {
  if (matches.empty()) return -1;
  int decided = -1;
  for (const GlyphMatch& m : matches)
    if (DeckExemplars::Decisive(m)) {
      if (decided >= 0 && decided != m.label) return -1;
      decided = m.label;
    }
  if (decided >= 0) {
    for (const GlyphMatch& m : matches)
      if (m.label != decided ? !DeckExemplars::NearNone(m)
                             : everyIndexNear && !DeckExemplars::Near(m))
        return -1;
    if (guessUnseen && guess != decided) return -1;
    return decided;
  }
  if (!onlyUnseen) return -1;
  for (const GlyphMatch& m : matches)
    if (!DeckExemplars::NearNone(m)) return -1;
  return guess;
}

CornerIndex Shapes(CornerIndex index) {
  index.pixels = Bitmap();
  return index;
}

}  // namespace

DeckMemory::Taken DeckMemory::TakenCards() const {
  Taken taken{};
  for (const auto& [key, entry] : entries_) {
    const int suit = SuitIndex(entry.reading.suit);
    if (!entry.reading.doubtful && entry.reading.rank >= 1 && entry.reading.rank <= 13 && suit >= 0)
      taken[static_cast<std::size_t>(entry.reading.rank)][static_cast<std::size_t>(suit)] = true;
  }
  return taken;
}

void DeckMemory::Resolve(Entry& entry, const Taken& taken) {
  if (!entry.pending || entry.pending->tried == exemplars_.Generation()) return;
  Pending& pending = *entry.pending;
  pending.tried = exemplars_.Generation();
  const CornerIndex* indices[] = {&pending.top, &pending.bottom};

  // The rank: among those of which some card is not held by a sure picture.
  DeckExemplars::Allowed ranks{};
  for (int r = 1; r <= 13; ++r)
    for (bool t : taken[static_cast<std::size_t>(r)]) ranks[static_cast<std::size_t>(r)] |= !t;
  std::vector<GlyphMatch> matches;
  for (const CornerIndex* index : indices)
    if (index->found) matches.push_back(exemplars_.MatchRank(index->rank, ranks));
  const int guessRank = pending.guess.rank;
  const bool rankUnseen = guessRank >= 1 && guessRank <= 13 &&
                          ranks[static_cast<std::size_t>(guessRank)] &&
                          !exemplars_.HasRank(guessRank);
  bool onlyUnseen = rankUnseen;
  for (int r = 1; r <= 13 && onlyUnseen; ++r)
    if (r != guessRank && ranks[static_cast<std::size_t>(r)] && !exemplars_.HasRank(r))
      onlyUnseen = false;
  int rank = Decide(matches, guessRank, rankUnseen, onlyUnseen, false);
  // As many pips in the body as the rank the recognizer puts first: two
  // cues that agree, when no glyph of the deck says another rank.
  bool byPips = false;
  if (rank < 1 && guessRank >= 2 && guessRank <= 10 && pending.pips.count == guessRank &&
      ranks[static_cast<std::size_t>(guessRank)] &&
      std::none_of(matches.begin(), matches.end(), [&](const GlyphMatch& m) {
        return m.label != guessRank && DeckExemplars::Near(m);
      })) {
    rank = guessRank;
    byPips = true;
  }
  if (rank < 1) return;

  // The suit: among those of that rank no sure picture holds.
  DeckExemplars::Allowed suits{};
  for (int s = 0; s < 4; ++s)
    suits[static_cast<std::size_t>(s)] =
        !taken[static_cast<std::size_t>(rank)][static_cast<std::size_t>(s)];
  matches.clear();
  for (const CornerIndex* index : indices)
    if (index->suitFound) matches.push_back(exemplars_.MatchSuit(index->suit, suits));
  const int guessSuit = SuitIndex(pending.guess.suit);
  const bool suitUnseen = guessSuit >= 0 && suits[static_cast<std::size_t>(guessSuit)] &&
                          !exemplars_.HasSuit(guessSuit);
  // Small pips of spades and clubs (and of hearts and diamonds) differ by
  // a few pixels: both indices must show the suit's own pip, and a pip near
  // none is no sign of the one suit not shown yet.
  int suit = Decide(matches, guessSuit, suitUnseen, false, true);
  // Else the recognizer's suit, where it is sure of every pip it found and
  // doubted the card for its rank alone.
  if (suit < 0 && byPips && guessSuit >= 0 && suits[static_cast<std::size_t>(guessSuit)]) {
    bool sure = pending.top.suitFound;
    for (const CornerIndex* index : indices)
      if (index->suitFound) {
        const Vote vote = model_->ClassifySuit(index->suit);
        sure = sure && vote.label == guessSuit && CornerModel::Confident(vote);
      }
    if (sure) suit = guessSuit;
  }
  // Or the suit the body's pips show, larger than the index's, where the
  // recognizer is sure of it and puts the index's pip in that suit first.
  if (suit < 0 && byPips && guessSuit >= 0 && suits[static_cast<std::size_t>(guessSuit)] &&
      !pending.pips.pip.grid.empty()) {
    const Vote vote = model_->ClassifySuit(pending.pips.pip);
    if (CornerModel::Confident(vote) && vote.label == guessSuit) suit = guessSuit;
  }
  if (suit < 0) return;
  for (const CornerIndex* index : indices)
    if (index->suitFound && !ColourFits(index->suit, suit)) return;
  if (byPips && !ColourFits(GlyphShape{{}, 0, pending.pips.colour}, suit)) return;

  entry.reading = {rank, CornerModel::kSuits[suit], false};
  entry.pending.reset();
}

CardReading DeckMemory::Read(const Bitmap& card) {
  Bitmap corner;
  std::uint64_t hash = 0;
  if (!CornerOf(card, corner, hash)) return {};
  Entry* entry = Find(corner, hash);
  if (entry == nullptr) {
    CornerIndex top, bottom;
    const CardReading reading = model_->Read(card, &top, &bottom);
    if (!reading.doubtful) {
      exemplars_.Add(reading.rank, SuitIndex(reading.suit), top);
      if (bottom.found && bottom.suitFound)
        exemplars_.Add(reading.rank, SuitIndex(reading.suit), bottom);
      entry = &entries_.emplace(hash, Entry{std::move(corner), reading, false, {}})->second;
    } else if (top.found || bottom.found) {
      const BodyPips pips = CountBodyPips(card);
      Pending pending{Shapes(std::move(top)), Shapes(std::move(bottom)), pips, reading};
      entry = &entries_.emplace(hash, Entry{std::move(corner), reading, false, std::move(pending)})
                   ->second;
    } else {
      return reading;
    }
  }
  if (entry->pending && entry->pending->tried != exemplars_.Generation())
    Resolve(*entry, TakenCards());
  return entry->reading;
}

std::vector<CardReading> DeckMemory::ReadAll(std::span<const Bitmap> cards) {
  std::vector<CardReading> readings;
  readings.reserve(cards.size());
  for (const Bitmap& card : cards) readings.push_back(Read(card));
  // A card read for sure later in the capture may tell an earlier one.
  std::vector<Entry*> entries(readings.size(), nullptr);
  for (std::size_t i = 0; i < readings.size(); ++i) {
    if (!readings[i].doubtful) continue;
    Bitmap corner;
    std::uint64_t hash = 0;
    if (!CornerOf(cards[i], corner, hash)) continue;
    Entry* entry = Find(corner, hash);
    if (entry == nullptr || !entry->pending || entry->pending->tried == exemplars_.Generation())
      continue;
    Resolve(*entry, TakenCards());
    readings[i] = entry->reading;
  }
  const std::vector<CardReading> before = readings;
  MarkRepeatedCards(readings);
  // Two other pictures read as one card: one of them was learned wrong, and
  // neither is trusted again until the user names it. The same picture in
  // two places (a frame caught while a card moves) is only doubted in this
  // capture: it is no sign that the picture was misread.
  for (std::size_t i = 0; i < readings.size(); ++i) {
    entries[i] = nullptr;
    if (before[i].doubtful || !readings[i].doubtful) continue;
    Bitmap corner;
    std::uint64_t hash = 0;
    if (CornerOf(cards[i], corner, hash)) entries[i] = Find(corner, hash);
  }
  for (std::size_t i = 0; i < readings.size(); ++i) {
    if (entries[i] == nullptr || entries[i]->named) continue;
    for (std::size_t j = 0; j < readings.size(); ++j) {
      if (entries[j] == nullptr || entries[j] == entries[i]) continue;
      if (before[j].rank == before[i].rank && before[j].suit == before[i].suit) {
        entries[i]->reading.doubtful = true;
        break;
      }
    }
  }
  return readings;
}

bool DeckMemory::Name(const Bitmap& card, int rank, char suit) {
  if (rank < 1 || rank > 13 || SuitIndex(suit) < 0) return false;
  Bitmap corner;
  std::uint64_t hash = 0;
  if (!CornerOf(card, corner, hash)) return false;
  const CardReading reading{rank, suit, false};
  if (Entry* entry = Find(corner, hash)) {
    entry->reading = reading;
    entry->named = true;
    entry->pending.reset();
  } else {
    entries_.emplace(hash, Entry{std::move(corner), reading, true, {}});
  }
  // The user's card shows this deck's glyphs of its rank and suit.
  exemplars_.Add(rank, SuitIndex(suit), FindCornerIndex(card));
  // Any other picture sure of the same card is no longer trusted.
  for (auto& [key, entry] : entries_)
    if (!entry.named && entry.reading.rank == rank && entry.reading.suit == suit)
      entry.reading.doubtful = true;
  return true;
}

std::size_t DeckMemory::Sure() const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const auto& e) { return !e.second.reading.doubtful; }));
}

std::size_t DeckMemory::Doubtful() const {
  return entries_.size() - Sure();
}

void MarkRepeatedCards(std::span<CardReading> readings) {
  bool seen[14][4] = {};
  bool repeated[14][4] = {};
  for (const CardReading& r : readings) {
    const int suit = SuitIndex(r.suit);
    if (r.doubtful || r.rank < 1 || r.rank > 13 || suit < 0) continue;
    (seen[r.rank][suit] ? repeated : seen)[r.rank][suit] = true;
  }
  for (CardReading& r : readings) {
    const int suit = SuitIndex(r.suit);
    if (!r.doubtful && r.rank >= 1 && r.rank <= 13 && suit >= 0 && repeated[r.rank][suit])
      r.doubtful = true;
  }
}

}  // namespace tallowin
