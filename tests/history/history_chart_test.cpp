#include "history/history_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "history_test_support.h"
#include "resources/picture_file.h"
#include "temp_folder.h"

namespace tallowin {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using testing::Game;
using testing::TempFolder;

enum class Ink { kNeutral, kLine, kWon, kLost, kOther };

Ink InkOf(Colour c) {
  const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  if (std::max({r, g, b}) - std::min({r, g, b}) <= 24) return Ink::kNeutral;  // greys
  if (b > r + 80 && b > g + 40) return Ink::kLine;
  if (g > r + 60 && g > b + 60) return Ink::kWon;
  if (r > g + 80 && r > b + 80) return Ink::kLost;
  return Ink::kOther;
}

std::vector<GameRecord> Games(const std::vector<bool>& results) {
  std::vector<GameRecord> games;
  for (std::size_t i = 0; i < results.size(); ++i) {
    games.push_back(Game(sys_days(2026y / 12 / 1) + hours(i), results[i]));
  }
  return games;
}

std::vector<GameRecord> TenWonThenTenLost() {
  std::vector<bool> results(20, false);
  std::fill(results.begin(), results.begin() + 10, true);
  return Games(results);
}

// The row through the strip of squares: the one with the most won or lost
// pixels.
int StripRow(const Bitmap& chart) {
  int best = -1, bestCount = 0;
  for (int y = 0; y < chart.Height(); ++y) {
    int count = 0;
    for (int x = 0; x < chart.Width(); ++x) {
      const Ink ink = InkOf(chart.Pixel(x, y));
      count += ink == Ink::kWon || ink == Ink::kLost ? 1 : 0;
    }
    if (count > bestCount) best = y, bestCount = count;
  }
  return best;
}

// The squares along the strip, left to right.
std::vector<Ink> Squares(const Bitmap& chart) {
  std::vector<Ink> squares;
  const int y = StripRow(chart);
  Ink previous = Ink::kNeutral;
  for (int x = 0; y >= 0 && x < chart.Width(); ++x) {
    const Ink ink = InkOf(chart.Pixel(x, y));
    if (ink != previous && ink != Ink::kNeutral) squares.push_back(ink);
    previous = ink;
  }
  return squares;
}

// The top of the win-rate line in column x; -1 when it does not cross it.
int LineTop(const Bitmap& chart, int x) {
  for (int y = 0; y < chart.Height(); ++y) {
    if (InkOf(chart.Pixel(x, y)) == Ink::kLine) return y;
  }
  return -1;
}

TEST(HistoryChart, ShowsEachGameAndTheWinRateFalling) {
  const std::vector<GameRecord> games = TenWonThenTenLost();
  const Bitmap chart = RenderHistoryChart(games);
  ASSERT_EQ(chart.Width(), kChartWidth);
  ASSERT_EQ(chart.Height(), kChartHeight);

  std::vector<Ink> expected(10, Ink::kWon);
  expected.resize(20, Ink::kLost);
  EXPECT_EQ(Squares(chart), expected);

  const int left = LineTop(chart, chart.Width() * 3 / 10);
  const int right = LineTop(chart, chart.Width() * 3 / 4);
  ASSERT_GE(left, 0);
  ASSERT_GE(right, 0);
  EXPECT_LT(left + chart.Height() / 4, right);
}

TEST(HistoryChart, ShowsTheLastFiftyGames) {
  std::vector<bool> results(70, true);
  std::fill(results.begin() + 20, results.end() - 1, false);  // 20 won, 49 lost, 1 won
  const std::vector<Ink> squares = Squares(RenderHistoryChart(Games(results)));
  ASSERT_EQ(squares.size(), 50u);
  EXPECT_EQ(std::count(squares.begin(), squares.end(), Ink::kLost), 49);
  EXPECT_EQ(squares.back(), Ink::kWon);
}

// The all-time rate (the dashed line and its figure) counts the games of a
// long record that were only counted, not kept.
TEST(HistoryChart, TheAllTimeRateCountsTheEarlierGames) {
  const std::vector<GameRecord> games = TenWonThenTenLost();  // 50 % on their own
  const GameTally earlier{30, 50};                            // 40 of 100 with them
  const std::string svg = HistoryChartSvg(games, kChartWidth, kChartHeight, earlier);
  EXPECT_NE(svg.find(">40%</text>"), std::string::npos) << svg;
  EXPECT_EQ(HistoryChartSvg(games).find(">40%</text>"), std::string::npos);
  EXPECT_NE(RenderHistoryChart(games, kChartWidth, kChartHeight, earlier),
            RenderHistoryChart(games));
}

TEST(HistoryChart, AnEmptyHistoryHasOnlyTheAxes) {
  const Bitmap chart = RenderHistoryChart({});
  ASSERT_EQ(chart.Width(), kChartWidth);
  int marked = 0, coloured = 0;
  for (int y = 0; y < chart.Height(); ++y) {
    for (int x = 0; x < chart.Width(); ++x) {
      const Colour c = chart.Pixel(x, y);
      coloured += InkOf(c) != Ink::kNeutral ? 1 : 0;
      marked += c != Rgb(255, 255, 255) ? 1 : 0;
    }
  }
  EXPECT_EQ(coloured, 0);
  EXPECT_GT(marked, 0);
}

TEST(HistoryChart, SizesOutOfRangeGiveNothing) {
  const std::vector<GameRecord> games = TenWonThenTenLost();
  const struct {
    int width, height;
    bool drawn;
  } cases[] = {{0, 0, false},      {-320, 140, false}, {159, 140, false}, {320, 79, false},
               {4097, 140, false}, {160, 80, true},    {640, 280, true},  {4096, 200, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const Bitmap chart = RenderHistoryChart(games, c.width, c.height);
    EXPECT_EQ(chart.Empty(), !c.drawn);
    EXPECT_EQ(HistoryChartSvg(games, c.width, c.height).empty(), !c.drawn);
    if (c.drawn) {
      EXPECT_EQ(chart.Width(), c.width);
      EXPECT_EQ(Squares(chart).size(), 20u);
    }
  }
}

TEST(HistoryChart, SvgIsAStandaloneDocumentOfTheSameSize) {
  const std::string svg = HistoryChartSvg(TenWonThenTenLost());
  EXPECT_TRUE(svg.starts_with("<?xml"));
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" height=\"140\" "
                     "viewBox=\"0 0 320 140\">"),
            std::string::npos);
  EXPECT_NE(svg.find(">100%</text>"), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

// rsvg-convert draws the SVG as a browser would: it must show what the PNG shows.
TEST(HistoryChart, SvgDrawsLikeThePng) {
  if (std::system("rsvg-convert --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "rsvg-convert is not installed (scripts/setup installs it)";
  }
  TempFolder folder;
  const std::vector<GameRecord> games = TenWonThenTenLost();
  std::string error;
  ASSERT_TRUE(SaveHistoryChart(games, folder.File("chart.svg"), error)) << error;
  const std::string command = "rsvg-convert -b white -o '" + (folder.File("svg.png")) + "' '" +
                              (folder.File("chart.svg")) + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const PictureLoad drawn = ReadPictureFile(folder.File("svg.png"));
  ASSERT_TRUE(drawn.ok()) << drawn.error;
  const Bitmap png = RenderHistoryChart(games);
  ASSERT_EQ(drawn.picture.Width(), png.Width());
  ASSERT_EQ(drawn.picture.Height(), png.Height());

  EXPECT_EQ(StripRow(drawn.picture), StripRow(png));
  EXPECT_EQ(Squares(drawn.picture), Squares(png));
  for (const int x : {60, 100, 160, 200, 240, 270}) {
    EXPECT_NEAR(LineTop(drawn.picture, x), LineTop(png, x), 1) << "column " << x;
  }
}

TEST(HistoryChart, SavesByTheNamesExtension) {
  TempFolder folder;
  const std::vector<GameRecord> games = TenWonThenTenLost();
  for (const char* name : {"chart.png", "CHART.PNG", "chart.svg", "Chart.Svg", "a.b.png"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.File(name);
    std::string error;
    ASSERT_TRUE(SaveHistoryChart(games, path, error)) << error;
    const std::string extension = std::filesystem::path(name).extension();
    if (extension == ".svg" || extension == ".Svg") {
      std::ifstream file(path);
      std::ostringstream text;
      text << file.rdbuf();
      EXPECT_EQ(text.str(), HistoryChartSvg(games));
    } else {
      const PictureLoad load = ReadPictureFile(path);
      ASSERT_TRUE(load.ok()) << load.error;
      EXPECT_EQ(load.picture, RenderHistoryChart(games));
    }
  }
  // Saving again replaces the file and leaves no temporary file behind.
  std::string error;
  ASSERT_TRUE(SaveHistoryChart({}, folder.File("chart.svg"), error));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 5);
}

TEST(HistoryChart, RefusesOtherNamesWithOneLine) {
  TempFolder folder;
  for (const std::string name : {"chart.jpg", "chart", "chart.png.txt", "png", "chart.svg/",
                                 "missing/chart.svg", "missing/chart.png", ".png/x"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(SaveHistoryChart(TenWonThenTenLost(), folder.File(name), error));
    EXPECT_NE(error, "");
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
}

}  // namespace
}  // namespace tallowin
