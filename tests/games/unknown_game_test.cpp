// An unknown TriPeaks read and played behind the game seam: the cards read
// from their corners on captures of the known games (whose own readers tell
// what the cards are) and of the practice table in other looks, never a card
// read wrong; the deal's end, the new-deal button the user showed; the game
// in its window on a fake desktop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/tableau.h"
#include "games/board_recording.h"
#include "games/unknown/learned_game.h"
#include "games/unknown/unknown_game.h"
#include "games/unknown/unknown_reading.h"
#include "platform/fake/fake_platform.h"
#include "resources/picture_file.h"
#include "vision/image.h"

namespace tallowin {
namespace {

// A card as the practice table names it ("TD": ten of diamonds).
bool ParseCard(const std::string& name, int& rank, char& suit) {
  static const std::string kRanks = "A23456789TJQK";
  if (name.size() != 2 || kRanks.find(name[0]) == std::string::npos) return false;
  rank = static_cast<int>(kRanks.find(name[0])) + 1;
  suit = name[1];
  return suit == 'S' || suit == 'H' || suit == 'D' || suit == 'C';
}

// What the page drew face up in a capture of the table in other looks
// (tests/table/capture_looks.js writes it beside each NAME.png).
struct DrawnFaces {
  std::map<int, std::pair<int, char>> up;  // by slot
  std::pair<int, char> top{0, '.'};
};

bool ReadFaces(const std::string& path, DrawnFaces& out) {
  std::ifstream in(path);
  std::string line;
  bool any = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string what, card;
    int slot = -1, rank = 0;
    char suit = '.';
    words >> what;
    if (what == "up" && words >> slot >> card && ParseCard(card, rank, suit)) {
      out.up[slot] = {rank, suit};
    } else if (what == "top" && words >> card && ParseCard(card, rank, suit)) {
      out.top = {rank, suit};
      any = true;
    }
  }
  return any;
}

// Every card of a reading against what was drawn: right, left unread, or
// wrong (which must never be).
struct Tally {
  int right = 0, unread = 0, wrong = 0;
};

void Compare(const UnknownTable& table, const DrawnFaces& faces, Tally& tally) {
  for (const auto& [slot, face] : faces.up) {
    const TableauPlace& p = kTableauShape[static_cast<std::size_t>(slot)];
    const UnknownTable::Seen& seen = table.faceUp[p.row][p.col];
    if (seen.rank == 0) {
      ++tally.unread;
    } else if (seen.rank == face.first && seen.suit == face.second) {
      ++tally.right;
    } else {
      ++tally.wrong;
      ADD_FAILURE() << "slot " << slot << " read " << seen.rank << seen.suit << ", drawn "
                    << face.first << face.second;
    }
  }
  if (table.waste.rank == 0) {
    ++tally.unread;
  } else if (table.waste.rank == faces.top.first && table.waste.suit == faces.top.second) {
    ++tally.right;
  } else {
    ++tally.wrong;
    ADD_FAILURE() << "waste read " << table.waste.rank << table.waste.suit;
  }
}

TEST(UnknownReader, ReadsTheTableInOtherLooks) {
  const char* folder = std::getenv("UNKNOWN_CAPTURES");
  if (folder == nullptr) GTEST_SKIP() << "UNKNOWN_CAPTURES names no folder of captures";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().string());
    DrawnFaces faces;
    std::filesystem::path txt = entry.path();
    ASSERT_TRUE(ReadFaces(txt.replace_extension(".txt").string(), faces));
    UnknownReader reader;
    const Reading reading = reader.Read(LoadPictureFile(entry.path().string()));
    ASSERT_TRUE(reading.Located());
    Tally tally;
    // Read with doubt, no card counts as read.
    Compare(reader.Table(), faces, tally);
    std::printf("%s: %d right, %d unread, %d wrong, %d unsure\n", entry.path().filename().c_str(),
                tally.right, tally.unread, tally.wrong, reader.Table().unsure);
    EXPECT_EQ(tally.wrong, 0);
  }
}

