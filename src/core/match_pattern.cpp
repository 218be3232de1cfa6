// The wildcard matcher of exclude pieces and file patterns. Every token but `*` takes exactly one
// character, so the classic greedy algorithm with one saved star position is exact and needs at
// most (text length x pattern length) steps: no pattern can make it backtrack exponentially.

#include "core/path_helpers.h"
#include "core/utf8_char.h"

namespace dorvalin {
namespace {

using utf8::DecodeChar;

uint32_t FoldAscii(uint32_t c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
uint32_t SwapAsciiCase(uint32_t c) {
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  if (c >= 'a' && c <= 'z') return c - ('a' - 'A');
  return c;
}

// Returns whether `c` is in the set written between `begin` and `end` of the pattern ("abc",
// "a-z"; a '-' first or last stands for itself).
bool InSet(const std::string& pattern, size_t begin, size_t end, uint32_t c) {
  size_t i = begin;
  while (i < end) {
    uint32_t low;
    i += DecodeChar(pattern, i, low);
    if (i + 1 < end && pattern[i] == '-') {
      uint32_t high;
      i += 1;
      i += DecodeChar(pattern, i, high);
      if (c >= low && c <= high) return true;
    } else if (c == low) {
      return true;
    }
  }
  return false;
}

// Matches the token at pattern[p] (not '*') against the character at text[t] (t may be at the
// end: only the empty set "[]" matches nothing). On success sets the positions after both.
bool MatchToken(const std::string& text, size_t t, const std::string& pattern, size_t p,
                bool ignoreCase, size_t& pNext, size_t& tNext) {
  const char token = pattern[p];
  if (token == '[' && p + 1 < pattern.size() && pattern[p + 1] == ']') {
    pNext = p + 2;  // "[]" stands for the empty string
    tNext = t;
    return true;
  }
  if (t >= text.size()) return false;
  uint32_t c;
  const size_t length = DecodeChar(text, t, c);
  tNext = t + length;
  if (token == '?') {
    pNext = p + 1;
    return true;
  }
  if (token == '#') {
    pNext = p + 1;
    return c >= '0' && c <= '9';
  }
  if (token == '[') {
    const bool negate = p + 1 < pattern.size() && pattern[p + 1] == '!';
    const size_t begin = p + (negate ? 2 : 1);
    const size_t close = pattern.find(']', begin);
    if (close != std::string::npos) {
      pNext = close + 1;
      bool in = InSet(pattern, begin, close, c);
      if (!in && ignoreCase) in = InSet(pattern, begin, close, SwapAsciiCase(c));
      return in != negate;
    }
    // An unclosed '[' stands for itself.
  }
  uint32_t want;
  pNext = p + DecodeChar(pattern, p, want);
  return want == c || (ignoreCase && FoldAscii(want) == FoldAscii(c));
}

bool IsEmptySet(const std::string& pattern, size_t p) {
  return pattern[p] == '[' && p + 1 < pattern.size() && pattern[p + 1] == ']';
}

}  // namespace

bool MatchPattern(const std::string& text, const std::string& pattern, bool ignoreCase) {
  const size_t n = text.size(), m = pattern.size();
  size_t p = 0, t = 0;
  size_t starP = std::string::npos, starT = 0;
  while (t < n) {
    if (p < m && pattern[p] == '*') {
      while (p < m && pattern[p] == '*') ++p;
      starP = p;
      starT = t;
      continue;
    }
    size_t pNext, tNext;
    if (p < m && MatchToken(text, t, pattern, p, ignoreCase, pNext, tNext)) {
      p = pNext;
      t = tNext;
      continue;
    }
    if (starP == std::string::npos) return false;
    // Let the last star take one more character and try the rest again.
    starT += utf8::CharLength(text, starT);
    t = starT;
    p = starP;
  }
  while (p < m && (pattern[p] == '*' || IsEmptySet(pattern, p))) p += pattern[p] == '*' ? 1 : 2;
  return p == m;
}

}  // namespace dorvalin
