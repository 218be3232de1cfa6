#include "storage/pair_merge.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "storage/pair_keys.h"
#include "storage/pair_store.h"

namespace dorvalin {

namespace {

using namespace pair_keys;

const char* const kWords[kPairKeyCount] = {"Select", "Source",      "Target",   "Exclude",
                                           "Description", "Action", "ReadOnly", "UpdateNewer"};

using Identity = std::pair<std::string, std::string>;

Identity IdentityOf(const PairRecord& record) {
  return {record[kSourceKey], record[kTargetKey]};
}

// The stored list as the file holds it now, pairs without a source left out.
std::vector<PairRecord> ReadRecords(const IniData& data) {
  std::vector<PairRecord> records;
  for (size_t k : StoredSourceNumbers(data, ReadCount(data.Get(kMru, "Count")))) {
    PairRecord record;
    for (int w = 0; w < kPairKeyCount; ++w) record[w] = data.Get(kMru, Numbered(kWords[w], k));
    if (!record[kSourceKey].empty()) records.push_back(std::move(record));
  }
  return records;
}

// The first record with `identity` not taken yet, or -1.
int Find(const std::vector<PairRecord>& records, const std::vector<bool>& taken,
         const Identity& identity) {
  for (size_t i = 0; i < records.size(); ++i)
    if (!taken[i] && IdentityOf(records[i]) == identity) return int(i);
  return -1;
}

// As the batch and the pair list read a tick: a number other than 0, or "True"; ticked when
// absent or unreadable.
bool Ticked(const std::string& select) {
  int value = 0;
  if (ParseInt(select, value)) return value != 0;
  return ParseBool(select, true);
}

void WriteRecords(IniData& data, const std::vector<PairRecord>& records, bool writeSelCount) {
  std::string word;
  unsigned long long number = 0;
  for (const std::string& key : data.Keys(kMru)) {
    if (!SplitNumbered(key, word, number)) continue;
    for (const char* numbered : kWords)
      if (EqualsIgnoreCase(word, numbered)) data.Erase(kMru, key);
  }
  int ticked = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    for (int w = 0; w < kPairKeyCount; ++w) PutMru(data, Numbered(kWords[w], i + 1), records[i][w]);
    ticked += Ticked(records[i][kSelectKey]) ? 1 : 0;
  }
  PutMru(data, "Count", std::to_string(records.size()));
  if (writeSelCount) PutMru(data, "SelCount", std::to_string(ticked));
}

}  // namespace

std::vector<int> MergePairList(IniData& data, const PairListEdit& edit) {
  std::vector<PairRecord> records = ReadRecords(data);
  for (const Identity& gone : edit.deleted) {
    const int at = Find(records, std::vector<bool>(records.size(), false), gone);
    if (at >= 0) records.erase(records.begin() + at);
  }
  std::vector<bool> taken(records.size(), false);
  std::vector<int> at(edit.pairs.size(), -1);
  // Known pairs first, so an added one never takes the place of a known one with its folders.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t e = 0; e < edit.pairs.size(); ++e) {
      const PairEdit& pair = edit.pairs[e];
      if (pair.known != (pass == 0)) continue;
      at[e] = Find(records, taken, IdentityOf(pair.known ? pair.before : pair.now));
      if (at[e] < 0) continue;
      taken[size_t(at[e])] = true;
      PairRecord& record = records[size_t(at[e])];
      for (int w = 0; w < kPairKeyCount; ++w) {
        if (!pair.managed[w]) continue;
        const bool respelt = pair.now[w] != pair.before[w] && record[w] == pair.before[w];
        if (!pair.known || pair.changed[w] || respelt) record[w] = pair.now[w];
      }
    }
  }
  if (edit.reordered) {
    std::vector<int> places;
    std::vector<PairRecord> moved;
    for (size_t e = 0; e < edit.pairs.size(); ++e) {
      if (!edit.pairs[e].known || at[e] < 0) continue;
      places.push_back(at[e]);
      moved.push_back(records[size_t(at[e])]);
    }
    std::vector<int> sorted = places;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) records[size_t(sorted[i])] = moved[i];
    for (size_t i = 0, e = 0; e < edit.pairs.size(); ++e)
      if (edit.pairs[e].known && at[e] >= 0) at[e] = sorted[i++];
  }
  // Added pairs that are not there yet go to the top, in this instance's order.
  std::vector<PairRecord> added;
  for (size_t e = 0; e < edit.pairs.size(); ++e) {
    if (edit.pairs[e].known || at[e] >= 0) continue;
    PairRecord record;
    for (int w = 0; w < kPairKeyCount; ++w)
      if (edit.pairs[e].managed[w]) record[w] = edit.pairs[e].now[w];
    at[e] = -2 - int(added.size());
    added.push_back(std::move(record));
  }
  records.insert(records.begin(), added.begin(), added.end());
  if (records.size() > kMaxPairs) records.resize(kMaxPairs);
  WriteRecords(data, records, edit.writeSelCount);

  std::vector<int> numbers(edit.pairs.size(), 0);
  for (size_t e = 0; e < edit.pairs.size(); ++e) {
    const long long position = at[e] <= -2 ? -2 - at[e] : at[e] < 0 ? -1 : at[e] + added.size();
    if (position >= 0 && size_t(position) < records.size()) numbers[e] = int(position + 1);
  }
  return numbers;
}

int StoredNumberOf(const IniData& data, const std::string& source, const std::string& target,
                   int hint) {
  if (hint > 0 && hint <= ReadCount(data.Get(kMru, "Count")) &&
      data.Get(kMru, Numbered("Source", hint)) == source &&
      data.Get(kMru, Numbered("Target", hint)) == target)
    return hint;
  for (size_t k : StoredSourceNumbers(data, ReadCount(data.Get(kMru, "Count")))) {
    if (data.Get(kMru, Numbered("Source", k)) == source &&
        data.Get(kMru, Numbered("Target", k)) == target)
      return int(k);
  }
  return 0;
}

}  // namespace dorvalin