// Captures of Aisleriot, whose own reader's test names the cards: the
// front row and the waste of fresh deals at four window sizes. A card the
// unknown reader reads is the one shown; one it doubts leaves the whole
// table unread.
TEST(UnknownReader, ReadsAisleriotRightOrNotAtAll) {
  struct DealCase {
    const char* file;
    int front[10];  // rank and suit as 100 * rank + suit index (S H D C)
    int waste;
  };
  // 13C is 1303: king of clubs.
  const DealCase cases[] = {
      {"deal_800x600.png", {103, 1003, 200, 902, 1203, 502, 702, 700, 500, 1100}, 1002},
      {"deal_1024x768.png", {1303, 1102, 601, 603, 1203, 800, 502, 400, 103, 1302}, 803},
      {"deal_1280x1000.png", {1203, 1202, 803, 700, 701, 1103, 503, 802, 1100, 201}, 901},
      {"deal_1400x560.png", {1101, 703, 1103, 503, 501, 900, 1301, 202, 400, 200}, 803},
  };
  const auto same = [](const UnknownTable::Seen& seen, int card) {
    return seen.rank == card / 100 && seen.suit == "SHDC"[card % 100];
  };
  for (const DealCase& c : cases) {
    SCOPED_TRACE(c.file);
    UnknownReader reader;
    const Reading reading =
        reader.Read(LoadPictureFile(std::string(AISLERIOT_FIXTURES) + "/" + c.file));
    ASSERT_TRUE(reading.OnGameTable());
    const UnknownTable& table = reader.Table();
    int read = 0;
    for (int col = 0; col < 10; ++col) {
      SCOPED_TRACE(col);
      const UnknownTable::Seen& seen = table.faceUp[0][col];
      if (seen.rank == 0) continue;
      ++read;
      EXPECT_TRUE(same(seen, c.front[col])) << seen.rank << seen.suit;
    }
    if (table.waste.rank != 0) {
      EXPECT_TRUE(same(table.waste, c.waste));
    }
    if (table.unsure > 0) {
      EXPECT_EQ(CountTableauVisible(reading.board), 0);
      EXPECT_FALSE(FindPivot(reading.board).pivot);
    } else {
      EXPECT_EQ(read, 10);
      EXPECT_EQ(CountTableauVisible(reading.board), 10);
      EXPECT_TRUE(reading.newDeal);
      EXPECT_EQ(reading.position.stock, StockState::kDraws);
    }
  }
}

// Aisleriot and PySolFC fan their waste to the right; Aisleriot marks the
// places a deal has emptied, PySolFC a spent stock's. Read as an unknown
// game, the waste is the top card of the fan, however many cards lie under
// it; a place emptied earlier in the deal reads empty still once the card
// behind it is gone too, when the parts of the cards around it and the mark
// draw a corner there; and a stock's mark is no stock left. Each case reads
// its captures in order, as they came in one deal.
TEST(UnknownReader, ReadsAFannedWasteASpentStockAndNoCardAtAnEmptiedPlace) {
  struct Case {
    std::string folder;
    std::vector<const char*> captures;
    std::vector<std::pair<int, int>> cards;  // (slot, card) face up, card as 100 * rank + suit
    int waste;
    bool stockLeft;
  };
  const std::string aisleriot = AISLERIOT_FIXTURES;
  // Slots: 0..9 the front row, 10..18 the row behind it, 19..24 the next.
  const Case cases[] = {
      {aisleriot,
       {"fan_deal_1024x768.png", "fan_played_1024x768.png"},
       {{5, 603}, {10, 403}, {11, 703}, {12, 300}, {16, 602}, {17, 1301}},
       1002,
       true},
      // Front place 4 empty in the second capture, its mark cornered in the
      // third once place 14 behind it is empty too.
      {aisleriot,
       {"seeded_deal_1024x768.png", "seeded_emptied_1024x768.png", "seeded_played_1024x768.png"},
       {{1, 702}, {3, 1001}, {6, 901}, {8, 1003}},
       602,
       true},
      // The deal's end: fifty cards fanned, a red cross in the stock's mark.
      {PYSOLFC_FIXTURES,
       {"dondorf_deal4_1100x750.png", "dondorf_deal4_end_1100x750.png"},
       {{19, 1100}},
       102,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.captures.back());
    UnknownReader reader;
    Reading reading;
    for (const char* file : c.captures) {
      SCOPED_TRACE(file);
      const Bitmap capture = LoadPictureFile(c.folder + "/" + file);
      ASSERT_FALSE(capture.Empty());
      reading = reader.Read(capture);
      ASSERT_TRUE(reading.Located());
      ASSERT_EQ(reader.Table().unsure, 0);
    }
    const UnknownTable& table = reader.Table();
    std::vector<std::pair<int, int>> cards;
    for (int s = 0; s < kTableauSlots; ++s) {
      const TableauPlace& place = kTableauShape[static_cast<std::size_t>(s)];
      const UnknownTable::Seen& seen = table.faceUp[place.row][place.col];
      if (seen.rank == 0) continue;
      const int suit = static_cast<int>(std::string("SHDC").find(seen.suit));
      cards.emplace_back(s, 100 * seen.rank + suit);
    }
    EXPECT_EQ(cards, c.cards);
    EXPECT_EQ(table.waste.rank * 100 + static_cast<int>(std::string("SHDC").find(table.waste.suit)),
              c.waste);
    EXPECT_EQ(CountTableauVisible(reading.board), static_cast<int>(c.cards.size()));
    EXPECT_EQ(table.stockLeft, c.stockLeft);
    // A spent stock and no card one apart from the waste: the deal is over.
    EXPECT_EQ(reader.DealOver(), !c.stockLeft);
  }
}

