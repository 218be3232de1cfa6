#pragma once
// Texts of the main window that follow from the state: the action descriptions, the elapsed time.

#include <cstdint>
#include <string>

namespace dorvalin {

// The description shown beside the action list; two lines joined by a line feed where the action
// has two. Empty for a number outside 0..9.
std::string GetActionDescription(int action);

// "60 Secs", "1 Mins 1 Secs", "60 Mins 0 Secs", "1 Hours 0 Mins".
std::string ElapsedText(int64_t seconds);

}  // namespace dorvalin
