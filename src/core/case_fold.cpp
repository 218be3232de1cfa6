#include "core/case_fold.h"

#include <QString>

#include <algorithm>

namespace dorvalin {

std::string CaseFolded(const std::string& text) {
  // Most names are ASCII: folded without a round trip through UTF-16.
  if (std::all_of(text.begin(), text.end(), [](char c) { return (unsigned char)c < 0x80; })) {
    std::string folded = text;
    for (char& c : folded)
      if (c >= 'A' && c <= 'Z') c = char(c + ('a' - 'A'));
    return folded;
  }
  return QString::fromUtf8(text.data(), qsizetype(text.size()))
      .normalized(QString::NormalizationForm_D)
      .toUpper()
      .toCaseFolded()
      .toStdString();
}

}  // namespace dorvalin
