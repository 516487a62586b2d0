#include <gtest/gtest.h>

#include "ui/history_dialog.h"

namespace tallowin {
namespace {

// The chart grows with the dots per inch, but never below its size at 96 nor
// beyond the largest scale it draws at.
TEST(HistoryChartScale, FollowsTheDotsPerInch) {
  const struct {
    int dpi;
    double scale;
  } cases[] = {{1, 1}, {72, 1}, {96, 1}, {120, 1.25}, {144, 1.5}, {192, 2}, {384, 4}, {1000, 4}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ChartScaleFor(c.dpi), c.scale) << c.dpi;
}

}  // namespace
}  // namespace tallowin