// A deal drawn as a TriPeaks game draws one, with cards no recognizer
// knows: each face shows its number as a block pattern in its corner, so the
// user names them. Cards are numbered 0..51: rank id % 13 + 1, suit "SHDC"[id
// / 13].
struct DrawnDeal {
  std::map<int, int> faceUp;  // by slot, the card
  std::vector<int> faceDown;  // slots
  bool stock = true;
  int waste = 0;
  bool button = false;  // a new-deal button below the tableau

  static constexpr int kCard = 80, kHeight = 112, kStep = 86, kRowStep = 56;
  static constexpr int kLeft = 60, kFront = 400;
  static Rect Place(int slot) {
    const TableauPlace& p = kTableauShape[static_cast<std::size_t>(slot)];
    const int x = kLeft + static_cast<int>((p.col + p.row / 2.0) * kStep);
    const int y = kFront - p.row * kRowStep;
    return {x, y, x + kCard - 1, y + kHeight - 1};
  }
  static Rect Stock() { return {kLeft + 3 * kStep, 560, kLeft + 3 * kStep + kCard - 1, 671}; }
  static Rect Waste() {
    const Rect s = Stock();
    return {s.left + 110, s.top, s.right + 110, s.bottom};
  }
  static constexpr Point kButton{800, 620};
};

void DrawCard(Bitmap& b, const Rect& r, int card) {
  const int radius = 5;
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      const int cx = std::min(x - r.left, r.right - x);
      const int cy = std::min(y - r.top, r.bottom - y);
      if (cx < radius && cy < radius &&
          (radius - cx) * (radius - cx) + (radius - cy) * (radius - cy) > radius * radius)
        continue;
      Colour c = Rgb(250, 250, 246);
      if (cx == 0 || cy == 0) {
        c = Rgb(40, 40, 40);
      } else if (card < 0) {
        c = (cx == 3 || cy == 3) ? Rgb(230, 230, 230) : Rgb(30, 60, 150);
      } else {
        // The number's six bits in two columns of three, from the corner,
        // over a bar that marks every face; a pip below them.
        const int u = x - r.left, v = y - r.top;
        const Colour ink = card / 13 == 1 || card / 13 == 2 ? Rgb(190, 10, 10) : Rgb(20, 20, 20);
        if (u >= 5 && u < 15 && v >= 5 && v < 29) {
          const int bit = (v - 5) / 8 * 2 + (u - 5) / 5;
          if (v >= 25 || ((card + 1) >> bit & 1) || (card + 1) >> 6 << 6 != 0) c = ink;
        } else if (u >= 6 && u < 13 && v >= 33 && v < 40) {
          c = ink;
        }
      }
      b.SetPixel(x, y, c);
    }
  }
}

Bitmap Draw(const DrawnDeal& deal) {
  Bitmap b(1000, 720);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, Rgb(22, 96, 58));
  for (int s = kTableauSlots - 1; s >= 0; --s) {
    if (const auto it = deal.faceUp.find(s); it != deal.faceUp.end())
      DrawCard(b, DrawnDeal::Place(s), it->second);
    for (const int down : deal.faceDown)
      if (down == s) DrawCard(b, DrawnDeal::Place(s), -1);
  }
  if (deal.stock) DrawCard(b, DrawnDeal::Stock(), -1);
  DrawCard(b, DrawnDeal::Waste(), deal.waste);
  if (deal.button) {
    const Point p = DrawnDeal::kButton;
    for (int y = p.y - 15; y <= p.y + 15; ++y)
      for (int x = p.x - 50; x <= p.x + 50; ++x)
        b.SetPixel(x, y,
                   std::abs(y - p.y) < 3 && x % 7 < 4 ? Rgb(255, 255, 255) : Rgb(200, 120, 0));
  }
  return b;
}

