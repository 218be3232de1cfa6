#pragma once
// The texts of the whole run's figures: the terminal's status line and the window's bytes
// caption, from one set of rules.

#include <cstddef>
#include <string>

#include "core/progress_display.h"

namespace dorvalin {

// Percent of the bytes (of the items when the lists hold no bytes), 0 to 100, rounded down.
int OverallPercent(const OverallProgress& figures);
// Bytes per second since the first file, or -1 before half a second has passed.
double OverallSpeed(const OverallProgress& figures);
// The time left at the present speed as "1:05:09" or "4:07"; "--:--" while it is not known.
std::string OverallTimeLeft(const OverallProgress& figures);
// "1.2GB of 2.9GB" (the window's caption).
std::string OverallBytes(const OverallProgress& figures);

// The status line: phase, percent, bytes done of the total, speed, time left, items done of the
// total and the current file (escaped as report lines are), at most `width` characters; the
// file's name loses its start first, so its own name stays.
std::string ProgressLineText(const OverallProgress& figures, size_t width);

// The number of characters (code points) of UTF-8 `text`.
size_t TextWidth(const std::string& text);

}  // namespace dorvalin
