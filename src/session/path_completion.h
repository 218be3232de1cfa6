#pragma once
// Completion of a path typed in a field, against the file system.

#include <string>

namespace dorvalin {

// Returns whether a typed `text` is to be completed: longer than one character, not ending with
// the separator, ":" or "*", and holding no "*" or "?".
bool WantsCompletion(const std::string& text);

// Returns the completed text: the folder part of `text` followed by the first entry of that
// folder whose name starts with the typed name (exact case), with a separator when it is a
// folder; "" when nothing matches. "~/" means the home folder; a text without a separator is
// completed in the current folder.
std::string CompletePath(const std::string& text);

}  // namespace dorvalin
