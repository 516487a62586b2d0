#include "app/layout.h"

#include <gtest/gtest.h>

namespace tallowin {
namespace {

TEST(LargeFontTest, WindowSizeByDotsPerInch) {
  struct Case {
    int dpi;
    std::optional<Point> size;
  };
  const Case cases[] = {
      {96, std::nullopt},                        // the standard: the template's size
      {97, {{233, 387}}},                        // s = 194, the first large setting
      {120, {{233, 387}}},                       // f = 1.18
      {121, {{233, 396}}},                       // s = 242: f = 1.21
      {144, {{233, 396}}}, {145, {{233, 455}}},  // s = 290: f = 1.39
      {192, {{233, 455}}},
  };
  for (const Case& c : cases) EXPECT_EQ(LargeFontWindowSize(2 * c.dpi), c.size) << c.dpi;
}

}  // namespace
}  // namespace tallowin
