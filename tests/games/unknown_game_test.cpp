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

#include "drawn_deal.h"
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

using testing::Draw;
using testing::DrawnDeal;
using testing::FreshDeal;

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

// The cards doubted in the game's window, as the learning window lists them:
// each with its picture and place; the user's names for them, refused when
// they are no card or one another picture already is; once all are named the
// table is played at the next reading, and the names are kept.
TEST(UnknownGame, NamesTheCardsReadWithDoubt) {
  Scratch scratch;
  FakePlatform desktop;
  desktop.SetScreenSize(1400, 900);
  const DrawnDeal deal = FreshDeal();
  const Bitmap picture = Draw(deal);
  const Rect place{300, 100, 300 + picture.Width(), 100 + picture.Height()};
  desktop.AddWindow({"Solitaire", "Solitaire", place});
  desktop.DrawPicture({place.left, place.top}, picture);
  UnknownGame game(desktop, {}, scratch.path);
  EXPECT_TRUE(game.DoubtfulCards().empty());
  EXPECT_EQ(game.NameCard(0, 1, 'S'), UnknownGame::Naming::kNoSuchCard);
  ASSERT_TRUE(game.Locate());
  ASSERT_TRUE(NoCardRead(game.GetScreenState()));

  // The front row in slot order, then the waste.
  const std::vector<UnknownGame::DoubtfulCard>& doubtful = game.DoubtfulCards();
  ASSERT_EQ(doubtful.size(), 11u);
  std::vector<int> cards;
  for (std::size_t i = 0; i < doubtful.size(); ++i) {
    SCOPED_TRACE(i);
    const bool waste = i == 10;
    const Rect r = waste ? DrawnDeal::Waste() : DrawnDeal::Place(static_cast<int>(i));
    EXPECT_EQ(doubtful[i].slot, waste ? -1 : static_cast<int>(i));
    EXPECT_EQ(doubtful[i].place, r);
    EXPECT_EQ(doubtful[i].picture, CropBitmap(picture, r.left, r.top, r.right, r.bottom));
    cards.push_back(waste ? deal.waste : deal.faceUp.at(static_cast<int>(i)));
  }

  using Naming = UnknownGame::Naming;
  struct Refusal {
    const char* what;
    std::size_t index;
    int rank;
    char suit;
    Naming result;
  };
  const Refusal refusals[] = {
      {"no such card", 11, 1, 'S', Naming::kNoSuchCard},
      {"rank 0", 0, 0, 'S', Naming::kNotACard},
      {"rank 14", 0, 14, 'S', Naming::kNotACard},
      {"no suit", 0, 5, '.', Naming::kNotACard},
      {"a lower-case suit", 0, 5, 's', Naming::kNotACard},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(game.NameCard(r.index, r.rank, r.suit), r.result);
  }
  EXPECT_EQ(game.DoubtfulCards().size(), 11u);

  // The first card named; the second refused as the same card, then named
  // as its own. A named card leaves the list.
  const auto rank = [](int card) { return card % 13 + 1; };
  const auto suit = [](int card) { return "SHDC"[card / 13]; };
  EXPECT_EQ(game.NameCard(0, rank(cards[0]), suit(cards[0])), Naming::kNamed);
  EXPECT_EQ(game.DoubtfulCards().size(), 10u);
  EXPECT_EQ(game.DoubtfulCards()[0].slot, 1);
  EXPECT_EQ(game.NameCard(0, rank(cards[0]), suit(cards[0])), Naming::kTaken);
  EXPECT_EQ(game.NameCard(0, rank(cards[1]), suit(cards[1])), Naming::kNamed);

  // Read again with two named: the rest still doubted, and a card read for
  // sure on the table is a name no other picture takes.
  ASSERT_TRUE(NoCardRead(game.GetScreenState()));
  ASSERT_EQ(game.DoubtfulCards().size(), 9u);
  EXPECT_EQ(game.NameCard(0, rank(cards[1]), suit(cards[1])), Naming::kTaken);
  for (std::size_t i = 2; i < cards.size(); ++i)
    ASSERT_EQ(game.NameCard(0, rank(cards[i]), suit(cards[i])), Naming::kNamed) << i;
  EXPECT_TRUE(game.DoubtfulCards().empty());

  const Reading reading = game.GetScreenState();
  ASSERT_TRUE(reading.OnGameTable());
  EXPECT_EQ(CountTableauVisible(reading.board), 10);
  EXPECT_TRUE(game.DoubtfulCards().empty());
  LearnedGame kept;
  ASSERT_TRUE(LoadLearnedGame(scratch.path + "/Solitaire", kept));
  EXPECT_EQ(kept.cards.size(), 11u);
}

