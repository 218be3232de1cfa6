#include "session/stored_pairs.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/job_model.h"
#include "core/text_helpers.h"
#include "storage/pair_store.h"

namespace dorvalin {

namespace {

constexpr const char* kMru = "MRU";
const char* const kNumberedKeys[] = {"Select",      "Source", "Target",   "Exclude",
                                     "Description", "Action", "ReadOnly", "UpdateNewer"};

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

void Put(IniData& data, const std::string& key, const std::string& value) {
  if (value.empty())
    data.Erase(kMru, key);
  else
    data.Set(kMru, key, value);
}

void EraseAbove(IniData& data, long long count) {
  std::string word;
  long long number = 0;
  for (const std::string& key : data.Keys(kMru)) {
    if (!SplitNumbered(key, word, number) || number <= count) continue;
    for (const char* numbered : kNumberedKeys)
      if (EqualsIgnoreCase(word, numbered)) data.Erase(kMru, key);
  }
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
    pairs.listed.push_back(std::move(pair));
  }
  return pairs;
}

bool WriteBackPairs(SettingsStore& store, const std::vector<PairRow>& rows) {
  static const PairValues kDefaults;
  return store.Update([&](IniData& data) {
    int ticked = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const long long k = (long long)i + 1;
      const PairRow& row = rows[i];
      const PairValues& v = row.values ? *row.values : kDefaults;
      ticked += row.selected ? 1 : 0;
      Put(data, Numbered("Select", k), row.selected ? "True" : "False");
      Put(data, Numbered("Source", k), row.source);
      Put(data, Numbered("Target", k), v.target);
      Put(data, Numbered("Exclude", k), v.exclude);
      Put(data, Numbered("Description", k), v.description);
      Put(data, Numbered("Action", k), std::to_string(v.action));
      Put(data, Numbered("ReadOnly", k), std::to_string(v.readOnly));
      Put(data, Numbered("UpdateNewer", k), std::to_string(v.updateNewer));
    }
    Put(data, "Count", std::to_string(rows.size()));
    Put(data, "SelCount", std::to_string(ticked));
    EraseAbove(data, (long long)rows.size());
  });
}

}  // namespace dorvalin
