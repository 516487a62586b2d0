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

void DeckMemory::Erase(const Bitmap& corner, std::uint64_t hash) {
  auto [first, last] = entries_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (it->second.corner == corner) {
      entries_.erase(it);
      return;
    }
}

CardReading DeckMemory::Read(const Bitmap& card) {
  Bitmap corner;
  std::uint64_t hash = 0;
  if (!CornerOf(card, corner, hash)) return {};
  if (const Entry* known = Find(corner, hash)) return known->reading;
  const CardReading reading = model_->Read(card);
  if (reading.rank != 0 && reading.suit != '.')
    entries_.emplace(hash, Entry{std::move(corner), reading, false});
  return reading;
}

std::vector<CardReading> DeckMemory::ReadAll(std::span<const Bitmap> cards) {
  std::vector<CardReading> readings;
  readings.reserve(cards.size());
  for (const Bitmap& card : cards) readings.push_back(Read(card));
  const std::vector<CardReading> before = readings;
  MarkRepeatedCards(readings);
  // Two other pictures read as one card: one of them was learned wrong, and
  // neither is trusted again until the user names it. The same picture in
  // two places (a frame caught while a card moves) is only doubted in this
  // capture: it is no sign that the picture was misread.
  std::vector<Entry*> entries(readings.size(), nullptr);
  for (std::size_t i = 0; i < readings.size(); ++i) {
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
  } else {
    entries_.emplace(hash, Entry{std::move(corner), reading, true});
  }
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