// A fresh deal: the front row face up, the rest face down.
DrawnDeal FreshDeal() {
  DrawnDeal deal;
  for (int s = 0; s < 10; ++s) deal.faceUp[s] = 4 * s + 1;
  for (int s = 10; s < kTableauSlots; ++s) deal.faceDown.push_back(s);
  deal.waste = 50;
  return deal;
}

// The user names every face-up card of the capture in the learning window.
void NameCards(UnknownReader& reader, const Bitmap& capture, const DrawnDeal& deal) {
  const auto name = [&](const Rect& r, int card) {
    const Bitmap picture = CropBitmap(capture, r.left, r.top, r.right, r.bottom);
    ASSERT_TRUE(reader.Memory().Name(picture, card % 13 + 1, "SHDC"[card / 13]));
  };
  for (const auto& [slot, card] : deal.faceUp) name(reader.Layout().slots[slot], card);
  name(DrawnDeal::Waste(), deal.waste);
}

// A deck no recognizer knows: the cards are doubted, so none is played,
// until the user names them; then every card reads as named.
TEST(UnknownReader, CardsDoubtedUntilNamed) {
  UnknownReader reader;
  const DrawnDeal deal = FreshDeal();
  const Bitmap capture = Draw(deal);
  const Reading doubted = reader.Read(capture);
  ASSERT_TRUE(doubted.OnGameTable());
  EXPECT_EQ(reader.Table().unsure, 11);
  EXPECT_TRUE(NoCardRead(doubted));
  EXPECT_EQ(doubted.points.DrawPoint, kNoPoint);

  NameCards(reader, capture, deal);
  const Reading named = reader.Read(capture);
  ASSERT_TRUE(named.OnGameTable());
  EXPECT_EQ(reader.Table().unsure, 0);
  EXPECT_TRUE(named.newDeal);
  EXPECT_EQ(named.position.stock, StockState::kDraws);
  EXPECT_EQ(named.points.DrawPoint, CentreOf(DrawnDeal::Stock()));
  for (const auto& [slot, card] : deal.faceUp) {
    SCOPED_TRACE(slot);
    const SlotContent& state = named.position.tableau[static_cast<std::size_t>(slot)];
    EXPECT_EQ(state.state, SlotState::kFaceUp);
    EXPECT_EQ(state.card.rank, card % 13 + 1);
    EXPECT_EQ(CardPoint(named, slot), CentreOf(DrawnDeal::Place(slot)));
  }
  ASSERT_TRUE(named.position.waste);
  EXPECT_EQ(named.position.waste->rank, 12);
  EXPECT_FALSE(reader.DealOver());
}

// The deal's end: the tableau cleared, or the stock spent with no card one
// from the waste (a king and an ace one apart only with wrap). The button
// the user showed is pressed then, only while it shows where it was shown.
TEST(UnknownReader, TellsTheDealsEndAndPressesTheButtonShown) {
  struct EndCase {
    const char* what;
    std::map<int, int> faceUp;
    bool stock;
    int waste;
    bool wrap;
    bool over;
  };
  // Cards: 0 is the ace of spades, 12 its king, 4 its five.
  const EndCase cases[] = {
      {"a five on a king, stock spent", {{0, 4}, {5, 17}}, false, 12, true, true},
      {"a five on a king, cards in the stock", {{0, 4}}, true, 12, true, false},
      {"an ace on a king, wrap", {{0, 0}}, false, 12, true, false},
      {"an ace on a king, no wrap", {{0, 0}}, false, 12, false, true},
      {"a queen on a king", {{3, 11}}, false, 12, false, false},
      {"the tableau cleared", {}, false, 12, true, true},
  };
  for (const EndCase& c : cases) {
    for (const bool button : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (button ? ", button shown" : ""));
      UnknownReader reader(UnknownRules{c.wrap});
      // The layout is found on the fresh deal, as in play.
      const DrawnDeal fresh = FreshDeal();
      reader.Read(Draw(fresh));
      DrawnDeal end;
      end.faceUp = c.faceUp;
      end.stock = c.stock;
      end.waste = c.waste;
      end.button = true;
      const Bitmap capture = Draw(end);
      if (button) {
        reader.Button() = {DrawnDeal::kButton, ButtonPictureAt(capture, DrawnDeal::kButton)};
      }
      NameCards(reader, capture, end);
      const Reading reading = reader.Read(capture);
      ASSERT_TRUE(reading.Located());
      EXPECT_EQ(reader.DealOver(), c.over);
      EXPECT_EQ(reading.OnGameTable(), !c.over);
      EXPECT_EQ(reading.button.has_value(), c.over && button);
      if (reading.button) {
        EXPECT_TRUE(reading.button->startsNextDeal);
        EXPECT_EQ(CentreOf(reading.button->rect), DrawnDeal::kButton);
      }
      // The same end with the button gone (a banner over it): nothing pressed.
      if (c.over && button) {
        end.button = false;
        EXPECT_FALSE(reader.Read(Draw(end)).button);
      }
    }
  }
}

