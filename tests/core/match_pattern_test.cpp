#include <gtest/gtest.h>

#include "core/path_helpers.h"

namespace dorvalin {
namespace {

struct Case {
  const char* text;
  const char* pattern;
  bool exact;       // result with exact case
  bool ignoreCase;  // result ignoring case
};

TEST(MatchPattern, PatternLanguage) {
  const Case cases[] = {
      {"", "", true, true},
      {"", "*", true, true},
      {"", "?", false, false},
      {"abc", "abc", true, true},
      {"abc", "ab", false, false},
      {"ab", "abc", false, false},
      {"abc", "a?c", true, true},
      {"ac", "a?c", false, false},
      {"abc", "*", true, true},
      {"abc", "a*", true, true},
      {"abc", "*c", true, true},
      {"abc", "*b", false, false},
      {"abc", "a*b*c", true, true},
      {"aXbXc", "a*b*c", true, true},
      {"abcbc", "*bc", true, true},
      {"mississippi", "m*iss*ppi", true, true},
      {"mississippi", "m*iss*ppx", false, false},
      {"file7.txt", "file#.txt", true, true},
      {"fileX.txt", "file#.txt", false, false},
      {"file17.txt", "file#.txt", false, false},
      {"b", "[abc]", true, true},
      {"d", "[abc]", false, false},
      {"m", "[a-z]", true, true},
      {"M", "[a-z]", false, true},
      {"5", "[a-z]", false, false},
      {"d", "[!abc]", true, true},
      {"a", "[!abc]", false, false},
      {"A", "[!abc]", true, false},
      {"-", "[a-]", true, true},
      {"x", "[!]", true, true},
      {"ab", "a[]b", true, true},  // the empty set stands for the empty string
      {"[", "[", true, true},      // an unclosed bracket stands for itself
      {"*", "[*]", true, true},
      {"a.TMP", "*.tmp", false, true},
      {"C/d/temp/", "*/temp/", true, true},
      {"C/d/temp", "*/temp/", false, false},
      {"/x/nrpe/", "*/nrpe/*", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchPattern(c.text, c.pattern), c.exact) << c.text << " ~ " << c.pattern;
    EXPECT_EQ(MatchPattern(c.text, c.pattern, true), c.ignoreCase)
        << c.text << " ~ " << c.pattern << " ignoring case";
  }
}

TEST(MatchPattern, MultiByteCharactersCountOnce) {
  const std::string e = "\xc3\xa9";  // é
  EXPECT_TRUE(MatchPattern(e, "?"));
  EXPECT_FALSE(MatchPattern(e, "??"));
  EXPECT_TRUE(MatchPattern("caf" + e, "caf?"));
  EXPECT_TRUE(MatchPattern(e, "[" + e + "x]"));
  EXPECT_FALSE(MatchPattern(e, "[!" + e + "]"));
  EXPECT_TRUE(MatchPattern("x" + e + "y", "*?y"));
  EXPECT_TRUE(MatchPattern("\xe2\x82\xac", "[\xc2\xa0-\xef\xbf\xbf]"));  // a range of code points
  // Bytes that are not UTF-8 are characters of their own and match themselves.
  EXPECT_TRUE(MatchPattern("\xff\xfe", "??"));
  EXPECT_TRUE(MatchPattern("a\xff", "a\xff"));
  EXPECT_FALSE(MatchPattern("a\xfe", "a\xff"));
  EXPECT_TRUE(MatchPattern("\xc3", "?"));  // a cut sequence is one byte
  // A star takes whole characters, so a lone byte never matches the tail of one.
  EXPECT_FALSE(MatchPattern(e, "*\xa9"));
  EXPECT_FALSE(MatchPattern("x" + e, "*[\xa9]"));
}

TEST(MatchPattern, ManyStarsDoNotBacktrackWithoutEnd) {
  const std::string as(20000, 'a');
  EXPECT_FALSE(MatchPattern(as, "*a*a*a*a*a*b"));
  EXPECT_TRUE(MatchPattern(as + "b", "*a*a*a*a*a*b"));
  EXPECT_FALSE(MatchPattern(as, "*?*?*?*?*?*?*?*?*b"));
}

}  // namespace
}  // namespace dorvalin
