#pragma once
// Splitting and searching plain text.

#include <string>
#include <vector>

namespace dorvalin {

enum class Compare { Exact, IgnoreCase };

// Returns the 1-based position of the first `delimiter` at or after `start` in `text`, 0 when
// absent or when the delimiter is empty. IgnoreCase folds ASCII letters.
size_t FindText(size_t start, const std::string& text, const std::string& delimiter, Compare mode);

// Cuts `text` at every `delimiter`: "a;;b" gives a, "", b; "a;" gives a, ""; "" gives one "".
std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter,
                                   Compare mode);

// Case-insensitive (ASCII) equality and containment, for plain texts: switches, descriptions.
bool EqualsIgnoreCase(const std::string& a, const std::string& b);
bool ContainsIgnoreCase(const std::string& text, const std::string& part);
std::string Trim(const std::string& text);

}  // namespace dorvalin