// A scratch folder, removed at the end.
struct Scratch {
  Scratch() {
    path = (std::filesystem::temp_directory_path() /
            ("unknown-game-" + std::to_string(::getpid()) + "-" + std::to_string(++count)))
               .string();
    std::filesystem::remove_all(path);
  }
  ~Scratch() { std::filesystem::remove_all(path); }
  std::string path;
  static inline int count = 0;
};

// The game in its window: the frontmost window showing three peaks, none
// of the program's own; the doubted cards said in the reading; the user's
// click on the new-deal button kept in the window's coordinates.
TEST(UnknownGame, PlaysTheWindowThatShowsThreePeaks) {
  FakePlatform desktop;
  desktop.SetScreenSize(1400, 900);
  const Bitmap deal = Draw(FreshDeal());
  const Rect place{300, 100, 300 + deal.Width(), 100 + deal.Height()};
  const WindowId game = desktop.AddWindow({"Game", "Solitaire", place});
  desktop.DrawPicture({place.left, place.top}, deal);
  // A window in front of it that shows no cards, and the program's own.
  Bitmap plain(500, 500);
  const WindowId other = desktop.AddWindow({"Editor", "Notes", {0, 0, 500, 500}});
  desktop.DrawPicture({0, 0}, plain);
  Scratch scratch;
  UnknownGame unknown(desktop, {}, scratch.path);
  EXPECT_FALSE(unknown.WindowShows());

  ASSERT_TRUE(unknown.Locate());
  EXPECT_EQ(unknown.GameWindow(), game);
  EXPECT_FALSE(unknown.WindowShows());  // none pointed at
  const Reading reading = unknown.GetScreenState();
  ASSERT_TRUE(reading.OnGameTable());
  EXPECT_TRUE(NoCardRead(reading));
  EXPECT_EQ(reading.cardsProblem,
            "11 cards were read with doubt: name them in the learning window");
  EXPECT_EQ(unknown.Describe(), "unknown game, cards 80x112 from 60,400");

  EXPECT_FALSE(unknown.ShowNewDealButton({5, 5}));  // off the window's picture

  // "Learn this game": the frontmost window that is not the program's own,
  // then the user's press on the button, taken at the next reading.
  UnknownGame learning(desktop, {}, scratch.path);
  learning.AddOwnWindow(other);
  EXPECT_EQ(learning.Learn(), game);
  EXPECT_EQ(learning.PointedWindow(), game);
  ASSERT_TRUE(learning.Locate());
  learning.GetScreenState();
  EXPECT_EQ(learning.SetUpWindow(false), UnknownGame::kAwaitButtonText);
  desktop.SetCursor({300 + 800, 100 + 620});
  desktop.SetButtonDown(MouseButton::kLeft, true);
  learning.GetScreenState();
  desktop.SetButtonDown(MouseButton::kLeft, false);
  EXPECT_FALSE(learning.AwaitingNewDealButton());
  EXPECT_EQ(learning.Reader().Button().at, (Point{800, 620}));
  EXPECT_EQ(learning.SetUpWindow(false), "");

  // Pointed at a window of the program's own: refused; at another: played
  // there, shown or not.
  UnknownGame pointed(desktop, {}, scratch.path);
  pointed.AddOwnWindow(other);
  pointed.PointAt(other);
  EXPECT_EQ(pointed.PointedWindow(), kNoWindow);
  pointed.PointAt(game);
  EXPECT_TRUE(pointed.WindowShows());
  EXPECT_TRUE(pointed.Locate());
  desktop.DestroyWindow(game);
  EXPECT_FALSE(pointed.WindowShows());
  EXPECT_FALSE(pointed.Locate());
}

