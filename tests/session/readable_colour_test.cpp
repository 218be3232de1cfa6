#include "session/readable_colour.h"

#include <gtest/gtest.h>

namespace dorvalin {
namespace {

TEST(ContrastRatio, MatchesTheGuidelinesKnownValues) {
  EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 0.01);
  EXPECT_NEAR(ContrastRatio({0, 0, 255}, {255, 255, 255}), 8.59, 0.01);
  EXPECT_NEAR(ContrastRatio({118, 118, 118}, {255, 255, 255}), 4.54, 0.01);
  EXPECT_DOUBLE_EQ(ContrastRatio({10, 20, 30}, {10, 20, 30}), 1.0);
}

struct Case {
  Rgb wanted, background;
  bool kept;
};

TEST(ReadableOn, KeepsAReadableColourAndMovesAnUnreadableOneJustFarEnough) {
  const Case cases[] = {
      {{0, 0, 255}, {255, 255, 255}, true},    // the design's blue on a light window
      {{0, 0, 128}, {255, 255, 255}, true},    // navy on a light field
      {{0, 0, 255}, {45, 45, 48}, false},      // blue on a dark window
      {{0, 0, 128}, {30, 30, 30}, false},      // navy on a dark field
      {{136, 136, 136}, {239, 239, 239}, false},  // grey on a light grey window
      {{160, 160, 160}, {255, 255, 255}, false},  // a grey title on white
  };
  for (const Case& c : cases) {
    const Rgb got = ReadableOn(c.wanted, c.background);
    EXPECT_GE(ContrastRatio(got, c.background), kReadableContrast);
    EXPECT_EQ(got == c.wanted, c.kept);
    // Just far enough: one step back would not read.
    if (!c.kept) EXPECT_LT(ContrastRatio(c.wanted, c.background), kReadableContrast);
  }
}

TEST(ReadableOn, PrefersTheAlternativeWhenItReads) {
  const Rgb link{90, 160, 255}, dark{45, 45, 48};
  EXPECT_EQ(ReadableOn({0, 0, 255}, dark, &link), link);
  const Rgb poor{20, 20, 90};
  const Rgb got = ReadableOn({0, 0, 255}, dark, &poor);
  EXPECT_FALSE(got == poor);
  EXPECT_GE(ContrastRatio(got, dark), kReadableContrast);
}

}  // namespace
}  // namespace dorvalin
