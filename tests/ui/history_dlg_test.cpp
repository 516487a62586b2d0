/*
 * Checks CHistoryDlg on a fixed history: its title, its text against HistoryReport for the same
 * moment, and its chart, first as a picture of the expected size and then as coloured pixels in a
 * capture of the whole window.
 */
#include "ui/history_dlg.h"

#include <gtest/gtest.h>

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
    // Games 0 to 8 finish two days and 12 to 4 minutes before now, the last three only 3, 2 and 1
    // minutes before it, so the list runs from oldest to newest.
    game.finished =
        now - std::chrono::hours(24 * (12 - i > 3 ? 2 : 0)) - std::chrono::minutes(12 - i);
    history.games.push_back(game);
  }
  return history;
}

TEST(HistoryDialogTest, ShowsTheFiguresAndTheChart) {
  REQUIRE_WX();
  const auto now = std::chrono::system_clock::now();
  const HistoryFile history = KnownHistory(now);
  auto* box =
      new CHistoryDlg(nullptr, history, "/home/ann/.local/state/tallowin/history.jsonl", now);
  EXPECT_EQ(box->GetTitle(), "Game history");
  EXPECT_EQ(box->ReportText(), HistoryReport(history, now));
  EXPECT_NE(box->ReportText().find("All time: 12 games, 8 won, 4 lost"), std::string::npos);
  // The size below means something only for a valid picture, so the test stops here without one.
  ASSERT_TRUE(box->Chart().IsOk());
  EXPECT_EQ(box->Chart().GetSize(), wxSize(kChartWidth, kChartHeight));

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
  // Above 32 pixels for eight wins and 16 for four losses, so a stray dot of the colour is not
  // enough.
  EXPECT_GT(green, 8 * 4);
  EXPECT_GT(red, 4 * 4);
  box->Destroy();
}

}  // namespace
}  // namespace tallowin
