#include <gtest/gtest.h>

#include "platform/grid/ColumnShare.h"

using namespace mercalis;

namespace {

TEST(ShareWidths, TheWidestGiveWayFirst) {
  const struct {
    std::vector<int> wanted;
    int room;
    std::vector<int> widths;
  } cases[] = {
      {{100, 200, 300}, 700, {100, 200, 300}},  // room to spare: what each wants
      {{100, 200, 300}, 600, {100, 200, 300}},  // exactly
      {{100, 200, 300}, 500, {100, 200, 200}},  // the widest alone gives way
      {{100, 200, 300}, 360, {100, 130, 130}},  // the two widest share what is left
      {{100, 100, 100}, 150, {50, 50, 50}},     // an equal share
      {{100, 100, 100}, 30, {30, 30, 30}},      // never below the least: the grid scrolls
      {{20, 300}, 100, {20, 80}},               // a narrow column keeps its width
      {{}, 100, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(shareWidths(c.wanted, c.room), c.widths) << c.room;
}

}  // namespace
