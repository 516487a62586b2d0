#include "history/history_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The row of the dashed all-time line: the one with the most dark grey
// pixels (labels are dark grey too, but no text row is as long and dense).
int DashRow(const Bitmap& chart) {
  int best = -1, bestCount = 0;
  for (int y = 0; y < chart.Height(); ++y) {
    int count = 0;
    for (int x = 0; x < chart.Width(); ++x) {
      const Colour c = chart.Pixel(x, y);
      count += InkOf(c) == Ink::kNeutral && std::max({RedOf(c), GreenOf(c), BlueOf(c)}) < 170;
    }
    if (count > bestCount) best = y, bestCount = count;
  }
  return best;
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

// The all-time rate (the dashed line) counts the games of a long record that
// were only counted, not kept. The running rate of these games goes from
// 100 % down to 0, which gives the plot's scale.
TEST(HistoryChart, TheAllTimeRateCountsTheEarlierGames) {
  const std::vector<GameRecord> games = TenWonThenTenLost();  // 50 % on their own
  const GameTally earlier{30, 50};                            // 40 of 100 with them
  const Bitmap alone = RenderHistoryChart(games);
  int top = alone.Height(), bottom = -1;
  for (int x = 0; x < alone.Width(); ++x) {
    const int y = LineTop(alone, x);
    if (y >= 0) top = std::min(top, y), bottom = std::max(bottom, y);
  }
  ASSERT_GT(bottom - top, alone.Height() / 3);
  const double middle = (top + bottom) / 2.0 + 1;  // the line is 2 pixels thick
  EXPECT_NEAR(DashRow(alone), middle, 1.5);
  EXPECT_NEAR(DashRow(RenderHistoryChart(games, ChartSizeFor(1), earlier)),
              middle + (bottom - top) / 10.0, 1.5);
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
    ChartSize size;
    bool drawn;
  } cases[] = {
      {{0, 0, 1}, false},        {{-480, 220, 1}, false},    {{239, 220, 1}, false},
      {{480, 119, 1}, false},    {{4097, 220, 1}, false},    {{480, 4097, 1}, false},
      {{480, 220, 0.4}, false},  {{480, 220, 4.5}, false},   {{480, 220, -1}, false},
      {{299, 275, 1.25}, false}, {{480, 220, NAN}, false},   {{240, 120, 1}, true},
      {{640, 280, 1}, true},     {{4096, 200, 1}, true},     {{120, 60, 0.5}, true},
      {{300, 150, 1.25}, true},  {ChartSizeFor(1.25), true}, {ChartSizeFor(4), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height) + " at " +
                 std::to_string(c.size.scale));
    const Bitmap chart = RenderHistoryChart(games, c.size);
    EXPECT_EQ(chart.Empty(), !c.drawn);
    EXPECT_EQ(HistoryChartSvg(games, c.size).empty(), !c.drawn);
    if (c.drawn) {
      EXPECT_EQ(chart.Width(), c.size.width);
      EXPECT_EQ(chart.Height(), c.size.height);
      EXPECT_EQ(Squares(chart).size(), 20u);
    }
  }
}

// The height of the topmost label on the left ("100 %"), in rows of dark ink.
int TopLabelHeight(const Bitmap& chart) {
  int first = -1;
  for (int y = 0; y < chart.Height(); ++y) {
    bool ink = false;
    for (int x = 0; x < chart.Width() / 12 && !ink; ++x) {
      const Colour c = chart.Pixel(x, y);
      ink = InkOf(c) == Ink::kNeutral && std::max({RedOf(c), GreenOf(c), BlueOf(c)}) < 170;
    }
    if (ink && first < 0) first = y;
    if (!ink && first >= 0) return y - first;
  }
  return 0;
}

// Figures stand at least 7 pixels tall at 96 dots per inch, and the text and
// the marks grow with the scale (1.25 at 120 dots per inch).
TEST(HistoryChart, LabelsAreLegibleAndGrowWithTheScale) {
  const std::vector<GameRecord> games = TenWonThenTenLost();
  const Bitmap normal = RenderHistoryChart(games);
  const Bitmap large = RenderHistoryChart(games, ChartSizeFor(1.25));
  EXPECT_EQ(large.Width(), 600);
  EXPECT_EQ(large.Height(), 275);
  const int text = TopLabelHeight(normal);
  EXPECT_GE(text, 7);
  EXPECT_NEAR(TopLabelHeight(large), text * 1.25, 1.0);

  const auto markWidth = [](const Bitmap& chart) {
    const int y = StripRow(chart);
    int width = 0;
    for (int x = 0; x < chart.Width() && (width == 0 || InkOf(chart.Pixel(x, y)) == Ink::kWon);
         ++x) {
      width += InkOf(chart.Pixel(x, y)) == Ink::kWon ? 1 : 0;
    }
    return width;
  };
  EXPECT_EQ(markWidth(normal), 8);
  EXPECT_EQ(markWidth(large), 10);
}

TEST(HistoryChart, SvgIsAStandaloneDocumentOfTheSameSize) {
  const std::vector<GameRecord> games = TenWonThenTenLost();
  const std::string svg = HistoryChartSvg(games);
  EXPECT_TRUE(svg.starts_with("<?xml"));
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(svg.find(" width=\"480px\" height=\"220px\" viewBox=\"0 0 480 220\""),
            std::string::npos)
      << svg.substr(0, 400);
  // Text as outlines, which need no fonts where the document is opened.
  EXPECT_EQ(svg.find("<text"), std::string::npos);
  EXPECT_NE(svg.find("<symbol"), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  // The same chart is the same document, whatever was drawn before it.
  EXPECT_FALSE(RenderHistoryChart(games).Empty());
  EXPECT_EQ(HistoryChartSvg(games), svg);
}

// rsvg-convert draws the SVG as a browser would: it must show what the PNG
// shows, at the same places, and differ from it only by the anti-aliasing.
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
  EXPECT_EQ(DashRow(drawn.picture), DashRow(png));
  EXPECT_EQ(TopLabelHeight(drawn.picture), TopLabelHeight(png));
  for (const int x : {60, 100, 160, 200, 240, 300, 360, 420}) {
    EXPECT_NEAR(LineTop(drawn.picture, x), LineTop(png, x), 1) << "column " << x;
  }
  double sum = 0;
  int most = 0;
  for (int y = 0; y < png.Height(); ++y) {
    for (int x = 0; x < png.Width(); ++x) {
      const Colour a = png.Pixel(x, y), b = drawn.picture.Pixel(x, y);
      for (const int difference : {std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                                   std::abs(BlueOf(a) - BlueOf(b))}) {
        sum += difference;
        most = std::max(most, difference);
      }
    }
  }
  EXPECT_LT(sum / (3.0 * png.Width() * png.Height()), 0.5);
  EXPECT_LE(most, 16);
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
