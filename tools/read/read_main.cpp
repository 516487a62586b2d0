// tallowin-read SHOT.png [SHOT.png ...]: reads screenshots of the game's page
// as the assistant reads the screen, one JSON line each.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/card.h"
#include "platform/fake/page_desktop.h"
#include "resources/picture_file.h"
#include "screen/game_screen.h"

namespace tallowin {
namespace {

// As many passes as a full scan of the window takes.
constexpr int kLocatePasses = 6;

nlohmann::ordered_json CardJson(const Card& card, bool withPlace) {
  nlohmann::ordered_json json;
  json["rank"] = card.rank;
  json["suit"] = std::string(1, card.suit);
  if (withPlace) {
    json["row"] = card.row;
    json["col"] = card.col;
    json["x"] = card.x;
    json["y"] = card.y;
  }
  return json;
}

// One reading of the page now shown: located, the screen, the origin, the
// state, the face-up tableau cards front row first, and the waste top.
nlohmann::ordered_json Read(GameScreen& screen) {
  // A page screen is placed by the house icon before a marker is found: the
  // passes go on until a marker places the game or the scan is complete.
  bool located = false;
  for (int pass = 0; pass < kLocatePasses; ++pass) {
    located = screen.Locate();
    if (located && screen.ScreenId() != kScreenPageWithHouse &&
        screen.ScreenId() != kScreenPageWithoutHouse)
      break;
  }
  const std::string state = located ? screen.GetScreenState() : std::string(kElementCount, '.');
  located = located && screen.IsLocated();

  nlohmann::ordered_json json;
  json["located"] = located;
  json["screenId"] = located ? screen.ScreenId() : 0;
  const Point origin = screen.GetOrigin();
  json["origin"] = {located ? origin.x : 0, located ? origin.y : 0};
  json["state"] = state;
  std::vector<Card> cards;
  nlohmann::ordered_json waste = nullptr;
  if (located && screen.ScreenId() == kScreenGameTable) {
    for (const Card& card : LiveBoard) {
      if (card.visible && !card.pivot && card.row >= 0) cards.push_back(card);
      if (card.pivot) waste = CardJson(card, false);
    }
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
      return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
  }
  json["cards"] = nlohmann::ordered_json::array();
  for (const Card& card : cards) json["cards"].push_back(CardJson(card, true));
  json["waste"] = waste;
  return json;
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: tallowin-read SHOT.png [SHOT.png ...]\n";
    return 2;
  }
  PageDesktop desktop;
  ScopedPlatform platform(desktop.Platform());
  GameScreen screen;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    const Bitmap page = LoadPictureFile(path);
    if (page.Empty() || !desktop.ShowPage(page)) {
      std::cerr << "tallowin-read: " << path << ": not a picture that can be read\n";
      status = 2;
      continue;
    }
    const nlohmann::ordered_json json = Read(screen);
    if (!json["located"].get<bool>() && status == 0) status = 1;
    std::cout << json.dump() << '\n';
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
