#pragma once
// Letter case folded the way file systems that ignore it fold it (vfat, exFAT, a case-folding
// folder): beyond ASCII too, so that "Ä.txt" and "ä.txt" are known to name one file there.

#include <string>

namespace dorvalin {

// `text` (UTF-8) with its letters folded; names that are not UTF-8 may fold alike, so a caller
// that must tell two files apart asks the file system too.
std::string CaseFolded(const std::string& text);

}  // namespace dorvalin
