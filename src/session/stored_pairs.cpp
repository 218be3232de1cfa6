#include "session/stored_pairs.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>

#include "core/job_model.h"
#include "core/text_helpers.h"
#include "storage/pair_merge.h"
#include "storage/pair_store.h"

namespace dorvalin {

namespace {

constexpr const char* kMru = "MRU";
// In the order of PairKey.
const char* const kNumberedKeys[kPairKeyCount] = {"Select",      "Source", "Target",
                                                  "Exclude",     "Description", "Action",
                                                  "ReadOnly",    "UpdateNewer"};

std::string Numbered(const char* word, long long number) { return word + std::to_string(number); }

// A decimal number ("12", "-1", "+3"); false for anything else.
bool ParseNumber(const std::string& text, long long& out) {
  const std::string t = Trim(text);
  const size_t sign = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (t.size() == sign || t.size() > 18) return false;
  for (size_t i = sign; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  out = std::strtoll(t.c_str(), nullptr, 10);
  return true;
}

// A stored number, or "True"/"False" as 1/0, else `fallback`.
int ReadInt(const std::string& text, int fallback) {
  long long value = 0;
  if (ParseNumber(text, value)) return value < INT_MIN || value > INT_MAX ? fallback : int(value);
  if (EqualsIgnoreCase(text, "true")) return 1;
  if (EqualsIgnoreCase(text, "false")) return 0;
  return fallback;
}

bool ReadTick(const std::string& text) {
  long long value = 0;
  if (ParseNumber(text, value)) return value != 0;
  return ParseBool(text, true);
}

// Splits "Source12" into its word and number; false when it ends in no digits.
bool SplitNumbered(const std::string& key, std::string& word, long long& number) {
  size_t start = key.size();
  while (start > 0 && key[start - 1] >= '0' && key[start - 1] <= '9') --start;
  if (start == key.size()) return false;
  word = key.substr(0, start);
  number = key.size() - start > 18 ? LLONG_MAX : std::strtoll(key.c_str() + start, nullptr, 10);
  return true;
}

// The numbers 1..count that have a Source key, ascending; walks the keys that exist, so a huge
// Count over a short list costs nothing.
std::vector<int> SourceNumbers(const IniData& data, int count) {
  std::vector<int> numbers;
  std::string word;
  long long number = 0;
  for (const std::string& key : data.Keys(kMru)) {
    if (!SplitNumbered(key, word, number) || !EqualsIgnoreCase(word, "Source")) continue;
    if (number >= 1 && number <= count && EqualsIgnoreCase(key, Numbered("Source", number)))
      numbers.push_back(int(number));
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

PairValues ReadValues(const IniData& data, int k) {
  PairValues v;
  v.target = data.Get(kMru, Numbered("Target", k));
  v.exclude = data.Get(kMru, Numbered("Exclude", k));
  v.description = data.Get(kMru, Numbered("Description", k));
  // Kept as stored, outside the ten actions too: the list shows such a pair without one.
  v.action = ReadInt(data.Get(kMru, Numbered("Action", k)), 0);
  v.updateNewer = ReadInt(data.Get(kMru, Numbered("UpdateNewer", k)), 1);
  v.readOnly = ReadInt(data.Get(kMru, Numbered("ReadOnly", k)), 0);
  return v;
}

// A pair's eight keys as the list window writes them.
PairRecord RecordOf(const std::string& source, bool selected, const PairValues& v) {
  PairRecord record;
  record[kSelectKey] = selected ? "True" : "False";
  record[kSourceKey] = source;
  record[kTargetKey] = v.target;
  record[kExcludeKey] = v.exclude;
  record[kDescriptionKey] = v.description;
  record[kActionKey] = std::to_string(v.action);
  record[kReadOnlyKey] = std::to_string(v.readOnly);
  record[kUpdateNewerKey] = std::to_string(v.updateNewer);
  return record;
}

}  // namespace

StoredPairs ReadStoredPairs(SettingsStore& store) {
  store.Reload();
  const IniData& data = store.Data();
  StoredPairs pairs;
  pairs.count = std::max(0, ReadInt(data.Get(kMru, "count", "0"), 0));
  for (int k : SourceNumbers(data, pairs.count)) {
    StoredPair pair;
    pair.number = k;
    pair.source = data.Get(kMru, Numbered("Source", k));
    if (pair.source.empty()) continue;
    pair.selected = ReadTick(data.Get(kMru, Numbered("Select", k), "True"));
    pairs.values[k] = ReadValues(data, k);
    PairRecord& stored = pairs.stored[k];
    for (int w = 0; w < kPairKeyCount; ++w)
      stored[w] = data.Get(kMru, Numbered(kNumberedKeys[w], k));
    pairs.listed.push_back(std::move(pair));
  }
  return pairs;
}

bool WriteBackPairs(SettingsStore& store, const StoredPairs& loaded,
                    const std::vector<PairRow>& rows) {
  static const PairValues kDefaults;
  PairListEdit edit;
  edit.writeSelCount = true;
  std::set<int> kept;
  int lastNumber = 0;
  for (const PairRow& row : rows) {
    PairEdit e;
    e.now = RecordOf(row.source, row.selected, row.values ? *row.values : kDefaults);
    e.managed.set();
    auto stored = loaded.stored.find(row.number);
    if (stored != loaded.stored.end() && kept.insert(row.number).second) {
      // As the file spelled them: a key it lacked or spelled otherwise is written anew.
      e.known = true;
      e.before = stored->second;
      auto values = loaded.values.find(row.number);
      const PairRecord read = RecordOf(stored->second[kSourceKey], ReadTick(e.before[kSelectKey]),
                                       values == loaded.values.end() ? kDefaults : values->second);
      for (int w = 0; w < kPairKeyCount; ++w) e.changed[w] = e.now[w] != read[w];
      edit.reordered = edit.reordered || row.number < lastNumber;
      lastNumber = row.number;
    }
    edit.pairs.push_back(std::move(e));
  }
  for (const StoredPair& pair : loaded.listed) {
    if (kept.count(pair.number)) continue;
    auto stored = loaded.stored.find(pair.number);
    edit.deleted.emplace_back(pair.source, stored == loaded.stored.end()
                                               ? std::string()
                                               : stored->second[kTargetKey]);
  }
  return store.Update([&](IniData& data) { (void)MergePairList(data, edit); });
}

}  // namespace dorvalin
