// The pair list and the last editor state on the settings store: [Settings] holds the editor's
// texts and options, [MRU] the pairs under numbered keys (Source1, Action1, Select1, ...).

#include "storage/pair_store.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/path_helpers.h"
#include "core/text_helpers.h"
#include "storage/pair_keys.h"
#include "storage/pair_merge.h"

namespace dorvalin {

namespace {

constexpr const char* kSettings = "Settings";
using pair_keys::kMru;
using pair_keys::kMaxPairs;
const char* const kFieldKeys[kFieldCount] = {"Source", "Target", "Exclude", "Description"};
// The per-pair values the list itself does not hold; they follow their pair to its new number.
const char* const kCarriedKeys[] = {"UpdateNewer", "ReadOnly", "Select"};
const char* const kNumberedKeys[] = {"Source", "Target",      "Exclude",  "Description",
                                     "Action", "UpdateNewer", "ReadOnly", "Select"};

}  // namespace

namespace pair_keys {

std::string Numbered(const char* word, long long number) { return word + std::to_string(number); }

// Reads a 32-bit decimal number ("12", "-1", "+3"); false for anything else.
bool ParseInt(const std::string& text, int& out) {
  std::string t = Trim(text);
  size_t digits = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (t.size() == digits) return false;
  for (size_t i = digits; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
  }
  long long value = std::strtoll(t.c_str(), nullptr, 10);
  if (value < INT_MIN || value > INT_MAX) return false;
  out = static_cast<int>(value);
  return true;
}

// The stored pair count. A file cut short may have lost its Count line, which is written after
// the first pair's keys, and a count too long for 32 bits is still a count: both cover every pair
// that is there, which the next save would otherwise delete. Other text counts no pair.
int ReadCount(const std::string& text) {
  const std::string t = Trim(text);
  int count = 0;
  if (t.empty()) return INT_MAX;
  if (ParseInt(t, count)) return count;
  const bool digits = t.find_first_not_of("0123456789", t[0] == '+' ? 1 : 0) == std::string::npos;
  return digits && t != "+" ? INT_MAX : 0;
}

// A stored action number is kept as it is, one outside the ten actions too: the driver runs
// nothing for it, and the next save keeps it for the user to mend. Text that is no number
// keeps the default.
int ReadAction(const std::string& text) {
  int value = 0;
  return ParseInt(text, value) ? value : 0;
}

// Splits "Source12" into the lower-case word and its number; false when it ends in no digits.
// A number too long for 64 bits reads as the largest number.
bool SplitNumbered(const std::string& key, std::string& word, unsigned long long& number) {
  size_t end = key.size();
  size_t start = end;
  while (start > 0 && key[start - 1] >= '0' && key[start - 1] <= '9') --start;
  if (start == end) return false;
  word = key.substr(0, start);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
  number = end - start > 19 ? ULLONG_MAX : std::strtoull(key.c_str() + start, nullptr, 10);
  return true;
}

// The pair numbers 1..count that have a Source key, ascending. Walks the keys that exist, so a
// huge Count over a short list costs nothing.
std::vector<size_t> StoredSourceNumbers(const IniData& data, int count) {
  std::vector<size_t> numbers;
  std::string word;
  unsigned long long number = 0;
  for (const std::string& key : data.Keys(kMru)) {
    if (!SplitNumbered(key, word, number) || word != "source") continue;
    if (number >= 1 && number <= static_cast<unsigned long long>(std::max(count, 0)) &&
        EqualsIgnoreCase(key, Numbered("Source", number)))  // no leading zeros
      numbers.push_back(number);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

void PutMru(IniData& data, const std::string& key, const std::string& value) {
  if (value.empty()) {
    data.Erase(kMru, key);
  } else {
    data.Set(kMru, key, value);
  }
}

}  // namespace pair_keys

namespace {

using namespace pair_keys;

// The merge of `pairs` into the file's list: this instance keeps the texts and action of its pairs.
PairListEdit EditOf(const PairList& pairs, const PairListChanges& changes) {
  static const PairKey kFieldKey[kFieldCount] = {kSourceKey, kTargetKey, kExcludeKey,
                                                 kDescriptionKey};
  PairListEdit edit;
  edit.deleted = changes.deleted;
  edit.reordered = changes.reordered;
  edit.pairs.reserve(pairs.size());
  for (const PairEntry& pair : pairs) {
    PairEdit e;
    e.known = pair.known;
    for (int f = 0; f < kFieldCount; ++f) {
      e.now[kFieldKey[f]] = pair.fields[f];
      e.before[kFieldKey[f]] = pair.before[f];
      e.managed.set(kFieldKey[f]);
      e.changed[kFieldKey[f]] = pair.fields[f] != pair.before[f];
    }
    e.now[kActionKey] = std::to_string(pair.action);
    e.before[kActionKey] = pair.beforeAction;
    e.managed.set(kActionKey);
    e.changed[kActionKey] = ReadAction(pair.beforeAction) != pair.action;
    edit.pairs.push_back(std::move(e));
  }
  return edit;
}

void MarkStored(PairList& pairs, const std::vector<int>& numbers) {
  for (size_t p = 0; p < pairs.size(); ++p) {
    PairEntry& pair = pairs[p];
    pair.storedNumber = numbers[p];
    pair.known = true;
    for (int f = 0; f < kFieldCount; ++f) pair.before[f] = pair.fields[f];
    pair.beforeAction = std::to_string(pair.action);
  }
}

}  // namespace

bool ParseBool(const std::string& text, bool fallback) {
  if (text == "1" || EqualsIgnoreCase(text, "true")) return true;
  if (text == "0" || EqualsIgnoreCase(text, "false")) return false;
  return fallback;
}

LoadedState LoadList(SettingsStore& store) {
  store.Reload();
  const IniData& data = store.Data();
  LoadedState state;
  for (int f = 0; f < kFieldCount; ++f) state.fields[f] = data.Get(kSettings, kFieldKeys[f]);
  state.action = ReadAction(data.Get(kSettings, "Action"));
  state.updateByDate = ParseBool(data.Get(kSettings, "UpdateByDate"), true);
  state.readOnly = ParseBool(data.Get(kSettings, "ReadOnly"), false);
  state.noDateCompare = ParseBool(data.Get(kSettings, "NoDateCompare"), false);
  state.extendedMode = ParseBool(data.Get(kSettings, "ExtendedMode", "1"), true);

  const int count = ReadCount(data.Get(kMru, "Count"));
  for (size_t k : StoredSourceNumbers(data, count)) {
    PairEntry entry;
    for (int f = 0; f < kFieldCount; ++f)
      entry.fields[f] = data.Get(kMru, Numbered(kFieldKeys[f], k));
    if (entry.Source().empty()) continue;
    entry.action = ReadAction(data.Get(kMru, Numbered("Action", k)));
    entry.storedNumber = static_cast<int>(k);
    entry.known = true;
    for (int f = 0; f < kFieldCount; ++f) entry.before[f] = entry.fields[f];
    entry.beforeAction = data.Get(kMru, Numbered("Action", k));
    // Paths compare exactly: Linux tells letter case apart. The last match wins.
    if (entry.Source() == state.fields[kSourceField] &&
        entry.Target() == state.fields[kTargetField])
      state.found = static_cast<int>(state.pairs.size());
    state.pairs.push_back(std::move(entry));
    if (state.pairs.size() == kMaxPairs) break;
  }
  return state;
}

bool StorePairList(SettingsStore& store, PairList& pairs, const PairListChanges& changes) {
  const PairListEdit edit = EditOf(pairs, changes);
  std::vector<int> numbers;
  bool ok = store.Update([&](IniData& data) { numbers = MergePairList(data, edit); });
  // Only a written file counts as stored: the next save must still apply these changes.
  if (ok) MarkStored(pairs, numbers);
  return ok;
}

bool SavePairs(SettingsStore& store, PairList& pairs, const std::string fields[kFieldCount]) {
  const PairListEdit edit = EditOf(pairs, {});
  std::vector<int> numbers;
  bool ok = store.Update([&](IniData& data) {
    numbers = MergePairList(data, edit);
    for (int f = 0; f < kFieldCount; ++f) data.Set(kSettings, kFieldKeys[f], fields[f]);
  });
  if (ok) MarkStored(pairs, numbers);
  return ok;
}

bool SaveMruValue(SettingsStore& store, const std::string& key, const std::string& value) {
  return store.Update([&](IniData& data) { PutMru(data, key, value); });
}

bool SavePairOptionValues(SettingsStore& store, const std::string& source,
                          const std::string& target, bool updateNewer, bool readOnly) {
  bool found = false;
  const bool ok = store.Update([&](IniData& data) {
    const int number = StoredNumberOf(data, source, target);
    found = number > 0;
    if (!found) return;
    PutMru(data, Numbered("UpdateNewer", number), updateNewer ? "1" : "0");
    PutMru(data, Numbered("ReadOnly", number), readOnly ? "1" : "0");
  });
  return ok && found;
}

bool ReadUpdateNewer(const SettingsStore& store, int number) {
  return ParseBool(store.Get(kMru, Numbered("UpdateNewer", number)), true);
}

bool ReadPairReadOnly(const SettingsStore& store, int number) {
  return ParseBool(store.Get(kMru, Numbered("ReadOnly", number)), false);
}

bool ReadSelected(const SettingsStore& store, int number) {
  return ParseBool(store.Get(kMru, Numbered("Select", number)), true);
}

int GetPairIndex(const PairList& pairs, const std::string& source, const std::string& target) {
  for (size_t p = 0; p < pairs.size(); ++p) {
    if (pairs[p].Source() == source && (target.empty() || pairs[p].Target() == target))
      return static_cast<int>(p);
  }
  return -1;
}

size_t FindListItem(const PairList& pairs, Field field, const std::string& text) {
  if (field < 0 || field >= kFieldCount) return pairs.size();
  for (size_t p = 0; p < pairs.size(); ++p) {
    if (EqualsIgnoreCase(pairs[p].fields[field], text)) return p;
  }
  return pairs.size();
}

size_t FindListItemContaining(const PairList& pairs, Field field, const std::string& text) {
  if (field < 0 || field >= kFieldCount) return pairs.size();
  for (size_t p = 0; p < pairs.size(); ++p) {
    const std::string& entry = pairs[p].fields[field];
    if (!entry.empty() && ContainsIgnoreCase(entry, text)) return p;
  }
  return pairs.size();
}

std::string MakeDescription(const std::string& actionName, const std::string& path) {
  return Trim(actionName + " " + GetFileName(StripSep(path)));
}

}  // namespace dorvalin
