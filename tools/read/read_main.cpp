// tallowin-read SHOT.png [SHOT.png ...]: reads screenshots of the game's page
// as the assistant reads the screen, one JSON line each.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/command_line.h"
#include "engine/card.h"
#include "games/aisleriot/aisleriot_game.h"
#include "games/aisleriot/aisleriot_reading.h"
#include "games/pysolfc/pysol_game.h"
#include "games/pysolfc/pysol_reading.h"
#include "games/table/browser_setup.h"
#include "games/table/game_screen.h"
#include "platform/fake/page_desktop.h"
#include "platform/x11/x11_platform.h"
#include "resources/picture_file.h"

namespace tallowin {
namespace {

// As many passes as a full scan of the window takes.
constexpr int kLocatePasses = 6;

bool ParseSeconds(const std::string& text, int& seconds) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  seconds = std::stoi(text);
  return seconds > 0;
}

nlohmann::ordered_json CardJson(const Card& card, Point point, bool withPlace) {
  nlohmann::ordered_json json;
  json["rank"] = card.rank;
  json["suit"] = std::string(1, card.suit);
  if (withPlace) {
    json["row"] = card.row;
    json["col"] = card.col;
    json["x"] = point.x;
    json["y"] = point.y;
  }
  return json;
}

// The face-up tableau cards of a reading's board, front row first, and its
// waste top; no card when `withCards` is false.
void AddCards(nlohmann::ordered_json& json, const Reading& reading, bool withCards = true) {
  const CardBoard none;
  const CardBoard& board = withCards ? reading.board : none;
  std::vector<Card> cards;
  nlohmann::ordered_json waste = nullptr;
  for (const Card& card : board) {
    if (card.visible && !card.pivot && card.row >= 0) cards.push_back(card);
    if (card.pivot) waste = CardJson(card, kNoPoint, false);
  }
  std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  json["cards"] = nlohmann::ordered_json::array();
  for (const Card& card : cards)
    json["cards"].push_back(CardJson(card, reading.cardPoints.Of(card), true));
  json["waste"] = waste;
}

// One reading of the page now shown: located, the screen, the origin, the
// state, the face-up tableau cards front row first, and the waste top.
// With `browser`, the browser is set up as the assistant does it (zoom reset,
// page size); a picture has no browser whose page could follow a new size.
nlohmann::ordered_json Read(GameScreen& screen, BrowserSetup* browser, int passes) {
  // A page screen is placed by the house icon before a marker is found: the
  // passes go on until a marker places the game or the scan is complete.
  bool located = false;
  for (int pass = 0; pass < passes; ++pass) {
    located = screen.Locate();
    if (browser) browser->Update(screen.GameWindow(), screen.HouseSeen(), false);
    if (located && screen.Kind() != ScreenKind::kPageWithHouse &&
        screen.Kind() != ScreenKind::kPageWithoutHouse)
      break;
  }
  Reading reading;
  if (located) {
    reading = screen.GetScreenState();
    if (browser) browser->Update(screen.GameWindow(), screen.HouseSeen(), false);
  }
  const std::string state = StateText(reading.elements);
  located = located && screen.IsLocated();

  nlohmann::ordered_json json;
  json["located"] = located;
  json["screenId"] = located ? static_cast<int>(screen.Kind()) : 0;
  const Point origin = screen.GetOrigin();
  json["origin"] = {located ? origin.x : 0, located ? origin.y : 0};
  json["state"] = state;
  AddCards(json, reading, located && screen.Kind() == ScreenKind::kGameTable);
  return json;
}

// The same record for a reading of Aisleriot's Triple Peaks window (or
// PySolFC's Three Peaks), whose origin is the green board's top-left corner.
// These show none of the table's elements; its state text tells the same things in the table's
// places: the stock while it draws as the draw button and once spent as the
// eye marker, a fresh deal as the deal marker, New Game as Play Again.
nlohmann::ordered_json WindowGameJson(const Reading& reading, bool freshDeal) {
  ScreenElements told;
  told.playAgainButton = reading.button.has_value();
  told.drawButton = reading.position.stock == StockState::kDraws;
  told.eyeMarker = reading.position.stock == StockState::kSpent;
  told.dealMarker = freshDeal;
  nlohmann::ordered_json json;
  json["located"] = reading.Located();
  json["screenId"] = static_cast<int>(reading.screen);
  json["origin"] = {reading.origin.x, reading.origin.y};
  json["state"] = StateText(told);
  AddCards(json, reading);
  if (reading.stockCount) json["stock"] = *reading.stockCount;
  return json;
}

// Reads the game on the real display, Aisleriot's while its window shows,
// else the table: a reading every 200 ms, as the assistant polls, until two
// readings in a row agree on the game's table or its between-games screen,
// or until `seconds` have passed (then the last reading).
int ReadLive(int seconds) {
  std::unique_ptr<Desktop> x11 = OpenX11Platform();
  if (!x11) {
    std::cerr << "tallowin-read: cannot open the X display\n";
    return 2;
  }
  GameScreen screen(*x11);
  BrowserSetup browser(*x11);
  AisleriotGame aisleriot(*x11);
  PysolGame pysol(*x11);
  const bool onAisleriot = FindAisleriotWindows(x11->Windows()).main != kNoWindow;
  const bool onPysol = !onAisleriot && FindPysolWindows(x11->Windows()).main != kNoWindow;
  const std::uint32_t start = x11->Host().TickCount();
  nlohmann::ordered_json last;
  while (x11->Host().TickCount() - start < static_cast<std::uint32_t>(seconds) * 1000u) {
    nlohmann::ordered_json json;
    if (onAisleriot) {
      const Reading reading = aisleriot.GetScreenState();
      json = WindowGameJson(reading, reading.OnGameTable() && FreshDeal(aisleriot.Table()));
    } else if (onPysol) {
      const Reading reading = pysol.GetScreenState();
      json = WindowGameJson(reading, reading.OnGameTable() && FreshDeal(pysol.Table()));
    } else {
      json = Read(screen, &browser, 1);
    }
    const int id = json["screenId"].get<int>();
    if (json == last && (id == static_cast<int>(ScreenKind::kGameTable) ||
                         id == static_cast<int>(ScreenKind::kBetweenGames)))
      break;
    last = json;
    x11->Host().Sleep(200);
  }
  std::cout << last.dump() << std::endl;
  return last["located"].get<bool>() ? 0 : 1;
}

// One picture read on its own, as if it were the first: a desktop, a
// reader and a browser set-up of its own, so that nothing one picture
// taught them (a place, a page size, a zoom reset) carries over to the next.
// The record, or nothing (said on standard error) for a file that is not a
// picture that can be read.
std::optional<nlohmann::ordered_json> ReadPicture(const std::string& path) {
  // The checked loader: a one-line reason for anything it refuses.
  const PictureLoad page = ReadPictureFile(path);
  PageDesktop desktop;
  if (!page.ok() || !desktop.ShowPage(page.picture)) {
    std::cerr << "tallowin-read: " << path << ": "
              << (page.ok() ? "not a picture that can be read" : page.error) << '\n';
    return std::nullopt;
  }
  // PySolFC's window is known by the cards of its set in use, Aisleriot's by
  // its green board; anything else is read as a page of the table.
  PysolReader pysol;
  const Reading pysolReading = pysol.Read(page.picture);
  if (pysolReading.OnGameTable() && ShowsCards(pysol.Table()))
    return WindowGameJson(pysolReading, FreshDeal(pysol.Table()));
  if (FindLayout(page.picture).Valid()) {
    AisleriotReader aisleriot;
    const Reading reading = aisleriot.Read(page.picture);
    return WindowGameJson(reading, reading.OnGameTable() && FreshDeal(aisleriot.Table()));
  }
  GameScreen screen(desktop.Platform());
  return Read(screen, nullptr, kLocatePasses);
}

int ReadPictures(const std::vector<std::string>& paths) {
  int status = 0;
  for (const std::string& path : paths) {
    const std::optional<nlohmann::ordered_json> json = ReadPicture(path);
    if (!json) {
      status = 2;
      continue;
    }
    if (!(*json)["located"].get<bool>() && status == 0) status = 1;
    std::cout << json->dump() << '\n';
  }
  return status;
}

constexpr const char* kUsage =
    "usage: tallowin-read SHOT.png [SHOT.png ...]\n"
    "       tallowin-read --live [SECONDS]\n";

constexpr const char* kDetails =
    "\n"
    "Reads screenshots of the game's page (PNG or BMP, the page area only) or of\n"
    "Aisleriot's Triple Peaks window or PySolFC's Three Peaks window (read with the\n"
    "card set its settings under $HOME name) as the assistant reads the screen, and\n"
    "prints one JSON line per picture, in order. Each picture is read on its own.\n"
    "\n"
    "  --live [SECONDS]  read the game on the X display instead (Aisleriot's or\n"
    "                    PySolFC's while its window shows): the first reading two\n"
    "                    polls agree on, or the last one after SECONDS (default 20);\n"
    "                    like the assistant it sizes a browser's page area to the\n"
    "                    game's page and, when no reading settled within 3 s, resets\n"
    "                    the zoom of the browser in front (Ctrl+0)\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Exit status: 0 every picture read, 1 a picture or the display showed no game,\n"
    "2 a usage error (what was wrong, then the usage), a file that could not be read\n"
    "as a picture, or no X display.\n";

int Run(int argc, char** argv) {
  if (const auto status = AnswerHelpOrVersion(argc, argv, "tallowin-read", kUsage, kDetails))
    return *status;
  const std::vector<std::string> args(argv + 1, argv + argc);
  int status = 0;
  const auto usageError = [](const std::string& problem) {
    return UsageError("tallowin-read", problem, kUsage);
  };
  if (!args.empty() && args[0] == "--live") {
    int seconds = 20;
    if (args.size() > 2) return usageError(UnexpectedArgument(args[2]));
    if (args.size() == 2 && !ParseSeconds(args[1], seconds))
      return usageError("--live takes a number of seconds from 1 to 9999, not \"" + args[1] + "\"");
    status = ReadLive(seconds);
  } else if (args.empty()) {
    return usageError("no picture named");
  } else if (const auto option =
                 std::find_if(args.begin(), args.end(),
                              [](const std::string& arg) { return arg.starts_with("--"); });
             option != args.end()) {
    return usageError(*option == "--live" ? "--live goes alone, without pictures"
                                          : UnexpectedArgument(*option));
  } else {
    status = ReadPictures(args);
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "tallowin-read: cannot write the results\n";
    return 1;
  }
  return status;
}

}  // namespace
}  // namespace tallowin

int main(int argc, char** argv) {
  return tallowin::Run(argc, argv);
}
