#pragma once
// The tests' own reading of a .trashinfo Path= value, written apart from the program's encoder
// so that the two are checked against each other: %XX becomes the byte XX, the rest stays.

#include <string>

namespace dorvalin::testing {

inline std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace dorvalin::testing