// A name given where nothing can be kept still holds for the session; one
// whose game folder cannot be written says so.
TEST(UnknownGame, SaysWhenANameWasNotKept) {
  Scratch scratch;
  std::filesystem::create_directories(scratch.path);
  // A file where the game's folder would be made.
  std::ofstream(scratch.path + "/Solitaire") << "not a folder";
  FakePlatform desktop;
  desktop.SetScreenSize(1400, 900);
  const DrawnDeal deal = FreshDeal();
  const Bitmap picture = Draw(deal);
  const Rect place{300, 100, 300 + picture.Width(), 100 + picture.Height()};
  desktop.AddWindow({"Solitaire", "Solitaire", place});
  desktop.DrawPicture({place.left, place.top}, picture);
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "an unwritable folder" : "no folder");
    UnknownGame game(desktop, {}, folder ? scratch.path : "");
    ASSERT_TRUE(game.Locate());
    game.GetScreenState();
    ASSERT_FALSE(game.DoubtfulCards().empty());
    const int card = deal.faceUp.at(0);
    EXPECT_EQ(game.NameCard(0, card % 13 + 1, "SHDC"[card / 13]),
              folder ? UnknownGame::Naming::kNamedNotSaved : UnknownGame::Naming::kNamed);
    game.GetScreenState();
    EXPECT_EQ(game.DoubtfulCards().size(), 10u);
  }
}

// A card read for sure whose picture is later doubted (another picture read
// as the same card: one of them was misread) is not kept with the learned
// game, which the next session would trust for good. Aisleriot's cards,
// which the corner reader knows: one card drawn again over another's place,
// a shade apart.
TEST(UnknownGame, KeepsNoPictureDoubtedSince) {
  Scratch scratch;
  FakePlatform desktop;
  desktop.SetScreenSize(1400, 900);
  Bitmap deal = LoadPictureFile(std::string(AISLERIOT_FIXTURES) + "/deal_800x600.png");
  ASSERT_FALSE(deal.Empty());
  const Rect place{100, 50, 100 + deal.Width(), 50 + deal.Height()};
  desktop.AddWindow({"Sol", "Triple Peaks", place});
  desktop.DrawPicture({place.left, place.top}, deal);
  UnknownGame game(desktop, {}, scratch.path);
  ASSERT_TRUE(game.Locate());
  ASSERT_TRUE(game.GetScreenState().Located());
  std::vector<int> sure;
  for (int col = 0; col < 10; ++col)
    if (game.Reader().Table().faceUp[0][col].rank != 0) sure.push_back(col);
  ASSERT_GE(sure.size(), 2u);
  const UnknownTable::Seen copied = game.Reader().Table().faceUp[0][sure[0]];
  ASSERT_TRUE(game.SaveLearned());
  const auto kept = [&](const UnknownTable::Seen& card) {
    LearnedGame learned;
    EXPECT_TRUE(LoadLearnedGame(scratch.path + "/Sol", learned));
    return std::any_of(learned.cards.begin(), learned.cards.end(), [&](const LearnedCard& c) {
      return c.rank == card.rank && c.suit == card.suit;
    });
  };
  EXPECT_TRUE(kept(copied));

  const Rect from = game.Reader().Layout().slots[static_cast<std::size_t>(sure[0])];
  const Rect to = game.Reader().Layout().slots[static_cast<std::size_t>(sure[1])];
  const UnknownTable::Seen other = game.Reader().Table().faceUp[0][sure[1]];
  Bitmap card = CropBitmap(deal, from.left, from.top, from.right, from.bottom);
  for (int y = 0; y < card.Height() / 2; ++y) {
    std::uint8_t* row = card.Row(y);
    for (int x = 0; x < card.Width() * 3 / 2; ++x) row[x] = row[x] == 255 ? 254 : row[x] + 1;
  }
  for (int y = 0; y < card.Height(); ++y)
    for (int x = 0; x < card.Width(); ++x) deal.SetPixel(to.left + x, to.top + y, card.Pixel(x, y));
  desktop.DrawPicture({place.left, place.top}, deal);
  game.GetScreenState();  // a change: read at the next capture
  ASSERT_TRUE(NoCardRead(game.GetScreenState()));
  EXPECT_EQ(game.Reader().Table().faceUp[0][sure[0]].rank, 0);
  ASSERT_TRUE(game.SaveLearned());
  EXPECT_FALSE(kept(copied));
  EXPECT_TRUE(kept(other));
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
