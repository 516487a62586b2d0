/*
 * Checks the game history window against the code that supplies it: its text must equal
 * HistoryReport for the same history and moment, and its chart must look like what
 * RenderHistoryChart draws. Both tests build one fixed history, open the window on it, capture it
 * as a Bitmap and judge the pixels. Each takes now once for the history and the window, so the
 * ages of the games cannot shift between them.
 */
#include "ui/history_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "history/history_chart.h"
#include "temp_folder.h"
#include "wx_session.h"

namespace tallowin {
namespace {

// A known history: eight won games, then four lost, the last three today.
HistoryFile KnownHistory(std::chrono::system_clock::time_point now) {
  HistoryFile history;
  for (int i = 0; i < 12; ++i) {
    GameRecord game;
    game.won = i < 8;
    game.cardsLeft = game.won ? 0 : 5 + i;
    // Games 0 to 8 lie two days back, so game 8 is the one loss that is not recent; games 9, 10
    // and 11 finish 3, 2 and 1 minutes before now. The minutes shrink as i grows, which keeps the
    // list oldest first.
    game.finished =
        now - std::chrono::hours(24 * (12 - i > 3 ? 2 : 0)) - std::chrono::minutes(12 - i);
    history.games.push_back(game);
  }
  return history;
}

// The mean difference of two pictures of one size, per channel (0..255).
double MeanDifference(const Bitmap& a, const Bitmap& b) {
  // Reads b at a's coordinates, so the caller must first check that the sizes agree and are not
  // zero.
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const Colour p = a.Pixel(x, y), q = b.Pixel(x, y);
      sum += std::abs(RedOf(p) - RedOf(q)) + std::abs(GreenOf(p) - GreenOf(q)) +
             std::abs(BlueOf(p) - BlueOf(q));
    }
  }
  return sum / (3.0 * a.Width() * a.Height());
}

TEST(HistoryDialogTest, ShowsTheFiguresAndTheChart) {
  REQUIRE_WX();
  const auto now = std::chrono::system_clock::now();
  const HistoryFile history = KnownHistory(now);
  auto* box =
      new HistoryDialog(nullptr, history, "/home/ann/.local/state/tallowin/history.jsonl", now, 96);
  EXPECT_EQ(box->GetTitle(), "Game history");
  EXPECT_EQ(box->ReportText(), HistoryReport(history, now));
  EXPECT_NE(box->ReportText().find("All time: 12 games, 8 won, 4 lost"), std::string::npos);
  ASSERT_NE(box->Chart(), nullptr);
  EXPECT_EQ(box->Chart()->Size(), ChartSizeFor(1));
  EXPECT_EQ(box->Chart()->GetSize(), wxSize(kChartWidth, kChartHeight));

  const Bitmap shot = testing::CaptureWindow(box);
  ASSERT_FALSE(shot.Empty());
  EXPECT_FALSE(testing::SaveScreenshot(shot, "history-dialog").empty());
  // The chart's strip of games shows on the screen: green wins, red losses.
  int green = 0, red = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const Colour c = shot.Pixel(x, y);
      green += GreenOf(c) > 120 && RedOf(c) < 90 && BlueOf(c) < 120;
      red += RedOf(c) > 170 && GreenOf(c) < 80 && BlueOf(c) < 80;
    }
  // More than four pixels for each of the eight wins, and below for each of the four losses.
  EXPECT_GT(green, 8 * 4);
  EXPECT_GT(red, 4 * 4);
  box->Destroy();
}

// The window draws the chart as the PNG does, at the scale of the screen's
// dots per inch.
TEST(HistoryDialogTest, DrawsTheChartAsThePictureAtTheScreensScale) {
  REQUIRE_WX();
  const auto now = std::chrono::system_clock::now();
  const HistoryFile history = KnownHistory(now);
  const struct {
    int dpi;
    double scale;
  } cases[] = {{96, 1}, {120, 1.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    auto* box = new HistoryDialog(nullptr, history, "", now, c.dpi);
    ASSERT_EQ(box->Chart()->Size(), ChartSizeFor(c.scale));
    testing::CaptureWindow(box);
    const Bitmap shot = testing::CaptureWindow(box->Chart());
    const Bitmap picture = RenderHistoryChart(history.games, ChartSizeFor(c.scale));
    ASSERT_EQ(shot.Width(), picture.Width());
    ASSERT_EQ(shot.Height(), picture.Height());
    testing::SaveScreenshot(shot, "history-chart-" + std::to_string(c.dpi) + "dpi");
    // On a 100x100 picture this allows a summed difference below 3000: three pixels turned from
    // black to white (765 each) pass, four do not.
    EXPECT_LT(MeanDifference(shot, picture), 0.1);
    box->Destroy();
  }
}

}  // namespace
}  // namespace tallowin