// What a game learned is read back as it was kept; a folder that holds
// none, or a broken file, gives nothing; a window's class never leaves the
// folder it names.
TEST(LearnedGame, KeptAndReadBack) {
  Scratch scratch;
  const Bitmap capture = Draw(FreshDeal());
  LearnedGame game;
  game.layout = FindPeaksLayout(capture);
  ASSERT_TRUE(game.layout.found);
  game.button = {{800, 620}, ButtonPictureAt(capture, {800, 620})};
  const Rect r = DrawnDeal::Place(3);
  game.cards.push_back({5, 'H', CropBitmap(capture, r.left, r.top, r.right, r.bottom)});
  ASSERT_TRUE(SaveLearnedGame(scratch.path + "/Chromium", game));

  LearnedGame back;
  ASSERT_TRUE(LoadLearnedGame(scratch.path + "/Chromium", back));
  ASSERT_TRUE(back.layout.found);
  EXPECT_EQ(back.layout.slots, game.layout.slots);
  EXPECT_EQ(back.layout.offTableau, game.layout.offTableau);
  EXPECT_EQ(back.layout.stock, game.layout.stock);
  EXPECT_EQ(back.button.at, game.button.at);
  EXPECT_EQ(back.button.picture, game.button.picture);
  ASSERT_EQ(back.cards.size(), 1u);
  EXPECT_EQ(back.cards[0].rank, 5);
  EXPECT_EQ(back.cards[0].picture, game.cards[0].picture);

  const std::string broken[] = {
      "",
      "tallowin-learned-game 2\n",
      "tallowin-learned-game 1\ncard 80\n",
      "tallowin-learned-game 1\ncard 80 112\n",  // no steps, no front row
      "tallowin-learned-game 1\ncard 80 112\nsteps 86 56\nfront 60 400\nstock 4\n",
      "tallowin-learned-game 1\nlearned 14 H\n",
  };
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    std::ofstream(scratch.path + "/Chromium/game.txt", std::ios::trunc) << text;
    EXPECT_FALSE(LoadLearnedGame(scratch.path + "/Chromium", back));
    EXPECT_FALSE(back.layout.found);
  }
  EXPECT_FALSE(LoadLearnedGame(scratch.path + "/none", back));

  EXPECT_EQ(LearnedGameName("Chromium"), "Chromium");
  EXPECT_EQ(LearnedGameName("../../etc"), "______etc");
  EXPECT_EQ(LearnedGameName(""), "_");
  EXPECT_EQ(LearnedGameName("-rf"), "_-rf");
}

// The next session in a window of the same class reads the game at once:
// the cards the user named, the new-deal button shown.
TEST(UnknownGame, StartsAtOnceWithWhatItLearned) {
  Scratch scratch;
  FakePlatform desktop;
  desktop.SetScreenSize(1400, 900);
  const DrawnDeal deal = FreshDeal();
  const Bitmap picture = Draw(deal);
  const Rect place{300, 100, 300 + picture.Width(), 100 + picture.Height()};
  const WindowId window = desktop.AddWindow({"Solitaire", "Solitaire", place});
  desktop.DrawPicture({place.left, place.top}, picture);
  {
    UnknownGame first(desktop, {}, scratch.path);
    ASSERT_TRUE(first.Locate());
    EXPECT_TRUE(NoCardRead(first.GetScreenState()));
    for (const auto& [slot, card] : deal.faceUp) {
      const Rect r = first.Reader().Layout().slots[slot];
      ASSERT_TRUE(first.Reader().TakeCard(
          first.Capture().Empty() ? Bitmap()
                                  : CropBitmap(first.Capture(), r.left, r.top, r.right, r.bottom),
          card % 13 + 1, "SHDC"[card / 13]));
    }
    const Rect w = DrawnDeal::Waste();
    ASSERT_TRUE(
        first.Reader().TakeCard(CropBitmap(first.Capture(), w.left, w.top, w.right, w.bottom),
                                deal.waste % 13 + 1, "SHDC"[deal.waste / 13]));
    ASSERT_TRUE(first.ShowNewDealButton({300 + 800, 100 + 620}));
  }
  ASSERT_TRUE(std::filesystem::exists(scratch.path + "/Solitaire/game.txt"));

  desktop.DestroyWindow(window);
  desktop.AddWindow({"Solitaire", "Solitaire", place});
  UnknownGame next(desktop, {}, scratch.path);
  ASSERT_TRUE(next.Locate());
  const Reading reading = next.GetScreenState();
  ASSERT_TRUE(reading.OnGameTable());
  EXPECT_EQ(CountTableauVisible(reading.board), 10);
  EXPECT_TRUE(reading.position.waste);
  EXPECT_EQ(next.Reader().Button().at, (Point{800, 620}));
}

}  // namespace
}  // namespace tallowin
