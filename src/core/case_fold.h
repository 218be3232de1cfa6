#pragma once
// Letter case folded the way file systems that ignore it fold it (vfat, exFAT, a case-folding
// folder): beyond ASCII too, so that "Ä.txt" and "ä.txt" are known to name one file there.
// Their tables differ (exFAT's upper-cases "ı" to "I", a case-folding folder takes a name's
// composed and decomposed spellings alike), so the fold takes in all of them: names it makes
// alike may still be two files, never the other way round.

#include <string>

namespace dorvalin {

// `text` (UTF-8) decomposed, upper-cased and case folded; names that are not UTF-8 may fold
// alike, so a caller that must tell two files apart asks the file system too.
std::string CaseFolded(const std::string& text);

}  // namespace dorvalin
