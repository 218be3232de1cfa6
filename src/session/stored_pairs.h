#pragma once
// The pair list window's own view of the stored pairs: every per-pair value read by stored
// number, and the write-back of the whole list in list order when the window closes.

#include <map>
#include <string>
#include <vector>

#include "storage/pair_merge.h"
#include "storage/settings_store.h"

namespace dorvalin {

// The values of one stored pair that the list does not show (its source is the entry's text).
struct PairValues {
  std::string target, exclude, description;
  int action = 0;
  int updateNewer = 1;
  int readOnly = 0;
};

// One listed pair as read from the store.
struct StoredPair {
  int number = 0;  // k of the numbered keys
  std::string source;
  bool selected = true;
};

struct StoredPairs {
  int count = 0;                     // "Count" as stored (N)
  std::vector<StoredPair> listed;    // pairs with a source, in number order
  std::map<int, PairValues> values;  // by stored number, for every listed pair
  // The eight keys of every listed pair as the file spelled them, for the merge of a write-back.
  std::map<int, PairRecord> stored;
};

// Reads "Count" and pairs 1..Count of [MRU], reloading the store first. A pair without a source
// is not listed. Absent or unreadable values give the defaults.
StoredPairs ReadStoredPairs(SettingsStore& store);

// One entry of the list as it is written back: its source, its tick and its values.
struct PairRow {
  std::string source;
  bool selected = true;
  const PairValues* values = nullptr;  // nullptr: the defaults
  int number = 0;  // the stored number it was read under (0: not read from the store)
};

// Writes the list back in one locked write that merges (storage/pair_merge.h): what changed
// between `loaded` (as ReadStoredPairs gave it) and `rows` (pairs deleted, moved, or with
// other values or ticks) is applied to the list as the file holds it now, where pairs that other
// instances stored meanwhile stay with their own values; then "Count" and "SelCount", and the
// numbered keys above the new count go. Returns false when it could not be written.
bool WriteBackPairs(SettingsStore& store, const StoredPairs& loaded,
                    const std::vector<PairRow>& rows);

}  // namespace dorvalin
