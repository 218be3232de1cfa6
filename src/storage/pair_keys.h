#pragma once
// The numbered keys of the stored pair list ("Source12", "Action12"), for the pair store and the
// merge of a save into the list as the file holds it now.

#include <cstddef>
#include <string>
#include <vector>

#include "storage/settings_store.h"

namespace dorvalin::pair_keys {

inline constexpr const char* kMru = "MRU";
inline constexpr size_t kMaxPairs = 32767;  // the pair lists hold 16-bit positions

// "Source" and 12 give "Source12".
std::string Numbered(const char* word, long long number);
// Reads a 32-bit decimal number ("12", "-1", "+3"); false for anything else.
bool ParseInt(const std::string& text, int& out);
// The stored pair count; a count lost or too long for 32 bits covers every pair that is there.
int ReadCount(const std::string& text);
// Splits "Source12" into the lower-case word and its number; false when it ends in no digits.
bool SplitNumbered(const std::string& key, std::string& word, unsigned long long& number);
// The pair numbers 1..count that have a Source key, ascending.
std::vector<size_t> StoredSourceNumbers(const IniData& data, int count);
// Stores `value` under [MRU] `key`, or deletes the key when `value` is empty.
void PutMru(IniData& data, const std::string& key, const std::string& value);

}  // namespace dorvalin::pair_keys
