#include "core/text_helpers.h"

#include <gtest/gtest.h>

namespace dorvalin {
namespace {

using Pieces = std::vector<std::string>;

TEST(TextHelpers, SplitText) {
  struct Case {
    std::string text, delimiter;
    Pieces pieces;
  } cases[] = {
      {"a;;b", ";", {"a", "", "b"}},
      {"a;", ";", {"a", ""}},
      {";a", ";", {"", "a"}},
      {"", ";", {""}},
      {";", ";", {"", ""}},
      {"abc", ";", {"abc"}},
      {"abc", "", {"abc"}},
      {"a--b--", "--", {"a", "b", ""}},
      {"a---b", "--", {"a", "-b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitText(c.text, c.delimiter, Compare::Exact), c.pieces)
      << c.text;
  EXPECT_EQ(SplitText("xANDyandz", "and", Compare::IgnoreCase), (Pieces{"x", "y", "z"}));
  EXPECT_EQ(SplitText("xANDyandz", "and", Compare::Exact), (Pieces{"xANDy", "z"}));
}

TEST(TextHelpers, FindText) {
  EXPECT_EQ(FindText(1, "abcabc", "bc", Compare::Exact), 2u);
  EXPECT_EQ(FindText(3, "abcabc", "bc", Compare::Exact), 5u);
  EXPECT_EQ(FindText(6, "abcabc", "bc", Compare::Exact), 0u);
  EXPECT_EQ(FindText(1, "abc", "", Compare::Exact), 0u);
  EXPECT_EQ(FindText(99, "abc", "a", Compare::Exact), 0u);
  EXPECT_EQ(FindText(1, "xyZAB", "zab", Compare::IgnoreCase), 3u);
  EXPECT_EQ(FindText(1, "xyZAB", "zab", Compare::Exact), 0u);
}

TEST(TextHelpers, FindTextAcrossAWindowBorder) {
  // The delimiter stands across position 64,000 of a text of 200,000 characters.
  for (size_t at : {63995u, 63998u, 63999u, 64000u, 64001u, 128000u, 199997u}) {
    std::string text(200000, 'x');
    text.replace(at - 1, 4, "<;;>");
    EXPECT_EQ(FindText(1, text, "<;;>", Compare::Exact), at);
    EXPECT_EQ(FindText(1, text, "<;;>", Compare::IgnoreCase), at);
    EXPECT_EQ(FindText(at, text, "<;;>", Compare::Exact), at);
    EXPECT_EQ(FindText(at + 1, text, "<;;>", Compare::Exact), 0u);
  }
}

TEST(TextHelpers, PlainTextComparisons) {
  EXPECT_TRUE(EqualsIgnoreCase("--Publish", "--PUBLISH"));
  EXPECT_FALSE(EqualsIgnoreCase("abc", "abcd"));
  EXPECT_TRUE(ContainsIgnoreCase("My Photos", "photo"));
  EXPECT_TRUE(ContainsIgnoreCase("x", ""));
  EXPECT_FALSE(ContainsIgnoreCase("My Photos", "video"));
  EXPECT_EQ(Trim("  a b \t"), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("x"), "x");
}

}  // namespace
}  // namespace dorvalin
