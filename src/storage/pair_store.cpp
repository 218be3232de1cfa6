// The pair list and the last editor state on the settings store: [Settings] holds the editor's
// texts and options, [MRU] the pairs under numbered keys (Source1, Action1, Select1, ...).

#include "storage/pair_store.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/path_helpers.h"
#include "core/text_helpers.h"

namespace dorvalin {

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kMru = "MRU";
constexpr size_t kMaxPairs = 32767;  // the pair lists hold 16-bit positions
const char* const kFieldKeys[kFieldCount] = {"Source", "Target", "Exclude", "Description"};
// The per-pair values the list itself does not hold; they follow their pair to its new number.
const char* const kCarriedKeys[] = {"UpdateNewer", "ReadOnly", "Select"};
const char* const kNumberedKeys[] = {"Source", "Target",      "Exclude",  "Description",
                                     "Action", "UpdateNewer", "ReadOnly", "Select"};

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

// Writes the first `count` pairs under the numbers 1..count. Each pair's tick and options are
// read at the number it was stored under before anything is written, so none is overwritten by
// a neighbour's before it is carried.
void ApplyPairList(IniData& data, const PairList& pairs, size_t count) {
  constexpr size_t kCarried = sizeof kCarriedKeys / sizeof kCarriedKeys[0];
  std::vector<std::string> carried(count * kCarried);
  for (size_t p = 0; p < count; ++p) {
    if (pairs[p].storedNumber <= 0) continue;
    for (size_t c = 0; c < kCarried; ++c)
      carried[p * kCarried + c] = data.Get(kMru, Numbered(kCarriedKeys[c], pairs[p].storedNumber));
  }
  for (size_t p = 0; p < count; ++p) {
    const size_t k = p + 1;
    PutMru(data, Numbered("Action", k), std::to_string(pairs[p].action));
    for (int f = 0; f < kFieldCount; ++f)
      PutMru(data, Numbered(kFieldKeys[f], k), pairs[p].fields[f]);
    for (size_t c = 0; c < kCarried; ++c)
      PutMru(data, Numbered(kCarriedKeys[c], k), carried[p * kCarried + c]);
  }
  PutMru(data, "Count", std::to_string(count));
  std::string word;
  unsigned long long number = 0;
  for (const std::string& key : data.Keys(kMru)) {
    if (!SplitNumbered(key, word, number) || number <= count) continue;
    for (const char* numbered : kNumberedKeys) {
      if (EqualsIgnoreCase(word, numbered)) data.Erase(kMru, key);
    }
  }
}

void MarkStored(PairList& pairs, size_t count) {
  for (size_t p = 0; p < pairs.size(); ++p) pairs[p].storedNumber = p < count ? int(p + 1) : 0;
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
    // Paths compare exactly: Linux tells letter case apart. The last match wins.
    if (entry.Source() == state.fields[kSourceField] &&
        entry.Target() == state.fields[kTargetField])
      state.found = static_cast<int>(state.pairs.size());
    state.pairs.push_back(std::move(entry));
    if (state.pairs.size() == kMaxPairs) break;
  }
  return state;
}

bool StorePairList(SettingsStore& store, PairList& pairs) {
  const size_t count = std::min(pairs.size(), kMaxPairs);
  bool ok = store.Update([&](IniData& data) { ApplyPairList(data, pairs, count); });
  // Only a written file renumbers: the next save must read the ticks where they still are.
  if (ok) MarkStored(pairs, count);
  return ok;
}

bool SavePairs(SettingsStore& store, PairList& pairs, const std::string fields[kFieldCount]) {
  const size_t count = std::min(pairs.size(), kMaxPairs);
  bool ok = store.Update([&](IniData& data) {
    ApplyPairList(data, pairs, count);
    for (int f = 0; f < kFieldCount; ++f) data.Set(kSettings, kFieldKeys[f], fields[f]);
  });
  if (ok) MarkStored(pairs, count);
  return ok;
}

bool SaveMruValue(SettingsStore& store, const std::string& key, const std::string& value) {
  return store.Update([&](IniData& data) { PutMru(data, key, value); });
}

bool SavePairOptionValues(SettingsStore& store, int number, bool updateNewer, bool readOnly) {
  return store.Update([&](IniData& data) {
    PutMru(data, Numbered("UpdateNewer", number), updateNewer ? "1" : "0");
    PutMru(data, Numbered("ReadOnly", number), readOnly ? "1" : "0");
  });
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
