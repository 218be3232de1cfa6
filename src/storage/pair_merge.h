#pragma once
// A save of the pair list merges: it applies only what this instance changed since it read the
// list (pairs it added, deleted or reordered, and the keys it changed) to the list as the file
// holds it now, so pairs that other instances stored meanwhile stay with their own ticks and
// options. A pair is known by its exact source and target.

#include <array>
#include <bitset>
#include <string>
#include <utility>
#include <vector>

#include "storage/settings_store.h"

namespace dorvalin {

// The eight numbered keys of one pair.
enum PairKey {
  kSelectKey,
  kSourceKey,
  kTargetKey,
  kExcludeKey,
  kDescriptionKey,
  kActionKey,
  kReadOnlyKey,
  kUpdateNewerKey,
  kPairKeyCount
};

// One pair's values as the file spells them ("" for an absent key).
using PairRecord = std::array<std::string, kPairKeyCount>;

// One pair of this instance's list: its values now and as it last read or wrote them.
struct PairEdit {
  bool known = false;  // false: added by this instance since it read the list
  PairRecord before;   // when known: as the file spelled them
  PairRecord now;      // as this instance spells them
  // The keys this instance keeps; the others are left as the file has them.
  std::bitset<kPairKeyCount> managed;
  // The managed keys whose value this instance changed (not only spelled anew: "True" for an
  // absent tick). Those are written; a key only spelled anew is written while the file still
  // holds what this instance read, so it never undoes another instance's change.
  std::bitset<kPairKeyCount> changed;
};

struct PairListEdit {
  std::vector<PairEdit> pairs;  // this instance's list, in its order
  // Source and target of the pairs it deleted.
  std::vector<std::pair<std::string, std::string>> deleted;
  // Whether its order of the known pairs is to replace the file's.
  bool reordered = false;
  // Whether "SelCount" is written (the number of ticked pairs of the result).
  bool writeSelCount = false;
};

// Applies `edit` to [MRU] of `data` as it holds the list now: deleted pairs go; each known pair
// found there gets the managed keys that changed; added pairs not there yet go to the top in
// their order; with `reordered` the pairs found take this instance's order among the places they
// hold. The result is written as pairs 1..N with "Count" (numbered keys above N go). Returns the
// number of each pair of `edit` in the result, 0 for one that is not there (another instance
// deleted it).
std::vector<int> MergePairList(IniData& data, const PairListEdit& edit);

// The number of the first stored pair with exactly this source and target, 0 for none. `hint`,
// the number it was last seen under, is tried first: another instance's save renumbers the
// list at most now and then.
int StoredNumberOf(const IniData& data, const std::string& source, const std::string& target,
                   int hint = 0);

}  // namespace dorvalin
