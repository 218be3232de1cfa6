#pragma once
// The stored pair list and the main window's last state, on the settings store. This is the one
// place where the layout of the keys is fixed.

#include <string>
#include <utility>
#include <vector>

#include "storage/settings_store.h"

namespace dorvalin {

// The four editor fields, in the order of the design's cmbFile array.
enum Field { kSourceField = 0, kTargetField = 1, kExcludeField = 2, kDescriptionField = 3 };
constexpr int kFieldCount = 4;

// One stored pair: the four texts as typed, and its action (the Source list's item data).
struct PairEntry {
  std::string fields[kFieldCount];
  int action = 0;
  // The pair number it was loaded from or last stored under (0: not stored). Its options and
  // tick are read there in the store as this instance last read or wrote it.
  int storedNumber = 0;
  // Whether the pair was read from the store or stored by this instance, and its texts and
  // action as they were then: a save writes only what changed since (pair_merge.h).
  bool known = false;
  std::string before[kFieldCount];
  std::string beforeAction;  // as the file spelled it: one it cannot read is written anew

  const std::string& Source() const { return fields[kSourceField]; }
  const std::string& Target() const { return fields[kTargetField]; }
};

// The in-memory pair list: position p is pair p + 1 of the store.
using PairList = std::vector<PairEntry>;

// What LoadList reads besides the pairs.
struct LoadedState {
  PairList pairs;
  std::string fields[kFieldCount];  // [Settings] Source, Target, Exclude, Description
  int found = -1;                   // the last stored pair equal to the kept source and target
  int action = 0;
  bool updateByDate = true;
  bool readOnly = false;
  bool noDateCompare = false;
  bool extendedMode = true;
};

// Reads the pair list and the last state (reloading the store first). Pairs with an empty Source
// are dropped and the later ones move up.
LoadedState LoadList(SettingsStore& store);

// What a save of the list applies besides its pairs' own changes.
struct PairListChanges {
  // Source and target of pairs this instance deleted.
  std::vector<std::pair<std::string, std::string>> deleted;
  // Whether this instance's order of its pairs replaces the file's.
  bool reordered = false;
};

// Stores the pair list in one locked write that merges (pair_merge.h): the texts and actions this
// instance changed since it read or stored each pair, its new pairs at the top, `changes`; every
// other pair of the file stays with its own values, tick and options, renumbered 1..Count, and
// numbered keys above Count go. Marks every pair as stored, under its new number.
bool StorePairList(SettingsStore& store, PairList& pairs, const PairListChanges& changes = {});

// StorePairList, then the four field texts to [Settings] (stored even when empty).
bool SavePairs(SettingsStore& store, PairList& pairs, const std::string fields[kFieldCount]);

// Stores `value` under [MRU] `key`, or deletes the key when `value` is empty.
bool SaveMruValue(SettingsStore& store, const std::string& key, const std::string& value);

// Stores the two per-pair options of the stored pair with exactly this source and target, as
// the file holds it now, in one write; false when the file has no such pair.
bool SavePairOptionValues(SettingsStore& store, const std::string& source,
                          const std::string& target, bool updateNewer, bool readOnly);

// Per-pair values of stored pair `number` (1-based).
bool ReadUpdateNewer(const SettingsStore& store, int number);  // default true
bool ReadPairReadOnly(const SettingsStore& store, int number);  // default false
bool ReadSelected(const SettingsStore& store, int number);      // default true

// Returns the first position whose source equals `source` and, unless `target` is empty, whose
// target equals `target` (paths compare exactly on Linux); -1 when none.
int GetPairIndex(const PairList& pairs, const std::string& source, const std::string& target);

// Returns the first position whose `field` text equals `text` ignoring case, or pairs.size().
size_t FindListItem(const PairList& pairs, Field field, const std::string& text);
// Returns the first position whose `field` text contains `text` ignoring case, or pairs.size();
// an empty text is found in the first entry that is not empty.
size_t FindListItemContaining(const PairList& pairs, Field field, const std::string& text);

// Proposes a description: the action's name, a blank and the last name of the path ("Publish
// Docs" for /data/Docs/), trimmed.
std::string MakeDescription(const std::string& actionName, const std::string& path);

// Reads a stored boolean: "1"/"0", "True"/"False" in any case, else `fallback`.
bool ParseBool(const std::string& text, bool fallback);

}  // namespace dorvalin
