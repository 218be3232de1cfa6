#include "core/text_helpers.h"

#include <algorithm>

namespace dorvalin {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

bool SameIgnoringCase(char a, char b) { return FoldAscii(a) == FoldAscii(b); }

}  // namespace

size_t FindText(size_t start, const std::string& text, const std::string& delimiter,
                Compare mode) {
  if (delimiter.empty()) return 0;
  const size_t from = start == 0 ? 0 : start - 1;
  if (from > text.size()) return 0;
  // One search over the whole text gives the position that searching it in overlapping windows
  // would give, without the windows.
  size_t found;
  if (mode == Compare::Exact) {
    found = text.find(delimiter, from);
  } else {
    auto it = std::search(text.begin() + from, text.end(), delimiter.begin(), delimiter.end(),
                          SameIgnoringCase);
    found = it == text.end() ? std::string::npos : static_cast<size_t>(it - text.begin());
  }
  return found == std::string::npos ? 0 : found + 1;
}

std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter,
                                   Compare mode) {
  std::vector<std::string> pieces;
  size_t start = 1;
  while (size_t p = FindText(start, text, delimiter, mode)) {
    pieces.push_back(text.substr(start - 1, p - start));
    start = p + delimiter.size();
  }
  pieces.push_back(text.substr(std::min(start - 1, text.size())));
  return pieces;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameIgnoringCase);
}

bool ContainsIgnoreCase(const std::string& text, const std::string& part) {
  return part.empty() || FindText(1, text, part, Compare::IgnoreCase) != 0;
}

std::string Trim(const std::string& text) {
  const char* const kBlanks = " \t";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace dorvalin
